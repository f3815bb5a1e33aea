#pragma once
// The radius explosion with the game's exclusion: nothing under the top-level enemy groups
// ("Enemies", "Enemies2") is pushed or hurt by it.

#include "fps/RadiusExplosion.hpp"

namespace player {

class AreaExplosion final : public sp::ComponentOf<AreaExplosion, sp::fps::RadiusExplosion> {
public:
  static constexpr const char* kTypeName = "AreaExplosion";
  static void Reflect(sp::TypeBuilder<AreaExplosion>&) {}

  [[nodiscard]] bool Excludes(const sp::Collider& c) override;
};

} // namespace player
