/*
 * Carries a projectile from throw to blast. Start stamps the time that Age counts from, then
 * Update watches the fuse and lifetime while OnCollisionEnter judges contacts. Both paths end in
 * Explode, where exploded_ lets the blast happen once before the object is destroyed.
 */
#include "fps/ThrownProjectile.hpp"

#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "core/Transform.hpp"
#include "fps/Hit.hpp"
#include "fps/RayFilter.hpp"
#include "physics/Collision.hpp"

namespace sp::fps {

void ThrownProjectile::Reflect(TypeBuilder<ThrownProjectile>& t) {
  t.Field("fuseTime", &ThrownProjectile::fuseTime)
      .Field("explodeOnContact", &ThrownProjectile::explodeOnContact)
      .Field("armTime", &ThrownProjectile::armTime)
      .Field("maxLifetime", &ThrownProjectile::maxLifetime)
      .Field("explosionTemplate", &ThrownProjectile::explosionTemplate)
      .Field("ignoreRoot", &ThrownProjectile::ignoreRoot)
      .Field("exploded", &ThrownProjectile::exploded_)
      .Op(kExplode, &ThrownProjectile::Explode);
}

double ThrownProjectile::Age() const { return engine().time().time() - startTime_; }

void ThrownProjectile::Start() {
  startTime_ = engine().time().time();
  OnThrown();
}

void ThrownProjectile::Update() {
  if (exploded_) return;
  const double age = Age() + 1e-9;
  if ((fuseTime > 0.0f && age >= fuseTime) || (maxLifetime > 0.0f && age >= maxLifetime)) Explode();
}

void ThrownProjectile::OnCollisionEnter(const Collision& collision) {
  // Before Start, startTime_ is still 0, so Age would answer the whole clock and could pass the
  // arming time; HasStarted keeps such early contacts out.
  if (!explodeOnContact || exploded_ || !HasStarted() || Age() + 1e-9 < armTime) return;
  const GameObject* other = collision.gameObject.Get();
  if (const GameObject* shooter = ignoreRoot.Get(); other && shooter && IsUnder(*other, *shooter)) return;
  Explode();
}

void ThrownProjectile::Explode() {
  if (exploded_) return;
  // Set before the hook runs, so an OnExploded that calls Explode again returns at once.
  exploded_ = true;
  GameObject* blast = nullptr;
  if (GameObject* t = explosionTemplate.Get())
    blast = &scene().Instantiate(*t, transform().position(), glm::quat(1, 0, 0, 0));
  // The hook gets null when no template is set.
  OnExploded(blast);
  scene().Destroy(gameObject());
}

} // namespace sp::fps
