/*
 * Sets off a one-time blast. Start may trigger Explode and times the object's removal; Explode
 * gathers the colliders in the sphere, then takes them through exclusion, shake, cover, push and
 * damage in that order. Falloff scales both shake and damage, while DeliverDamage picks the
 * receiver for a record from SplashHit. Two sets kept for the length of the blast stop bodies and
 * receivers with several colliders from being served twice.
 */
#include "fps/RadiusExplosion.hpp"

#include <algorithm>
#include <glm/geometric.hpp>
#include <unordered_set>

#include "audio/AudioSource.hpp"
#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "core/Transform.hpp"
#include "fps/DamageHandler.hpp"
#include "fps/FirstPersonLook.hpp"
#include "fps/RayFilter.hpp"
#include "physics/Collider.hpp"
#include "physics/PhysicsWorld.hpp"
#include "physics/Rigidbody.hpp"

namespace sp::fps {

void RadiusExplosion::Reflect(TypeBuilder<RadiusExplosion>& t) {
  t.Field("radius", &RadiusExplosion::radius)
      .Field("damage", &RadiusExplosion::damage)
      .Field("force", &RadiusExplosion::force)
      .Field("upwardsModifier", &RadiusExplosion::upwardsModifier)
      .Field("cameraShake", &RadiusExplosion::cameraShake)
      .Field("damageMessage", &RadiusExplosion::damageMessage)
      .Field("layerMask", &RadiusExplosion::layerMask)
      .Field("requireDamageable", &RadiusExplosion::requireDamageable)
      .Field("blockedByCover", &RadiusExplosion::blockedByCover)
      .Field("explodeOnStart", &RadiusExplosion::explodeOnStart)
      .Field("lifetime", &RadiusExplosion::lifetime)
      .Field("effects", &RadiusExplosion::effects)
      .Field("explosionSound", &RadiusExplosion::explosionSound)
      .Field("pitchMin", &RadiusExplosion::pitchMin)
      .Field("pitchMax", &RadiusExplosion::pitchMax)
      .Field("targetsHit", &RadiusExplosion::targetsHit)
      .Field("instigator", &RadiusExplosion::instigator)
      .Op(kExplode, &RadiusExplosion::Explode);
}

void RadiusExplosion::Start() {
  if (explodeOnStart) Explode();
  if (lifetime > 0.0f) scene().Destroy(gameObject(), lifetime);
}

float RadiusExplosion::Falloff(float distance) const {
  // Guards the division below. With radius 5, a distance of 2 gives 1 - 2/5 = 0.6, so damage 100
  // becomes 60.
  if (radius <= 0.0f) return 0.0f;
  return std::clamp(1.0f - distance / radius, 0.0f, 1.0f);
}

Hit RadiusExplosion::SplashHit(const GameObject& target, float amount) const {
  Hit h;
  h.amount = amount;
  h.kind = DamageKind::Splash;
  h.attacker = instigator;
  h.inflictor = Handle<GameObject>(&gameObject());
  h.point = target.transform().position();
  const glm::vec3 away = h.point - transform().position();
  // At the centre itself there is no direction to normalize, so the record keeps zero, meaning
  // unknown.
  if (glm::length(away) > 1e-4f) h.direction = glm::normalize(away);
  return h;
}

void RadiusExplosion::DeliverDamage(GameObject& target, float amount) {
  const Hit hit = SplashHit(target, amount);
  // A handler on the target or above it takes the hit directly and ends the matter; the climb
  // through the parents happens only without one.
  if (auto* handler = target.GetComponentInParent<DamageHandler>()) (void)handler->TakeHit(hit);
  else if (!requireDamageable) (void)DeliverHitAs(target, hit, damageMessage);
}

void RadiusExplosion::Explode() {
  if (exploded_) return;
  // Set before any work, so an Explode that comes back during the blast, say from a receiver it
  // hurt, returns at once.
  exploded_ = true;
  targetsHit = 0;
  const glm::vec3 centre = transform().position();
  for (const auto& e : effects)
    if (GameObject* t = e.Get()) scene().Instantiate(*t, centre, transform().rotation());

  auto* world = engine().System<PhysicsWorld>();
  if (world && radius > 0.0f) {
    // Hold handles, not the frame-only pointers: a receiver's death may remove colliders.
    std::vector<Handle<Collider>> found;
    for (Collider* c : world->OverlapSphere(centre, radius, static_cast<std::uint32_t>(layerMask), false))
      found.emplace_back(c);
    std::unordered_set<const void*> pushed, hurt;
    for (auto& h : found) {
      Collider* c = h.Get();
      if (!c || IsUnder(c->gameObject(), gameObject()) || Excludes(*c)) continue;
      GameObject& target = c->gameObject();
      const glm::vec3 at = target.transform().TransformPoint(c->center);
      const float distance = glm::length(at - centre);
      // Comes before the cover test, so a character behind cover is still shaken.
      if (cameraShake > 0.0f)
        if (auto* look = target.GetComponentInParent<FirstPersonLook>())
          look->AddShake(cameraShake * Falloff(distance));
      // Skipping tiny distances avoids dividing by zero. An obstacle under the target's own root
      // does not count as cover.
      if (blockedByCover && distance > 1e-3f) {
        auto block = world->Raycast(centre, (at - centre) / distance, distance, static_cast<std::uint32_t>(layerMask));
        if (block && block->gameObject.Get() &&
            !IsUnder(*block->gameObject.Get(), target.transform().root().gameObject()))
          continue;
      }
      // The insert stands last in the condition, so a body is recorded only when it is really
      // pushed.
      if (Rigidbody* body = c->attachedRigidbody();
          body && !body->isKinematic && force != 0.0f && pushed.insert(body).second)
        body->AddExplosionForce(force, centre, radius, upwardsModifier, ForceMode::Impulse);
      const float amount = damage * Falloff(distance);
      // The sphere can touch a collider whose centre lies outside it: at 6 with radius 5 the share
      // clamps to 0. Leaving before the insert below lets another collider of the same receiver
      // still count.
      if (amount <= 0.0f) continue;
      // One share per receiver, however many of its colliders the sphere touches.
      const void* receiver = target.GetComponentInParent<DamageHandler>();
      if (!receiver) receiver = &target;
      if (!hurt.insert(receiver).second) continue;
      ++targetsHit;
      DeliverDamage(target, amount);
    }
  }
  if (!explosionSound.empty())
    if (auto* source = gameObject().GetComponent<AudioSource>()) {
      // At time scale 0.5 the default range 0.9 to 1.1 becomes 0.45 to 0.55.
      source->pitch = engine().random("explosions").Range(pitchMin, pitchMax) * engine().time().timeScale();
      source->PlayOneShot(explosionSound, 1.0f);
    }
}

} // namespace sp::fps
