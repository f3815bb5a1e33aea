/*
 * Fills a ParticleSettings record for each stock effect and returns it by value, so a caller can
 * change its copy without touching the preset. The functions share no state and can be called in
 * any order. Two kinds appear: bursts with a rate of zero and a short duration, and steady effects
 * that give a rate but no burst count or duration. Designated initialisers must follow the order
 * in which ParticleSettings declares its fields, so a new line has to go in at the matching place.
 */
#include "render/ParticlePresets.hpp"

namespace sp {

// Each effect as one record; a field left out keeps the emitter's default.

ParticleSettings ParticlePresets::MuzzleFlash() {
  // The end colour has zero alpha, and under additive blending alpha scales the light added, so
  // the flash fades to nothing instead of popping off.
  return {
      .burstCount = 6,
      .rate = 0.0f,
      .duration = 0.05f,
      .lifetime = 0.06f,
      .lifetimeVariance = 0.3f,
      .startSpeed = 2.0f,
      .coneAngle = 12.0f,
      .startSize = 0.18f,
      .endSize = 0.32f,
      .startColor = {1.0f, 0.85f, 0.45f, 1.0f},
      .endColor = {1.0f, 0.45f, 0.1f, 0.0f},
      .blend = ParticleBlend::Additive,
      .shape = ParticleShape::SoftDot,
      .maxParticles = 16,
  };
}

// No blend is named, so the emitter's default applies; additive blending could only brighten what
// lies behind and would lose the dark red.
ParticleSettings ParticlePresets::Blood() {
  return {
      .burstCount = 14,
      .rate = 0.0f,
      .duration = 0.1f,
      .lifetime = 0.6f,
      .lifetimeVariance = 0.4f,
      .startSpeed = 2.5f,
      .speedVariance = 0.6f,
      .coneAngle = 35.0f,
      .startSize = 0.08f,
      .endSize = 0.18f,
      .startColor = {0.55f, 0.02f, 0.02f, 1.0f},
      .endColor = {0.3f, 0.0f, 0.0f, 0.0f},
      .gravity = 1.0f,
      .shape = ParticleShape::SoftDot,
      .maxParticles = 32,
  };
}

// Drag slows the puff while it grows from 0.2 to 0.9, and the slight gravity lets it hang.
ParticleSettings ParticlePresets::Dust() {
  return {
      .burstCount = 8,
      .rate = 0.0f,
      .duration = 0.1f,
      .lifetime = 1.2f,
      .lifetimeVariance = 0.3f,
      .startSpeed = 0.8f,
      .speedVariance = 0.5f,
      .coneAngle = 60.0f,
      .startSize = 0.2f,
      .endSize = 0.9f,
      .startColor = {0.72f, 0.64f, 0.5f, 0.7f},
      .endColor = {0.72f, 0.66f, 0.55f, 0.0f},
      .fadeIn = 0.1f,
      .gravity = 0.05f,
      .drag = 1.5f,
      .shape = ParticleShape::Smoke,
      .maxParticles = 24,
  };
}

// The burst of 18 fits well under the cap of 48, which leaves room for particles of an earlier
// burst.
ParticleSettings ParticlePresets::Sparks() {
  return {
      .burstCount = 18,
      .rate = 0.0f,
      .duration = 0.1f,
      .lifetime = 0.45f,
      .lifetimeVariance = 0.5f,
      .startSpeed = 6.0f,
      .speedVariance = 0.5f,
      .coneAngle = 50.0f,
      .startSize = 0.06f,
      .endSize = 0.02f,
      .startColor = {1.0f, 0.9f, 0.55f, 1.0f},
      .endColor = {1.0f, 0.4f, 0.05f, 0.0f},
      .gravity = 1.0f,
      .blend = ParticleBlend::Additive,
      .shape = ParticleShape::Spark,
      .maxParticles = 48,
  };
}

// A rate of 40 with a lifetime of 0.8 keeps about 32 particles alive, below the cap of 96. Raise
// the cap along with either value.
ParticleSettings ParticlePresets::Fire() {
  return {
      .rate = 40.0f,
      .lifetime = 0.8f,
      .lifetimeVariance = 0.4f,
      .startSpeed = 1.6f,
      .speedVariance = 0.4f,
      .coneAngle = 15.0f,
      .spawnRadius = 0.3f,
      .startSize = 0.6f,
      .endSize = 0.15f,
      .startColor = {1.0f, 0.7f, 0.25f, 0.9f},
      .endColor = {0.9f, 0.15f, 0.02f, 0.0f},
      .gravity = -0.1f,
      .blend = ParticleBlend::Additive,
      .shape = ParticleShape::Smoke,
      .maxParticles = 96,
  };
}

// About 12 * 3.5 = 42 particles are alive at once, against a cap of 64. Negative gravity makes
// them rise.
ParticleSettings ParticlePresets::Smoke() {
  return {
      .rate = 12.0f,
      .lifetime = 3.5f,
      .lifetimeVariance = 0.3f,
      .startSpeed = 1.2f,
      .speedVariance = 0.3f,
      .coneAngle = 20.0f,
      .spawnRadius = 0.3f,
      .startSize = 0.6f,
      .endSize = 3.0f,
      .startColor = {0.22f, 0.21f, 0.2f, 0.65f},
      .endColor = {0.45f, 0.44f, 0.43f, 0.0f},
      .fadeIn = 0.15f,
      .gravity = -0.02f,
      .drag = 0.3f,
      .shape = ParticleShape::Smoke,
      .maxParticles = 64,
  };
}

// The highest start speed of the presets is paired with the strongest drag, so the ball opens
// quickly and then slows.
ParticleSettings ParticlePresets::Explosion() {
  return {
      .burstCount = 40,
      .rate = 0.0f,
      .duration = 0.1f,
      .lifetime = 0.9f,
      .lifetimeVariance = 0.4f,
      .startSpeed = 7.0f,
      .speedVariance = 0.7f,
      .coneAngle = 180.0f,
      .spawnRadius = 0.5f,
      .startSize = 1.4f,
      .endSize = 3.2f,
      .startColor = {1.0f, 0.75f, 0.3f, 1.0f},
      .endColor = {0.35f, 0.1f, 0.02f, 0.0f},
      .gravity = -0.05f,
      .drag = 3.0f,
      .blend = ParticleBlend::Additive,
      .shape = ParticleShape::Smoke,
      .maxParticles = 64,
  };
}

} // namespace sp
