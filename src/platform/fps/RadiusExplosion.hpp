#pragma once
// Damage and push in a sphere: when it goes off (at start unless told otherwise, or through
// the "Explode" message) it creates its effects, collects every collider within the radius,
// leaves out its own and the ones the exclusion hook names, pushes each body once and hurts
// each damage receiver once, by an amount falling off with distance, then plays its sound.

#include <string>
#include <vector>

#include "core/Component.hpp"
#include "fps/Hit.hpp"

namespace sp {
class Collider;
class GameObject;
} // namespace sp

namespace sp::fps {

class RadiusExplosion : public ComponentOf<RadiusExplosion> {
public:
  static constexpr const char* kTypeName = "FpsRadiusExplosion";
  static void Reflect(TypeBuilder<RadiusExplosion>& t);

  float radius = 5.0f;   // metres
  float damage = 100.0f; // at the centre
  float force = 800.0f;  // explosion impulse at the centre
  float upwardsModifier = 0.0f;
  float cameraShake = 3.0f; // degrees of camera shake at the centre for characters caught in it
  std::string damageMessage = kDamageMessage;
  int layerMask = -1;
  // Only components with hit points are hurt; plain objects get no damage message.
  bool requireDamageable = false;
  // A target with something solid between it and the centre is spared.
  bool blockedByCover = false;
  bool explodeOnStart = true;
  float lifetime = 3.0f;                   // seconds before the explosion object goes; 0 keeps it
  std::vector<Handle<GameObject>> effects; // templates created at the centre
  std::string explosionSound;
  float pitchMin = 0.9f; // the sound's pitch is random in this range, times the time scale
  float pitchMax = 1.1f;
  Handle<GameObject> instigator; // who threw or fired it, carried by its hits
  int targetsHit = 0;            // receivers hurt by the last blast (the console and tests read it)

  // Go off now (once; later calls do nothing).
  void Explode();
  [[nodiscard]] bool HasExploded() const { return exploded_; }

  // --- Hooks for the game ---
  // Leave this collider out entirely (no push, no damage); the default leaves none out.
  [[nodiscard]] virtual bool Excludes(const Collider&) { return false; }
  // Share of the damage at this distance; the default falls linearly to 0 at the radius.
  [[nodiscard]] virtual float Falloff(float distance) const;
  // Hurt one receiver; the default calls a damage handler, or sends the damage message when
  // there is none and requireDamageable is off.
  virtual void DeliverDamage(GameObject& target, float amount);

  void Start() override;

protected:
  // The hit a receiver at this distance's share takes: splash from the centre outward.
  [[nodiscard]] Hit SplashHit(const GameObject& target, float amount) const;

private:
  bool exploded_ = false;
};

} // namespace sp::fps
