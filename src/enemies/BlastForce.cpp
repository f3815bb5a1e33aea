/*
 * Delivers an explosion in two passes over one overlap query. Start launches the Blast routine,
 * which waits a frame, shakes the player's view, then sends a hit to each collider still alive
 * while gathering the distinct bodies behind them. The bodies are thrown only after the last hit.
 */
#include "enemies/BlastForce.hpp"

#include <algorithm>
#include <glm/geometric.hpp>
#include <vector>

#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "core/Transform.hpp"
#include "fps/FirstPersonLook.hpp"
#include "fps/Hit.hpp"
#include "level/Roster.hpp"
#include "physics/Collider.hpp"
#include "physics/PhysicsWorld.hpp"
#include "physics/Rigidbody.hpp"

namespace enemies {

void BlastForce::Reflect(sp::TypeBuilder<BlastForce>& t) {
  t.Field("Power", &BlastForce::Power).Op("Blast", &BlastForce::Blast);
}

void BlastForce::Start() { StartRoutine(Blast()); }

sp::Routine BlastForce::Blast() {
  co_await sp::NextFrame{};
  auto* physics = engine().System<sp::PhysicsWorld>();
  if (!physics) co_return;
  const glm::vec3 at = transform().position();
  // The player feels a blast within its reach: the view shakes, more the nearer it is.
  if (sp::GameObject* player = level::Roster::Of(&level::Roster::Player).Get())
    if (auto* look = player->GetComponent<sp::fps::FirstPersonLook>()) {
      const float d = glm::distance(player->transform().position(), at);
      // Falls off linearly: 11.25 units away, half of kReach, gives 2 of the 4 degrees.
      if (d < kReach) look->AddShake(kShake * (1.0f - d / kReach));
    }
  // Handles, not the query's pointers: a receiver of the blast may switch colliders off.
  std::vector<sp::Handle<sp::Collider>> colliders;
  for (sp::Collider* c : physics->OverlapSphere(at, kReach)) colliders.emplace_back(c);
  std::vector<sp::Handle<sp::Rigidbody>> bodies;
  for (const auto& h : colliders) {
    sp::Collider* c = h.Get();
    if (!c) continue;
    // A body with several colliders is listed once, so it gets one impulse though each collider
    // takes its own hit.
    if (sp::Rigidbody* body = c->attachedRigidbody();
        body && std::none_of(bodies.begin(), bodies.end(), [body](const auto& b) { return b.Get() == body; }))
      bodies.emplace_back(body);
    sp::fps::Hit hit;
    hit.amount = static_cast<float>(kDamage);
    hit.kind = sp::fps::DamageKind::Blast;
    hit.inflictor = sp::Handle<sp::GameObject>(&gameObject());
    hit.point = c->gameObject().transform().position();
    // At the centre there is no direction to normalise, so the hit keeps its default one.
    if (const glm::vec3 away = hit.point - at; glm::length(away) > 1e-4f) hit.direction = glm::normalize(away);
    hit.collider = h;
    (void)sp::fps::DeliverHit(c->gameObject(), hit);
  }
  // A hit may have removed a body, so each handle is resolved again.
  for (const auto& h : bodies)
    if (sp::Rigidbody* body = h.Get())
      body->AddExplosionForce(Power * 1.5f, at, kReach, kUpwards, sp::ForceMode::Impulse);
}

} // namespace enemies
