#pragma once
// The on-screen stick and buttons are for touch screens: they show once a finger has touched
// the screen, or always while the settings screen's "Show touch controls" is on (or the
// "TouchControls" key asks); otherwise keyboard, mouse and game-pad players see a line of key
// hints in their place. The setting tells the truth: switched on or off in a level, the
// controls follow at once.

#include <vector>

#include "core/Component.hpp"
#include "core/Handle.hpp"
#include "core/Signal.hpp"

namespace sp {
class GameObject;
}

namespace player {

class TouchControlsSwitch final : public sp::ComponentOf<TouchControlsSwitch> {
public:
  static constexpr const char* kTypeName = "TouchControlsSwitch";
  static void Reflect(sp::TypeBuilder<TouchControlsSwitch>& t);

  std::vector<sp::Handle<sp::GameObject>> TouchOnly; // the stick and the on-screen buttons
  sp::Handle<sp::GameObject> KeyHints;               // shown while the touch controls are not

  // Whether the touch controls are showing now.
  [[nodiscard]] bool Showing() const { return showing_; }

  void Start() override;
  void Update() override;

private:
  void Apply(bool touch);

  // Whether the controls should show now.
  [[nodiscard]] bool Wanted() const;

  bool forced_ = false;
  bool showing_ = false;
  bool settled_ = false;   // the setting was changed in this level: touches no longer decide
  sp::Connection setting_; // follows "Show touch controls"
};

} // namespace player
