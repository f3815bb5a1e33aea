#include "render/ParticlePresets.hpp"

namespace sp {

ParticleSettings ParticlePresets::MuzzleFlash() {
  ParticleSettings s;
  s.burstCount = 6;
  s.rate = 0.0f;
  s.duration = 0.05f;
  s.lifetime = 0.06f;
  s.lifetimeVariance = 0.3f;
  s.startSpeed = 2.0f;
  s.coneAngle = 12.0f;
  s.startSize = 0.18f;
  s.endSize = 0.32f;
  s.startColor = {1.0f, 0.85f, 0.45f, 1.0f};
  s.endColor = {1.0f, 0.45f, 0.1f, 0.0f};
  s.blend = ParticleBlend::Additive;
  s.shape = ParticleShape::SoftDot;
  s.maxParticles = 16;
  return s;
}

ParticleSettings ParticlePresets::Blood() {
  ParticleSettings s;
  s.burstCount = 14;
  s.rate = 0.0f;
  s.duration = 0.1f;
  s.lifetime = 0.6f;
  s.lifetimeVariance = 0.4f;
  s.startSpeed = 2.5f;
  s.speedVariance = 0.6f;
  s.coneAngle = 35.0f;
  s.startSize = 0.08f;
  s.endSize = 0.18f;
  s.startColor = {0.55f, 0.02f, 0.02f, 1.0f};
  s.endColor = {0.3f, 0.0f, 0.0f, 0.0f};
  s.gravity = 1.0f;
  s.shape = ParticleShape::SoftDot;
  s.maxParticles = 32;
  return s;
}

ParticleSettings ParticlePresets::Dust() {
  ParticleSettings s;
  s.burstCount = 8;
  s.rate = 0.0f;
  s.duration = 0.1f;
  s.lifetime = 1.2f;
  s.lifetimeVariance = 0.3f;
  s.startSpeed = 0.8f;
  s.speedVariance = 0.5f;
  s.coneAngle = 60.0f;
  s.startSize = 0.2f;
  s.endSize = 0.9f;
  s.startColor = {0.72f, 0.64f, 0.5f, 0.7f};
  s.endColor = {0.72f, 0.66f, 0.55f, 0.0f};
  s.fadeIn = 0.1f;
  s.gravity = 0.05f;
  s.drag = 1.5f;
  s.shape = ParticleShape::Smoke;
  s.maxParticles = 24;
  return s;
}

ParticleSettings ParticlePresets::Sparks() {
  ParticleSettings s;
  s.burstCount = 18;
  s.rate = 0.0f;
  s.duration = 0.1f;
  s.lifetime = 0.45f;
  s.lifetimeVariance = 0.5f;
  s.startSpeed = 6.0f;
  s.speedVariance = 0.5f;
  s.coneAngle = 50.0f;
  s.startSize = 0.06f;
  s.endSize = 0.02f;
  s.startColor = {1.0f, 0.9f, 0.55f, 1.0f};
  s.endColor = {1.0f, 0.4f, 0.05f, 0.0f};
  s.gravity = 1.0f;
  s.blend = ParticleBlend::Additive;
  s.shape = ParticleShape::Spark;
  s.maxParticles = 48;
  return s;
}

ParticleSettings ParticlePresets::Fire() {
  ParticleSettings s;
  s.rate = 40.0f;
  s.lifetime = 0.8f;
  s.lifetimeVariance = 0.4f;
  s.startSpeed = 1.6f;
  s.speedVariance = 0.4f;
  s.coneAngle = 15.0f;
  s.spawnRadius = 0.3f;
  s.startSize = 0.6f;
  s.endSize = 0.15f;
  s.startColor = {1.0f, 0.7f, 0.25f, 0.9f};
  s.endColor = {0.9f, 0.15f, 0.02f, 0.0f};
  s.gravity = -0.1f;
  s.blend = ParticleBlend::Additive;
  s.shape = ParticleShape::Smoke;
  s.maxParticles = 96;
  return s;
}

ParticleSettings ParticlePresets::Smoke() {
  ParticleSettings s;
  s.rate = 12.0f;
  s.lifetime = 3.5f;
  s.lifetimeVariance = 0.3f;
  s.startSpeed = 1.2f;
  s.speedVariance = 0.3f;
  s.coneAngle = 20.0f;
  s.spawnRadius = 0.3f;
  s.startSize = 0.6f;
  s.endSize = 3.0f;
  s.startColor = {0.22f, 0.21f, 0.2f, 0.65f};
  s.endColor = {0.45f, 0.44f, 0.43f, 0.0f};
  s.fadeIn = 0.15f;
  s.gravity = -0.02f;
  s.drag = 0.3f;
  s.shape = ParticleShape::Smoke;
  s.maxParticles = 64;
  return s;
}

ParticleSettings ParticlePresets::Explosion() {
  ParticleSettings s;
  s.burstCount = 40;
  s.rate = 0.0f;
  s.duration = 0.1f;
  s.lifetime = 0.9f;
  s.lifetimeVariance = 0.4f;
  s.startSpeed = 7.0f;
  s.speedVariance = 0.7f;
  s.coneAngle = 180.0f;
  s.spawnRadius = 0.5f;
  s.startSize = 1.4f;
  s.endSize = 3.2f;
  s.startColor = {1.0f, 0.75f, 0.3f, 1.0f};
  s.endColor = {0.35f, 0.1f, 0.02f, 0.0f};
  s.drag = 3.0f;
  s.gravity = -0.05f;
  s.blend = ParticleBlend::Additive;
  s.shape = ParticleShape::Smoke;
  s.maxParticles = 64;
  return s;
}

} // namespace sp
