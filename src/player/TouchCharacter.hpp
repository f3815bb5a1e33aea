#pragma once
// The movement stick's route to the walking motor: the stick's direction, smoothed, becomes
// the motor's throttle every physics step while this component is on (x strafes, y walks).

#include <glm/vec2.hpp>

#include "core/Component.hpp"
#include "core/Handle.hpp"

namespace sp::fps {
class CharacterMotor;
class TouchStick;
} // namespace sp::fps

namespace player {

class TouchCharacter final : public sp::ComponentOf<TouchCharacter> {
public:
  // The name scenes and the console know it by.
  static constexpr const char* kTypeName = "TouchCharacter";
  // The stick, motor, smoothing and direction, for the console.
  static void Reflect(sp::TypeBuilder<TouchCharacter>& t);

  sp::Handle<sp::fps::TouchStick> Stick;     // the on-screen stick
  sp::Handle<sp::fps::CharacterMotor> Motor; // the motor it drives (this object's when unset)
  float Smoothing = 10.0f;                   // how fast the direction follows the stick, per second
  glm::vec2 Direction{0.0f};                 // the smoothed direction, each axis in -1..1

  // Follows the stick (or, when it is let go, the move axes) and drives the motor.
  void FixedUpdate() override;
  // Stops the motor and forgets the direction.
  void OnDisable() override;

private:
  [[nodiscard]] sp::fps::CharacterMotor* TheMotor() const;
};

} // namespace player
