/*
 * Runs the explosion as a routine in two passes: the first sends damage to each collider caught
 * and gathers their bodies, the second pushes the bodies. Everything is held by handle in between,
 * because damage may remove objects.
 */
#include "enemies/BlastForce.hpp"

#include <algorithm>
#include <vector>

#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "core/Transform.hpp"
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
  // Handles, not the query's pointers: a receiver of "Dg" may switch colliders off.
  std::vector<sp::Handle<sp::Collider>> colliders;
  for (sp::Collider* c : physics->OverlapSphere(at, kReach)) colliders.emplace_back(c);
  std::vector<sp::Handle<sp::Rigidbody>> bodies;
  for (const auto& h : colliders) {
    sp::Collider* c = h.Get();
    if (!c) continue;
    // The body is noted before the message goes out, and only once. A body with three colliders
    // gets 150 points of damage but a single push.
    if (sp::Rigidbody* body = c->attachedRigidbody();
        body && std::none_of(bodies.begin(), bodies.end(), [body](const auto& b) { return b.Get() == body; }))
      bodies.emplace_back(body);
    c->gameObject().SendMessageUpwards("Dg", sp::Value(kDamage));
  }
  // A body destroyed by the damage is skipped here. The default Power of 100 gives an impulse of
  // 150.
  for (const auto& h : bodies)
    if (sp::Rigidbody* body = h.Get())
      body->AddExplosionForce(Power * 1.5f, at, kReach, kUpwards, sp::ForceMode::Impulse);
}

} // namespace enemies
