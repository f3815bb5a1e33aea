/*
 * Moves a shot by its transform each frame and ends it at the first contact or when the removal
 * set in Start comes due. Damage reaches only the player, and only from a bullet tagged
 * EnemyBullet, which Enemy_Controller sets after creating it. The bearing message goes out before
 * the hit.
 */
#include "enemies/Bullet.hpp"

#include <cmath>
#include <glm/trigonometric.hpp>

#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "core/Message.hpp"
#include "core/Scene.hpp"
#include "core/Transform.hpp"
#include "fps/Hit.hpp"
#include "level/Roster.hpp"
#include "physics/Collision.hpp"

namespace enemies {

void Bullet::Reflect(sp::TypeBuilder<Bullet>& t) { t.Field("BulletDamage", &Bullet::BulletDamage); }

// 240 units at 20 per second gives 12 seconds.
void Bullet::Start() { scene().Destroy(gameObject(), kLifetime); }

void Bullet::Update() { transform().Translate(transform().forward() * (kSpeed * engine().time().deltaTime())); }

void Bullet::OnCollisionEnter(const sp::Collision& collision) {
  if (spent_) return;
  spent_ = true;
  sp::GameObject* other = collision.gameObject.Get();
  if (other && gameObject().tag() == "EnemyBullet" && other == level::Roster::Of(&level::Roster::Player).Get()) {
    // Where the shot came from (the compass bearing it travelled along, degrees), for the
    // player's hurt indicator; no receiver is needed.
    const glm::vec3 travel = transform().forward();
    // Travel along +Z gives 0 degrees, along +X 90, along -X -90.
    sp::SendUpwards(*other, kShotFrom, glm::degrees(std::atan2(travel.x, travel.z)));
    sp::fps::Hit hit;
    hit.amount = BulletDamage;
    hit.kind = sp::fps::DamageKind::Shot;
    hit.inflictor = sp::Handle<sp::GameObject>(&gameObject());
    hit.point = transform().position();
    hit.direction = travel;
    hit.collider = collision.collider;
    (void)sp::fps::DeliverHit(*other, hit);
  }
  scene().Destroy(gameObject());
}

} // namespace enemies
