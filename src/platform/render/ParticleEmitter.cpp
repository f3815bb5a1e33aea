/*
 * Simulates particles on the CPU and answers what size and colour each one has now. Play and Emit
 * only add to pendingBurst_; Simulate ages and removes particles, then turns that count and the
 * steady rate into one Spawn call. Awake seeds the generator that Spawn draws from, so it has to
 * run before the first step for the sequence to follow the run's seed.
 */
#include "render/ParticleEmitter.hpp"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "core/Transform.hpp"
#include "render/Renderer.hpp"

namespace sp {

namespace {
constexpr float kGravity = 9.81f;
// Mixes the object's serial into the run's seed so emitters differ but replay the same.
constexpr std::uint64_t kSeedMix = 0x9E3779B97F4A7C15ull;
// No emitter holds more than this, whatever its settings say.
constexpr int kHardCap = 4096;
} // namespace

void ParticleSettings::Reflect(RecordBuilder<ParticleSettings>& b) {
  b.Field("burstCount", &ParticleSettings::burstCount)
      .Field("rate", &ParticleSettings::rate)
      .Field("duration", &ParticleSettings::duration)
      .Field("lifetime", &ParticleSettings::lifetime)
      .Field("startSpeed", &ParticleSettings::startSpeed)
      .Field("coneAngle", &ParticleSettings::coneAngle)
      .Field("startSize", &ParticleSettings::startSize)
      .Field("endSize", &ParticleSettings::endSize)
      .Field("gravity", &ParticleSettings::gravity)
      .Field("blend", &ParticleSettings::blend)
      .Field("shape", &ParticleSettings::shape)
      .Field("maxParticles", &ParticleSettings::maxParticles)
      .Field("playOnEnable", &ParticleSettings::playOnEnable);
}

void ParticleEmitter::Reflect(TypeBuilder<ParticleEmitter>& t) {
  t.Field("settings", &ParticleEmitter::settings)
      .Op("Play", &ParticleEmitter::Play)
      .Op("Stop", &ParticleEmitter::Stop)
      .Op("Clear", &ParticleEmitter::Clear)
      .Op("Emit", &ParticleEmitter::Emit);
}

// A copy starts empty and idle: particles belong to the emitter that made them.
ParticleEmitter::ParticleEmitter(const ParticleEmitter& o) : ComponentOf(o), settings(o.settings) {}

void ParticleEmitter::Awake() {
  const std::uint64_t seed = engine().random().seed() ^ (gameObject().Serial() * kSeedMix);
  // The generator's seed keeps 32 bits, so the high half is folded into the low half instead of
  // being lost.
  rng_.seed(static_cast<std::mt19937::result_type>(seed ^ (seed >> 32)));
}

void ParticleEmitter::OnEnable() {
  if (auto* r = engine().System<Renderer>()) r->Track(*this);
  if (settings.playOnEnable) Play();
}

void ParticleEmitter::OnDisable() {
  if (auto* r = engine().System<Renderer>()) r->Untrack(*this);
  // A switched-off effect shows nothing when it comes back; it starts afresh.
  Stop();
  // Stop drops the pending burst but leaves live particles alone, so both calls are needed for an
  // empty restart.
  Clear();
}

void ParticleEmitter::Play() {
  emitting_ = true;
  emitTime_ = 0.0f;
  rateCarry_ = 0.0f;
  // Added rather than assigned, so particles already requested through Emit are kept; two Play
  // calls before a step give two bursts.
  pendingBurst_ += std::max(0, settings.burstCount);
}

void ParticleEmitter::Stop() {
  emitting_ = false;
  pendingBurst_ = 0;
}

void ParticleEmitter::Clear() { particles_.clear(); }

// Works while idle too, since Simulate spends the count whether or not emitting_ is set; a Stop
// before that step discards it.
void ParticleEmitter::Emit(int count) { pendingBurst_ += std::max(0, count); }

float ParticleEmitter::Uniform() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(rng_); }

void ParticleEmitter::Simulate(float dt) {
  // Written as a negation so that a NaN step is rejected along with zero and negative ones.
  if (!(dt > 0.0f)) return;
  // Age, then drop the dead in place (order kept, so drawing is stable).
  const glm::vec3 accel(0.0f, -settings.gravity * kGravity, 0.0f);
  // Clamped at 0 so strong drag stops a particle instead of reversing it: drag 2 with dt 0.6 would
  // otherwise give -0.2.
  const float keep = std::max(0.0f, 1.0f - settings.drag * dt);
  std::size_t out = 0;
  for (Particle& p : particles_) {
    p.age += dt;
    if (p.age >= p.lifetime) continue;
    p.velocity = (p.velocity + accel * dt) * keep;
    p.position += p.velocity * dt;
    particles_[out++] = p;
  }
  // The dead leave before Spawn runs, so their places count as free under the cap. New particles
  // are first aged on the next step.
  particles_.resize(out);

  int count = pendingBurst_;
  pendingBurst_ = 0;
  if (emitting_) {
    const bool timed = settings.duration > 0.0f;
    // The last step counts only the time left: with duration 1, emitTime_ 0.95 and dt 0.1, the
    // span is 0.05.
    const float span = timed ? std::min(dt, std::max(0.0f, settings.duration - emitTime_)) : dt;
    // The fraction is carried over, or a low rate would never spawn. Rate 10 with dt 0.016 adds
    // 0.16 a step; the seventh step reaches about 1.12, spawns one and keeps 0.12.
    rateCarry_ += std::max(0.0f, settings.rate) * span;
    const float whole = std::floor(rateCarry_);
    rateCarry_ -= whole;
    count += static_cast<int>(whole);
    emitTime_ += dt;
    if (timed && emitTime_ >= settings.duration) emitting_ = false;
  }
  if (count > 0) Spawn(count);
}

void ParticleEmitter::Spawn(int count) {
  const int cap = std::clamp(settings.maxParticles, 0, kHardCap);
  // With a cap of 256 and 250 alive, a request for 10 spawns 6 and the rest are dropped, not
  // queued. Lowering the cap below the live count makes this negative and removes nobody.
  count = std::min(count, cap - static_cast<int>(particles_.size()));
  if (count <= 0) return;
  const Transform& t = transform();
  const glm::vec3 origin = t.position();
  const glm::vec3 f = t.forward(), r = t.right(), u = t.up();
  const float cosCone = std::cos(glm::radians(std::clamp(settings.coneAngle, 0.0f, 180.0f)));
  for (int i = 0; i < count; ++i) {
    // A uniform direction on the spherical cap around forward.
    const float cosTheta = 1.0f - Uniform() * (1.0f - cosCone);
    // The cosine is drawn evenly because area on a sphere is proportional to it; an even angle
    // would crowd the axis. The max guards the root against a rounding error below 0.
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = glm::two_pi<float>() * Uniform();
    const glm::vec3 dir = f * cosTheta + (r * std::cos(phi) + u * std::sin(phi)) * sinTheta;
    Particle p;
    p.position = origin;
    if (settings.spawnRadius > 0.0f) {
      const glm::vec3 jitter(Uniform() * 2.0f - 1.0f, Uniform() * 2.0f - 1.0f, Uniform() * 2.0f - 1.0f);
      p.position += jitter * settings.spawnRadius;
    }
    // Variance only slows: speed 4 with variance 0.25 gives 3 to 4.
    const float speedJitter = 1.0f - std::clamp(settings.speedVariance, 0.0f, 1.0f) * Uniform();
    p.velocity = dir * settings.startSpeed * speedJitter;
    const float lifeJitter = 1.0f - std::clamp(settings.lifetimeVariance, 0.0f, 1.0f) * Uniform();
    // The floor keeps the divisions by lifetime in SizeOf and ColorOf away from zero.
    p.lifetime = std::max(1e-3f, settings.lifetime * lifeJitter);
    particles_.push_back(p);
  }
}

float ParticleEmitter::SizeOf(const Particle& p) const {
  const float k = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
  return settings.startSize + (settings.endSize - settings.startSize) * k;
}

glm::vec4 ParticleEmitter::ColorOf(const Particle& p) const {
  const float k = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
  glm::vec4 c = settings.startColor + (settings.endColor - settings.startColor) * k;
  // Scales the blended alpha: with fadeIn 0.25, a particle at k = 0.1 shows 0.4 of it.
  if (settings.fadeIn > 0.0f && k < settings.fadeIn) c.a *= k / settings.fadeIn;
  return c;
}

} // namespace sp
