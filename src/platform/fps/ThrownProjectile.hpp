#pragma once
// A thrown or launched projectile with a physics body: a grenade goes off when its fuse runs
// out, a rocket on its first contact (after an arming time, never on its shooter). Going off
// creates the explosion template where it is and removes the projectile.

#include <string>

#include "core/Component.hpp"

namespace sp {
class GameObject;
}

namespace sp::fps {

class ThrownProjectile : public ComponentOf<ThrownProjectile> {
public:
  static constexpr const char* kTypeName = "FpsThrownProjectile";
  static void Reflect(TypeBuilder<ThrownProjectile>& t);

  float fuseTime = 2.0f;         // seconds from the start to going off; 0 or less: no fuse
  bool explodeOnContact = false; // go off at the first contact
  float armTime = 0.0f;          // contacts this soon after the start are ignored
  float maxLifetime = 15.0f;     // goes off at the latest after this (a rocket that hit nothing)
  Handle<GameObject> explosionTemplate;
  Handle<GameObject> ignoreRoot; // the shooter: touching it never sets the projectile off

  // Go off now (once).
  void Explode();
  [[nodiscard]] bool HasExploded() const { return exploded_; }
  // Seconds of scaled time since the projectile started.
  [[nodiscard]] double Age() const;

  // --- Hooks for the game ---
  // When the projectile starts (it has just been thrown or launched).
  virtual void OnThrown() {}
  // After the explosion was created, before the projectile is removed.
  virtual void OnExploded(GameObject*) {}

  void Start() override;
  void Update() override;
  void OnCollisionEnter(const Collision& collision) override;

private:
  double startTime_ = 0.0;
  bool exploded_ = false;
};

} // namespace sp::fps
