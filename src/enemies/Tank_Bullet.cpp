/*
 * Moves a shell forward each frame and, at its first collision, turns that contact into blast
 * damage around the impact, an explosion copy and its own removal. Update keeps the list of tagged
 * enemies fresh, and OnCollisionEnter works from that list rather than from the object it struck.
 * The check flag is shared across contacts so that one shell explodes once.
 */
#include "enemies/Tank_Bullet.hpp"

#include <glm/geometric.hpp>

#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "core/Transform.hpp"
#include "enemies/Enemy_Controller.hpp"
#include "enemies/Heli.hpp"
#include "enemies/TankController.hpp"
#include "physics/BoxCollider.hpp"

namespace enemies {

void Tank_Bullet::Reflect(sp::TypeBuilder<Tank_Bullet>& t) {
  t.Field("Explosion", &Tank_Bullet::Explosion)
      .Field("Enemies", &Tank_Bullet::Enemies)
      .Field("check", &Tank_Bullet::check)
      .Op("Arm", &Tank_Bullet::Arm);
}

void Tank_Bullet::Start() {
  scene().Destroy(gameObject(), kLifetime);
  StartRoutine(Arm());
}

sp::Routine Tank_Bullet::Arm() {
  // At 50 units per second the shell covers about half a unit in this delay, so it has left its
  // starting point before its box can touch anything.
  co_await sp::Wait{kArmDelay};
  if (auto* box = gameObject().GetComponent<sp::BoxCollider>()) box->SetEnabled(true);
}

void Tank_Bullet::Update() {
  transform().Translate(transform().forward() * (kSpeed * static_cast<float>(engine().time().deltaTime())));
  Enemies.clear();
  // The list is rebuilt from empty, so enemies created or removed since the last frame are
  // accounted for without duplicates.
  scene().ForEachWithTag("EnemyBody", [this](sp::GameObject& o) { Enemies.emplace_back(&o); });
}

sp::fps::Hit Tank_Bullet::ShellHit(const sp::GameObject& target) {
  sp::fps::Hit hit;
  hit.amount = static_cast<float>(kDamage);
  // A tank or turret ignores other kinds of damage, so the hit must be a Blast to count.
  hit.kind = sp::fps::DamageKind::Blast;
  hit.inflictor = sp::Handle<sp::GameObject>(&gameObject());
  hit.point = target.transform().position();
  hit.direction = transform().forward();
  return hit;
}

void Tank_Bullet::OnCollisionEnter(const sp::Collision&) {
  if (check) return;
  const glm::vec3 at = transform().position();
  if (gameObject().name() != "Bomb") {
    // The loop runs over a copy, so it stays valid even if a hit leads to the member list being
    // changed.
    const std::vector<sp::Handle<sp::GameObject>> enemies = Enemies;
    for (const auto& h : enemies) {
      sp::GameObject* o = h.Get();
      // Distance is measured to the enemy's position, not to its collider, and exactly 8 units is
      // already out of reach.
      if (!o || glm::distance(o->transform().position(), at) >= kReach) continue;
      if (o->name() == "JS 122" || o->name() == "T-90") {
        auto* tank = o->GetComponent<TankController>();
        // A tank still driving to its stand-by point takes no damage from a shell.
        if (!tank || !tank->Standby_Check) continue;
        (void)tank->TakeHit(ShellHit(*o));
      } else if (o->name() == "Heli1") {
        if (auto* heli = o->GetComponent<Heli>()) (void)heli->TakeHit(ShellHit(*o));
      } else if (auto* soldier = o->GetComponent<Enemy_Controller>()) {
        soldier->BlownUp();
      }
    }
  }
  if (Explosion) {
    sp::GameObject& boom = scene().Instantiate(*Explosion, at, glm::quat(1, 0, 0, 0));
    scene().Destroy(boom, kEffectLifetime);
  }
  scene().Destroy(gameObject());
  check = true;
}

} // namespace enemies
