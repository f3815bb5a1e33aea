#pragma once
// Hit points of anything that can be hurt and killed: health and maximum, the "Damage" named
// message (a real or a whole number), and the death: once, when the health is used up while
// the component is on and its object active. The death plays the death sound, creates the death
// spawns where it died, starts the Dead activity and calls OnDeath. Derived components change
// the intake, the death, or both.

#include <string>
#include <vector>

#include "core/Component.hpp"
#include "fps/Hit.hpp"

namespace sp {
class GameObject;
}

namespace sp::fps {

class DamageHandler : public ComponentOf<DamageHandler>, public Damageable {
public:
  static constexpr const char* kTypeName = "FpsDamageHandler";
  static void Reflect(TypeBuilder<DamageHandler>& t);

  float maxHealth = 100.0f;
  float health = 100.0f;                       // set to the maximum when the component wakes
  std::string deathSound;                      // played once on the object's audio source
  std::vector<Handle<GameObject>> deathSpawns; // templates created at the death pose
  bool instantKill = false;                    // the next hit kills whatever its amount; cleared by the death
  float lastDamage = 0.0f;                     // the last amount taken (after AdjustDamage)
  double lastDamageTime = -1.0;                // scaled time of the last hit

  // Take a hit; non-finite and non-positive amounts are ignored, and so is any hit once dead.
  // The health may go below zero (displays decide how to show it).
  void Damage(float amount);
  // Shots, splash and falls hurt; blasts are for armour. The hit is kept as lastHit.
  HitResult TakeHit(const Hit& hit) override;
  // The last hit taken through TakeHit (who fired, from where).
  [[nodiscard]] const Hit& LastHit() const { return lastHit_; }
  // Add health up to the maximum (ignored once dead).
  void Heal(float amount);
  // Die now, whatever the health.
  void Kill();
  [[nodiscard]] bool IsDead() const { return dead_; }

  // --- Hooks for the game ---
  // The amount actually taken from a hit (armour, difficulty); the default keeps it.
  [[nodiscard]] virtual float AdjustDamage(float amount) { return amount; }
  // After a hit changed the health, before any death.
  virtual void OnDamaged(float) {}
  // The death sequence; runs once. Overrides usually call the base first.
  virtual void Die();
  // The end of the default death sequence.
  virtual void OnDeath() {}

  void Awake() override;

protected:
  // Clear the dead state and refill the health (respawning props).
  void Revive();
  // Play the death sound and create the death spawns.
  void DeathEffects();

private:
  bool dead_ = false;
  Hit lastHit_;
};

} // namespace sp::fps
