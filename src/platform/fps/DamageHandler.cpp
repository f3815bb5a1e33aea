/*
 * Takes health away, decides when that means death, and runs the death once. TakeHit wraps Damage
 * and works out its answer by comparing health and dead_ before and after. Damage and Kill both
 * end in the virtual Die, where dead_ shuts out further damage, healing and kills until Revive
 * clears it.
 */
#include "fps/DamageHandler.hpp"

#include <algorithm>
#include <cmath>

#include "audio/AudioSource.hpp"
#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "core/Transform.hpp"
#include "fps/Activities.hpp"

namespace sp::fps {

void DamageHandler::Reflect(TypeBuilder<DamageHandler>& t) {
  t.Field("maxHealth", &DamageHandler::maxHealth)
      .Field("health", &DamageHandler::health)
      .Field("deathSound", &DamageHandler::deathSound)
      .Field("deathSpawns", &DamageHandler::deathSpawns)
      .Field("instantKill", &DamageHandler::instantKill)
      .Field("lastDamage", &DamageHandler::lastDamage)
      .Field("dead", &DamageHandler::dead_)
      .Op("Damage", &DamageHandler::Damage)
      .Op("Heal", &DamageHandler::Heal)
      .Op("Kill", &DamageHandler::Kill);
}

void DamageHandler::Awake() { health = maxHealth; }

void DamageHandler::Damage(float amount) {
  if (dead_ || !std::isfinite(amount) || amount <= 0.0f) return;
  const float taken = AdjustDamage(amount);
  // Checked again because an override of AdjustDamage may absorb the whole hit or return a number
  // that is not finite.
  if (!std::isfinite(taken) || taken <= 0.0f) return;
  // With instantKill, 5 damage against 80 health takes 80 and leaves 0, yet lastDamage still
  // records 5.
  health -= instantKill ? std::max(taken, health) : taken;
  lastDamage = taken;
  lastDamageTime = engine().time().time();
  OnDamaged(taken);
  // OnDamaged may already have killed or healed, so health and dead_ are read afresh here.
  if (health <= 0.0f && !dead_ && isActiveAndEnabled()) Die();
}

HitResult DamageHandler::TakeHit(const Hit& hit) {
  if (hit.kind == DamageKind::Blast) return HitResult::Ignored;
  // Stored before Damage so that the hooks and the death can ask LastHit who fired.
  lastHit_ = hit;
  const float before = health;
  const bool wasDead = dead_;
  Damage(hit.amount);
  if (dead_ && !wasDead) return HitResult::Killed;
  return health != before ? HitResult::Taken : HitResult::Ignored;
}

void DamageHandler::Heal(float amount) {
  if (dead_ || !std::isfinite(amount) || amount <= 0.0f) return;
  health = std::min(maxHealth, health + amount);
}

void DamageHandler::Kill() {
  if (dead_ || !isActiveAndEnabled()) return;
  health = std::min(health, 0.0f);
  Die();
}

void DamageHandler::DeathEffects() {
  if (!deathSound.empty())
    if (auto* source = gameObject().GetComponent<AudioSource>()) {
      source->pitch = engine().time().timeScale();
      source->PlayOneShot(deathSound, 1.0f);
    }
  const glm::vec3 pos = transform().position();
  const glm::quat rot = transform().rotation();
  // Copy the list: a spawn's wake may touch this component.
  const std::vector<Handle<GameObject>> spawns = deathSpawns;
  for (const auto& h : spawns)
    if (GameObject* t = h.Get()) scene().Instantiate(*t, pos, rot);
}

void DamageHandler::Die() {
  if (dead_) return;
  // Set before the effects and hooks, so damage dealt by a spawn cannot start a second death.
  dead_ = true;
  instantKill = false;
  DeathEffects();
  if (auto* acts = gameObject().GetComponent<Activities>()) acts->TryStart(Activity::Dead);
  OnDeath();
}

void DamageHandler::Revive() {
  dead_ = false;
  health = maxHealth;
  if (auto* acts = gameObject().GetComponent<Activities>()) acts->SetActive(Activity::Dead, false);
}

} // namespace sp::fps
