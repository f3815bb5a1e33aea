/*
 * Steers the CharacterMotor from the touch stick or the move axes, easing Direction towards the
 * wanted value at each fixed step.
 */
#include "player/TouchCharacter.hpp"

#include <algorithm>
#include <cmath>

#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "fps/CharacterMotor.hpp"
#include "fps/TouchStick.hpp"
#include "input/InputSystem.hpp"

namespace player {

void TouchCharacter::Reflect(sp::TypeBuilder<TouchCharacter>& t) {
  t.Field("Stick", &TouchCharacter::Stick)
      .Field("Motor", &TouchCharacter::Motor)
      .Field("Smoothing", &TouchCharacter::Smoothing)
      .Field("Direction", &TouchCharacter::Direction);
}

// An assigned Motor comes before the one on this object; null means there is neither.
sp::fps::CharacterMotor* TouchCharacter::TheMotor() const {
  if (Motor) return Motor.Get();
  return gameObject().GetComponent<sp::fps::CharacterMotor>();
}

void TouchCharacter::FixedUpdate() {
  sp::fps::CharacterMotor* motor = TheMotor();
  if (!motor) return;
  // The stick when it is held, otherwise the keys and game pad through the move axes.
  glm::vec2 target{0.0f};
  if (Stick && Stick->Value() != glm::vec2(0.0f)) target = Stick->Value();
  else if (auto* input = engine().System<sp::InputSystem>()) target = {input->Axis("MoveX"), input->Axis("MoveY")};
  const float dt = static_cast<float>(engine().time().fixedDeltaTime());
  // Exponential easing makes the pace independent of the step length. With Smoothing 10 and a 0.02
  // s step, k is about 0.18 of the remaining gap.
  const float k = 1.0f - std::exp(-Smoothing * dt);
  Direction += (target - Direction) * k;
  Direction = glm::clamp(Direction, glm::vec2(-1.0f), glm::vec2(1.0f));
  motor->SetExternalThrottle(Direction);
}

void TouchCharacter::OnDisable() {
  Direction = glm::vec2(0.0f);
  // FixedUpdate no longer replaces the throttle once disabled, so it is zeroed here.
  if (sp::fps::CharacterMotor* motor = TheMotor()) motor->SetExternalThrottle(glm::vec2(0.0f));
}

} // namespace player
