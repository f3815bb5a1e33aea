#pragma once
// The game's stock effects as emitter settings; content copies one and adjusts it.

#include "render/ParticleEmitter.hpp"

namespace sp {

class ParticlePresets {
public:
  // A short additive flash at a muzzle, shown each time the flash object is switched on.
  [[nodiscard]] static ParticleSettings MuzzleFlash();
  // A spray of dark red drops that fall.
  [[nodiscard]] static ParticleSettings Blood();
  // A low puff of dust where a bullet hits the ground.
  [[nodiscard]] static ParticleSettings Dust();
  // Bright fast sparks off metal that fall and fade.
  [[nodiscard]] static ParticleSettings Sparks();
  // Steady rising flames (burning wrecks).
  [[nodiscard]] static ParticleSettings Fire();
  // Steady dark smoke that rises and spreads.
  [[nodiscard]] static ParticleSettings Smoke();
  // One large fireball burst with debris sparks.
  [[nodiscard]] static ParticleSettings Explosion();
};

} // namespace sp
