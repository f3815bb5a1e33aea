/*
 * Does a bullet's whole work in Start: one ray, then either a miss that removes the object or a
 * hit handled in fixed order, from moving to the surface through push, effects and sound to damage
 * and the shooter's mark. The effects rely on the move, since Spawn copies templates at the
 * bullet's current pose. Deliver builds the record with ShotHit and passes it to DeliverFrom,
 * whose Delivery and head flag then choose the mark.
 */
#include "fps/HitscanBullet.hpp"

#include <glm/gtc/quaternion.hpp>

#include "audio/AudioSource.hpp"
#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "core/Message.hpp"
#include "core/Scene.hpp"
#include "core/Transform.hpp"
#include "fps/DamageHandler.hpp"
#include "fps/RayFilter.hpp"
#include "physics/Collider.hpp"
#include "physics/Rigidbody.hpp"

namespace sp::fps {

void HitscanBullet::Reflect(TypeBuilder<HitscanBullet>& t) {
  t.Field("damage", &HitscanBullet::damage)
      .Field("range", &HitscanBullet::range)
      .Field("damageMessage", &HitscanBullet::damageMessage)
      .Field("hitForce", &HitscanBullet::hitForce)
      .Field("layerMask", &HitscanBullet::layerMask)
      .Field("impactEffects", &HitscanBullet::impactEffects)
      .Field("sparkEffect", &HitscanBullet::sparkEffect)
      .Field("sparkChance", &HitscanBullet::sparkChance)
      .Field("impactSound", &HitscanBullet::impactSound)
      .Field("lifetime", &HitscanBullet::lifetime)
      .Field("ignoreRoot", &HitscanBullet::ignoreRoot)
      .Field("hitObject", &HitscanBullet::hitObject);
}

std::optional<RaycastHit> HitscanBullet::Cast() const {
  auto* world = engine().System<PhysicsWorld>();
  if (!world) return std::nullopt;
  return NearestHit(*world, transform().position(), transform().forward(), range, static_cast<std::uint32_t>(layerMask),
                    ignoreRoot.Get());
}

void HitscanBullet::Spawn(const Handle<GameObject>& effect) {
  if (GameObject* t = effect.Get()) scene().Instantiate(*t, transform().position(), transform().rotation());
}

float HitscanBullet::DamageFor(const RaycastHit&) { return damage; }

void HitscanBullet::ImpactEffects(const RaycastHit&) {
  for (const auto& e : impactEffects) Spawn(e);
  if (sparkEffect && engine().random("hits").Value() < sparkChance) Spawn(sparkEffect);
}

Hit HitscanBullet::ShotHit(const RaycastHit& hit, float amount) {
  Hit h;
  h.amount = amount;
  h.kind = DamageKind::Shot;
  h.attacker = ignoreRoot;
  h.inflictor = Handle<GameObject>(&gameObject());
  h.point = hit.point;
  h.direction = along_;
  h.collider = hit.collider;
  return h;
}

Delivery HitscanBullet::DeliverFrom(GameObject& target, const Hit& hit) {
  // Remembered here because a Delivery has no field for heads. ShotHit leaves the record's head
  // false, so the flag rises only when other code set it.
  if (hit.head) headHit_ = true;
  return DeliverHitAs(target, hit, damageMessage);
}

Delivery HitscanBullet::Deliver(const RaycastHit& hit, float amount) {
  GameObject* target = hit.gameObject.Get();
  return target ? DeliverFrom(*target, ShotHit(hit, amount)) : Delivery{};
}

void HitscanBullet::Start() {
  const auto hit = Cast();
  if (!hit) {
    OnMiss();
    scene().Destroy(gameObject());
    return;
  }
  hitObject = hit->gameObject;
  const glm::vec3 along = transform().forward();
  // Saved before LookAt turns the bullet to the normal; from then on forward no longer gives the
  // ray's direction, which the push and ShotHit still need.
  along_ = along;
  transform().SetPosition(hit->point);
  // A near-zero normal gives no direction to face, so the bullet keeps its rotation.
  if (glm::length(hit->normal) > 1e-4f) transform().LookAt(hit->point + hit->normal);
  if (Rigidbody* body = hit->rigidbody.Get(); body && !body->isKinematic && hitForce != 0.0f)
    body->AddForceAtPosition(along * hitForce, hit->point, ForceMode::Impulse);
  ImpactEffects(*hit);
  if (!impactSound.empty())
    if (auto* source = gameObject().GetComponent<AudioSource>()) source->PlayOneShot(impactSound, 1.0f);
  const float amount = DamageFor(*hit);
  // Whether the target can be hurt is read before delivery: a killing hit may remove it.
  GameObject* target = hit->gameObject.Get();
  const bool hurtable = target && target->GetComponentInParent<DamageHandler>() != nullptr;
  const Delivery done = Deliver(*hit, amount);
  // A DamageHandler above the target earns a mark even when nothing was counted as taken, as with
  // a custom damageMessage, which returns an empty Delivery.
  if (GameObject* shooter = ignoreRoot.Get(); shooter && (hurtable || done.taken > 0)) {
    // A kill outranks a head, so a fatal head hit shows as Kill.
    const HitMark mark = done.killed ? HitMark::Kill : headHit_ ? HitMark::Head : HitMark::Hit;
    Send(*shooter, kHitScored, static_cast<int>(mark));
  }
  scene().Destroy(gameObject(), lifetime);
}

} // namespace sp::fps
