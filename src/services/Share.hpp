#pragma once
// Sharing the game: the share button hands a chooser headline, a subject and the fixed
// promotional text to the device's share plugin, bound by its class name when the scene
// starts. The call returns nothing; the game never learns whether the player shared.

#include <optional>
#include <string>

#include "core/Component.hpp"
#include "core/MessageName.hpp"

namespace services {

class Share final : public sp::ComponentOf<Share> {
public:
  // The name scenes and the console know it by.
  static constexpr const char* kTypeName = "Share";
  // The headline, the subject and the share button, for the console.
  static void Reflect(sp::TypeBuilder<Share>& t);
  static constexpr sp::Message<> kshare{"share"};

  // The text every share carries (the leading blank belongs to it).
  static constexpr const char* kShareText = " Very Best simulation Game by Brimvale Apps";
  // The class names bound through the native-class bridge (settings of the build).
  static constexpr const char* kPlayerActivityClassName = "com.strikepoint.PlayerActivity";
  // The player activity's field holding the running activity.
  static constexpr const char* kCurrentActivityField = "currentActivity";

  // Chooser headline and subject of the share request; set in the scene.
  std::string title;   // the chooser's headline
  std::string content; // the subject line

  // The share plugin's class, the platform's player activity class and its current activity:
  // the bound names, or nothing when the bridge had none.
  static std::optional<std::string> sharePluginClass;
  static std::optional<std::string> playerActivityClass; // present when the device services are
  static std::optional<std::string> currActivity;        // the player activity's current activity

  // Binds the three names again from what the bridge offers.
  void Start() override;
  // The share button.
  void share();
  // The native call: the plugin's static "share" with the three strings.
  static void CallShare(const std::string& headline, const std::string& subject, const std::string& text);
};

} // namespace services
