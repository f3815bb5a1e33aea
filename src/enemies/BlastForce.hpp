#pragma once
// The push of an explosion: one frame after the explosion appears, everything within reach
// takes a 50-point blast (once per collider; the "Dg" receivers answer it) and every physics
// body there is thrown.

#include "core/Component.hpp"

namespace enemies {

class BlastForce final : public sp::ComponentOf<BlastForce> {
public:
  // The name scenes and the console know it by.
  static constexpr const char* kTypeName = "BlastForce";
  // The fields and operations the console reaches.
  static void Reflect(sp::TypeBuilder<BlastForce>& t);

  static constexpr float kReach = 22.5f;  // bodies and colliders within this are caught
  static constexpr int kDamage = 50;      // blast points delivered to each collider caught
  static constexpr float kUpwards = 1.5f; // lift of the push
  static constexpr float kShake = 4.0f;   // degrees the player's view shakes at the centre

  float Power = 100.0f; // push strength; bodies get 1.5 times this as an impulse

  // Starts the blast.
  void Start() override;
  // The blast itself, one frame after the start.
  sp::Routine Blast();
};

} // namespace enemies
