#pragma once
// The thrown grenade projectile: each throw spends one grenade from saved progress.

#include "fps/ThrownProjectile.hpp"

namespace player {

class ThrownGrenade final : public sp::ComponentOf<ThrownGrenade, sp::fps::ThrownProjectile> {
public:
  // The name scenes and the console know it by.
  static constexpr const char* kTypeName = "ThrownGrenade";
  // No fields of its own for the console.
  static void Reflect(sp::TypeBuilder<ThrownGrenade>&) {}

  // Spends the grenade (never below none), then flies as thrown.
  void Start() override;
};

} // namespace player
