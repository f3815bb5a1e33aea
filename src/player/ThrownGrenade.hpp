#pragma once
// The thrown grenade projectile: each throw spends one grenade from saved progress.

#include "fps/ThrownProjectile.hpp"

namespace player {

class ThrownGrenade final : public sp::ComponentOf<ThrownGrenade, sp::fps::ThrownProjectile> {
public:
  static constexpr const char* kTypeName = "ThrownGrenade";
  static void Reflect(sp::TypeBuilder<ThrownGrenade>&) {}

  void Start() override;
};

} // namespace player
