#pragma once
// The radius explosion with the game's exclusion: nothing under the top-level enemy groups
// ("Enemies", "Enemies2") is pushed or hurt by it.

#include "fps/RadiusExplosion.hpp"

namespace player {

class AreaExplosion final : public sp::ComponentOf<AreaExplosion, sp::fps::RadiusExplosion> {
public:
  // The name scenes and the console know it by.
  static constexpr const char* kTypeName = "AreaExplosion";
  // No fields of its own for the console.
  static void Reflect(sp::TypeBuilder<AreaExplosion>&) {}

  // True for colliders inside the enemy groups, which the blast leaves alone.
  [[nodiscard]] bool Excludes(const sp::Collider& c) override;
};

} // namespace player
