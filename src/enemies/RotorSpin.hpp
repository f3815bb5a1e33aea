#pragma once
// Turns a rotor about its own axis every frame; once the rotor has a physics body of its own
// (a wrecked helicopter's) it stops and lets the body carry it.

#include <glm/vec3.hpp>

#include "core/Component.hpp"

namespace enemies {

class RotorSpin final : public sp::ComponentOf<RotorSpin> {
public:
  // The name scenes and the console know it by.
  static constexpr const char* kTypeName = "RotorSpin";
  // The axis and the rate, for the console.
  static void Reflect(sp::TypeBuilder<RotorSpin>& t);

  glm::vec3 Axis{0, 1, 0};       // local axis of the turn
  float DegreesPerSecond = 1400; // main rotors a little under four turns a second

  // One step of the turn.
  void Update() override;
};

} // namespace enemies
