// The soldier's hit points and death: the health bar, the ragdoll, the death sound, the kill
// report and the weapon left on the ground.

#include <algorithm>
#include <climits>
#include <cstdint>

#include "audio/AudioSource.hpp"
#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "core/Transform.hpp"
#include "enemies/Enemy_Controller.hpp"
#include "level/Roster.hpp"
#include "nav/NavMeshAgent.hpp"
#include "physics/BoxCollider.hpp"
#include "progress/ProgressKeys.hpp"

namespace enemies {

namespace {
// Health-bar step per hit: pistol soldiers have 40 points, rifle soldiers 60.
constexpr float kPistolBarStep = 0.2f;
constexpr float kRifleBarStep = 0.1f;
constexpr int kDeathSoundChoices = 4;
} // namespace

void Enemy_Controller::Damage(int Damage) {
  // The hit that uses up the points leaves the soldier standing; the next one kills.
  // In 64 bits and held to the int range: a negative amount from outside must not overflow.
  if (Life > 0) Life = static_cast<int>(std::clamp<std::int64_t>(std::int64_t{Life} - Damage, INT_MIN, INT_MAX));
  else if (!DieCheck) Die();
  if (sp::GameObject* bar = EnemyLife.Get()) {
    glm::vec3 s = bar->transform().localScale();
    s.x -= (EnemyType == 0 || EnemyType == 1) ? kPistolBarStep : kRifleBarStep;
    bar->transform().SetLocalScale(s);
  }
}

sp::fps::HitResult Enemy_Controller::TakeHit(const sp::fps::Hit& hit) {
  using sp::fps::HitResult;
  if (hit.kind == sp::fps::DamageKind::Blast || !(hit.amount > 0.0f)) return HitResult::Ignored;
  const bool wasDead = DieCheck;
  const int life = Life;
  Damage(sp::fps::WholePoints(hit.amount));
  if (DieCheck && !wasDead) return HitResult::Killed;
  return Life != life ? HitResult::Taken : HitResult::Ignored;
}

void Enemy_Controller::BlownUp() {
  // Marked first, so the death's report says how it died.
  Exploded = true;
  Die();
}

void Enemy_Controller::Die() {
  if (DieCheck) return;
  if (DeadBody) DeadBody->SetActive(true);
  SetEnabled(false);
  if (auto* box = gameObject().GetComponent<sp::BoxCollider>()) box->SetEnabled(false);
  if (sp::NavMeshAgent* nav = EnemySoldier_Nav.Get()) nav->SetEnabled(false);
  if (DestroyedBody) DestroyedBody->SetActive(false);
  Dead = true;
  if (progress::Read(progress::Sound) == 1 && !EnemyDie.empty()) {
    // The first four sounds (or as many as the soldier carries).
    const int choices = std::min<int>(kDeathSoundChoices, static_cast<int>(EnemyDie.size()));
    const std::string& clip = EnemyDie[static_cast<std::size_t>(engine().random("soldiers").Range(0, choices))];
    if (auto* source = gameObject().GetComponent<sp::AudioSource>(); source && !clip.empty())
      source->PlayOneShot(clip, 1.0f);
  }
  if (level::Roster* roster = level::Roster::Instance.Get())
    roster->ReportKilled(level::EnemyKind::Soldier, gameObject(), Exploded);
  // The dropped weapon outlives the soldier's object.
  if (EnemyType >= 0 && EnemyType < static_cast<int>(DeadBody_Weapon.size()))
    if (sp::GameObject* weapon = DeadBody_Weapon[static_cast<std::size_t>(EnemyType)].Get())
      weapon->transform().SetParent(nullptr, true);
  DieCheck = true;
}

} // namespace enemies
