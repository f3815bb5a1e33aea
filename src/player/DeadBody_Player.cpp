/*
 * Pushes the object's rigidbody once at start; the static Throw takes everything as arguments, so
 * another body can use it with its own strength and radius.
 */
#include "player/DeadBody_Player.hpp"

#include "core/GameObject.hpp"
#include "core/Transform.hpp"
#include "physics/Rigidbody.hpp"

namespace player {

void DeadBody_Player::Reflect(sp::TypeBuilder<DeadBody_Player>& t) { t.Field("Pos", &DeadBody_Player::Pos); }

void DeadBody_Player::Throw(sp::GameObject& self, const sp::Handle<sp::GameObject>& centre, float strength,
                            float radius) {
  auto* body = self.GetComponent<sp::Rigidbody>();
  // Without a rigidbody or centre, no push happens.
  if (!body || !centre) return;
  body->AddExplosionForce(strength, centre->transform().position(), radius, 0.0f, sp::ForceMode::Force);
}

void DeadBody_Player::Start() { Throw(gameObject(), Pos, kStrength, kRadius); }

} // namespace player
