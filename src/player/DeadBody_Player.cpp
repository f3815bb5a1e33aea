#include "player/DeadBody_Player.hpp"

#include "core/GameObject.hpp"
#include "core/Transform.hpp"
#include "physics/Rigidbody.hpp"

namespace player {

void DeadBody_Player::Reflect(sp::TypeBuilder<DeadBody_Player>& t) { t.Field("Pos", &DeadBody_Player::Pos); }

void DeadBody_Player::Start() {
  auto* body = gameObject().GetComponent<sp::Rigidbody>();
  if (!body || !Pos) return;
  body->AddExplosionForce(kStrength, Pos->transform().position(), kRadius, 0.0f, sp::ForceMode::Force);
}

} // namespace player
