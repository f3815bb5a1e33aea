#pragma once
// Billboard particles: a burst when it starts playing and a steady rate after that, each
// particle moving, growing and changing colour over its life. They live in world space and
// advance in scaled time (nothing moves, spawns or dies while the game is paused).

#include <cstdint>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <random>
#include <vector>

#include "core/Component.hpp"
#include "core/Reflection.hpp"
#include "render/RenderRegistry.hpp"

namespace sp {

// How particles mix with what is behind them.
enum class ParticleBlend { Alpha, Additive };
// The procedural picture on each particle.
enum class ParticleShape { SoftDot, Spark, Smoke };

// An emitter's tuning; the presets fill one for each effect of the game.
struct ParticleSettings {
  int burstCount = 0;                         // particles at once when playing starts
  float rate = 10.0f;                         // particles per second while emitting
  float duration = 0.0f;                      // seconds of steady emission; 0 keeps emitting until stopped
  float lifetime = 1.0f;                      // seconds
  float lifetimeVariance = 0.0f;              // 0..1: a particle lives lifetime * (1 - variance * random)
  float startSpeed = 1.0f;                    // metres per second along a direction inside the cone
  float speedVariance = 0.0f;                 // 0..1, as for the lifetime
  float coneAngle = 25.0f;                    // degrees around the object's forward; 180 is every direction
  float spawnRadius = 0.0f;                   // particles start within this distance of the object
  float startSize = 0.2f;                     // metres, at birth
  float endSize = 0.4f;                       // metres, at death
  glm::vec4 startColor{1.0f};                 // at birth
  glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f}; // at death
  float fadeIn = 0.0f;                        // share of the life over which alpha rises from 0 (smoke)
  float gravity = 0.0f;                       // multiples of 9.81 m/s2 downward; below 0 rises
  float drag = 0.0f;                          // share of the speed lost per second
  ParticleBlend blend = ParticleBlend::Alpha;
  ParticleShape shape = ParticleShape::SoftDot;
  int maxParticles = 256; // the oldest are not replaced: spawning stops at the cap
  bool playOnEnable = true;

  static void Reflect(RecordBuilder<ParticleSettings>& b);
};

// One live particle.
struct Particle {
  glm::vec3 position{0.0f};
  glm::vec3 velocity{0.0f};
  float age = 0.0f;
  float lifetime = 1.0f;
};

class ParticleEmitter final : public ComponentOf<ParticleEmitter> {
public:
  static constexpr const char* kTypeName = "ParticleEmitter";
  static void Reflect(TypeBuilder<ParticleEmitter>& t);

  ParticleSettings settings;

  ParticleEmitter() = default;
  explicit ParticleEmitter(const ParticleSettings& s) : settings(s) {}
  ParticleEmitter(const ParticleEmitter& o);

  // Start (again): the burst on the next simulated time, then the steady rate.
  void Play();
  // Stop emitting; live particles finish their lives.
  void Stop();
  // Remove every live particle.
  void Clear();
  // Spawn this many on the next simulated time.
  void Emit(int count);
  // Advance by dt seconds of scaled time (the renderer calls it from the frame's animation
  // step); dt of 0 changes nothing.
  void Simulate(float dt);

  [[nodiscard]] bool IsEmitting() const { return emitting_; }
  [[nodiscard]] int ParticleCount() const { return static_cast<int>(particles_.size()); }
  [[nodiscard]] const std::vector<Particle>& Particles() const { return particles_; }
  // Size and colour of a particle now.
  [[nodiscard]] float SizeOf(const Particle& p) const;
  [[nodiscard]] glm::vec4 ColorOf(const Particle& p) const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

private:
  template <class>
  friend class RenderRegistry;
  void Spawn(int count);
  [[nodiscard]] float Uniform();

  std::vector<Particle> particles_;
  std::mt19937 rng_;
  bool emitting_ = false;
  int pendingBurst_ = 0;
  float emitTime_ = 0.0f;  // seconds of steady emission so far
  float rateCarry_ = 0.0f; // a fraction of a particle owed by the rate
  TrackSlot trackSlot_;
};

} // namespace sp
