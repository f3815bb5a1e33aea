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
  static constexpr const char* kTypeName = "TouchCharacter";
  static void Reflect(sp::TypeBuilder<TouchCharacter>& t);

  sp::Handle<sp::fps::TouchStick> Stick;      // the on-screen stick
  sp::Handle<sp::fps::CharacterMotor> Motor;  // the motor it drives (this object's when unset)
  float Smoothing = 10.0f;                    // how fast the direction follows the stick, per second
  glm::vec2 Direction{0.0f};                  // the smoothed direction, each axis in -1..1

  void FixedUpdate() override;
  void OnDisable() override;

private:
  [[nodiscard]] sp::fps::CharacterMotor* TheMotor() const;
};

} // namespace player
