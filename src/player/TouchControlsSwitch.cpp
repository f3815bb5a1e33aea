/*
 * Shows either the touch controls or the key hints. Start picks the side from the stored setting,
 * then Update polls for touch input and switches to the touch side, never back.
 */
#include "player/TouchControlsSwitch.hpp"

#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "input/InputSystem.hpp"
#include "progress/ProgressKeys.hpp"

namespace player {

void TouchControlsSwitch::Reflect(sp::TypeBuilder<TouchControlsSwitch>& t) {
  t.Field("TouchOnly", &TouchControlsSwitch::TouchOnly).Field("KeyHints", &TouchControlsSwitch::KeyHints);
}

void TouchControlsSwitch::Start() {
  // Only a stored 1 forces the controls; an absent key reads as 0.
  forced_ = progress::Read(progress::TouchControls) == 1;
  Apply(forced_);
}

void TouchControlsSwitch::Update() {
  if (showing_) return; // once shown they stay for the level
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
