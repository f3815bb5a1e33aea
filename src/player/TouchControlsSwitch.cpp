#include "player/TouchControlsSwitch.hpp"

#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "input/InputSystem.hpp"
#include "progress/ProgressKeys.hpp"
#include "progress/SettingKeys.hpp"

namespace player {

void TouchControlsSwitch::Reflect(sp::TypeBuilder<TouchControlsSwitch>& t) {
  t.Field("TouchOnly", &TouchControlsSwitch::TouchOnly).Field("KeyHints", &TouchControlsSwitch::KeyHints);
}

void TouchControlsSwitch::Start() {
  forced_ = progress::Read(progress::TouchControls) == 1;
  // A change of the setting in the level is the player's word for the rest of it.
  setting_ = progress::OnChange(progress::ShowTouchControls, [this](int on) {
    settled_ = true;
    Apply(on == 1 || forced_);
  });
  Apply(Wanted());
}

bool TouchControlsSwitch::Wanted() const {
  if (forced_ || progress::Read(progress::ShowTouchControls) == 1) return true;
  const sp::InputSystem* input = engine().System<sp::InputSystem>();
  return input && input->TouchUsed();
}

void TouchControlsSwitch::Update() {
  if (showing_ || settled_) return; // once shown they stay, unless the setting says otherwise
  const sp::InputSystem* input = engine().System<sp::InputSystem>();
  if (input && input->TouchUsed()) Apply(true);
}

void TouchControlsSwitch::Apply(bool touch) {
  showing_ = touch;
  for (const auto& o : TouchOnly)
    if (sp::GameObject* g = o.Get()) g->SetActive(touch);
  if (sp::GameObject* hints = KeyHints.Get()) hints->SetActive(!touch);
}

} // namespace player
