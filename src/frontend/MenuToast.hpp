#pragma once
// A short message at the bottom of the menu that says what a press did where nothing else on
// screen changes (an address handed to the browser). It sits on an object that stays active;
// the bubble it shows and hides is a child.

#include <string>

#include "core/Component.hpp"
#include "core/Handle.hpp"

namespace sp {
class GameObject;
namespace ui {
class Text;
}
} // namespace sp

namespace frontend {

class MenuToast final : public sp::ComponentOf<MenuToast> {
public:
  static constexpr const char* kTypeName = "MenuToast";
  static void Reflect(sp::TypeBuilder<MenuToast>& t);
  // Operations it calls on itself later, by their declared names.
  static constexpr sp::Message<> kHide{"Hide"};
  // Seconds of real time a message stays up (menus may run with the game paused).
  static constexpr double kShowSeconds = 2.5;

  sp::Handle<sp::GameObject> Bubble; // shown while a message is up
  sp::Handle<sp::ui::Text> Message;  // the message's text, inside the bubble

  // Show the message, replacing one that is up, and hide it after kShowSeconds.
  void Show(const std::string& text);
  // Hide the bubble now.
  void Hide();
};

} // namespace frontend
