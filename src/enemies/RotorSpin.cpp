/*
 * Spins an object at a steady rate, and switches itself off for good on finding a rigid body
 * there.
 */
#include "enemies/RotorSpin.hpp"

#include <glm/gtc/quaternion.hpp>

#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "core/Transform.hpp"
#include "physics/Rigidbody.hpp"

namespace enemies {

void RotorSpin::Reflect(sp::TypeBuilder<RotorSpin>& t) {
  t.Field("Axis", &RotorSpin::Axis).Field("DegreesPerSecond", &RotorSpin::DegreesPerSecond);
}

void RotorSpin::Update() {
  if (gameObject().GetComponent<sp::Rigidbody>()) {
    SetEnabled(false);
    return;
  }
  const float step = glm::radians(DegreesPerSecond * static_cast<float>(engine().time().deltaTime()));
  // Multiplying on the right turns about the object's own axis. At 1400 degrees per second, a 0.02
  // s frame adds 28 degrees. Axis must not be zero, since it is normalised.
  transform().SetLocalRotation(transform().localRotation() * glm::angleAxis(step, glm::normalize(Axis)));
}

} // namespace enemies
