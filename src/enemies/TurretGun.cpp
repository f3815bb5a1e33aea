#include "enemies/TurretGun.hpp"

#include <glm/geometric.hpp>

#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "core/Transform.hpp"
#include "enemies/VehicleParts.hpp"
#include "level/Roster.hpp"
#include "physics/Rigidbody.hpp"

namespace enemies {

void TurretGun::Reflect(sp::TypeBuilder<TurretGun>& t) {
  t.Field("Player_Body", &TurretGun::Player_Body)
      .Field("EnemyParts", &TurretGun::EnemyParts)
      .Field("Direction", &TurretGun::Direction)
      .Op("Dg", &TurretGun::Dg);
}

void TurretGun::Start() {
  Player_Body = level::Roster::Of(&level::Roster::PlayerBody);
  if (level::Roster* roster = level::Roster::Instance.Get()) roster->Enlist(level::EnemyKind::Turret, *this);
}

void TurretGun::Update() {
  const sp::GameObject* target = Player_Body.Get();
  if (!target) return;
  const glm::vec3 to = target->transform().position() - transform().position();
  if (glm::length(to) < 1e-6f) return;
  Direction = glm::normalize(to);
  LookRotation = enemies::LookRotation(Direction);
  const float factor = kTurnRate * static_cast<float>(engine().time().deltaTime());
  transform().SetRotation(glm::slerp(transform().rotation(), LookRotation, glm::clamp(factor, 0.0f, 1.0f)));
}

sp::fps::HitResult TurretGun::TakeHit(const sp::fps::Hit& hit) {
  if (hit.kind != sp::fps::DamageKind::Blast || destroyed_) return sp::fps::HitResult::Ignored;
  Dg(sp::fps::WholePoints(hit.amount));
  return sp::fps::HitResult::Killed;
}

void TurretGun::Dg(int) {
  // Each collider of the turret inside a blast brings its own "Dg", and blasts come in
  // quick succession: only the first may loosen the pieces and set the removal, or the
  // pieces would get a second body and collider and the removal would slip.
  if (destroyed_) return;
  destroyed_ = true;
  for (const auto& h : EnemyParts) {
    sp::GameObject* part = h.Get();
    if (!part) continue;
    AddFittedBox(*part);
    part->AddComponent<sp::Rigidbody>();
  }
  scene().Destroy(gameObject(), kRemoveDelay);
}

} // namespace enemies
