#pragma once
// An instant-hit bullet: a short-lived object that, when it starts, casts one ray along its
// forward and acts on the nearest thing it meets. With no hit it removes itself and does
// nothing else. On a hit it moves to the hit point facing along the surface normal, pushes a
// non-kinematic body, creates the impact effects, plays the impact sound, works out the damage
// and delivers it as the damage message up the hit object's parents, then goes lifetime later.
// Each step is a hook so a game can change what a hit does.

#include <string>
#include <vector>

#include "core/Component.hpp"
#include "fps/Hit.hpp"
#include "physics/PhysicsWorld.hpp"

namespace sp {
class GameObject;
}

namespace sp::fps {

class HitscanBullet : public ComponentOf<HitscanBullet> {
public:
  static constexpr const char* kTypeName = "FpsHitscanBullet";
  static void Reflect(TypeBuilder<HitscanBullet>& t);
  // A confirmed hit on something with hit points tells the shooter's root kHitScored with its
  // mark; this older name stays for the console and content (a plain hit).
  static constexpr const char* kHitConfirmedMessage = kHitConfirmed.name.data();

  float damage = 10.0f;
  float range = 300.0f; // metres
  // Left at the standard name, the damage goes as a typed hit; content may name another message.
  std::string damageMessage = kDamageMessage;
  float hitForce = 2.0f;                         // impulse along the ray into a hit body
  int layerMask = -1;                            // layers the ray stops on (all by default)
  std::vector<Handle<GameObject>> impactEffects; // templates created at each hit
  Handle<GameObject> sparkEffect;                // created on some hits as well
  float sparkChance = 0.3f;                      // 0..1
  std::string impactSound;
  float lifetime = 0.2f;         // seconds the bullet stays after a hit
  Handle<GameObject> ignoreRoot; // the shooter: the ray passes through it
  // What the ray met (read after the bullet started; null on a miss).
  Handle<GameObject> hitObject;

  // --- Hooks for the game, in the order they run ---
  // The damage of this hit; the default is the bullet's own damage.
  [[nodiscard]] virtual float DamageFor(const RaycastHit& hit);
  // Create the effects at the bullet's pose (now at the hit point).
  virtual void ImpactEffects(const RaycastHit& hit);
  // Send the damage; the default delivers the shot's hit upward from the hit object. What came
  // of it decides the shooter's hit mark.
  virtual Delivery Deliver(const RaycastHit& hit, float amount);
  // The ray met nothing (the bullet removes itself after this).
  virtual void OnMiss() {}

  // Cast and act; runs once, when the bullet starts.
  void Start() override;

protected:
  // The ray itself (the bullet's forward from its position, ignoring the shooter).
  [[nodiscard]] std::optional<RaycastHit> Cast() const;
  // The hit this bullet deals at a ray hit: a shot from the shooter, along the ray.
  [[nodiscard]] Hit ShotHit(const RaycastHit& hit, float amount);
  // Deliver a hit from the object upward (or the content's own damage message, which reports
  // nothing back).
  Delivery DeliverFrom(GameObject& target, const Hit& hit);
  // Set when a delivery hit a head (the shooter's mark says so).
  bool headHit_ = false;
  // Create a template copy at the bullet's pose.
  void Spawn(const Handle<GameObject>& effect);

private:
  glm::vec3 along_{0.0f, 0.0f, 1.0f}; // the ray's direction, kept for the hit record
};

} // namespace sp::fps
