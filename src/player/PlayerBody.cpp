#include "player/PlayerBody.hpp"

#include "core/GameObject.hpp"
#include "core/Transform.hpp"
#include "physics/Rigidbody.hpp"

namespace player {

void PlayerBody::Reflect(sp::TypeBuilder<PlayerBody>& t) { t.Field("Pos", &PlayerBody::Pos); }

void PlayerBody::Start() {
  auto* body = gameObject().GetComponent<sp::Rigidbody>();
  if (!body || !Pos) return;
  body->AddExplosionForce(kStrength, Pos->transform().position(), kRadius, 0.0f, sp::ForceMode::Force);
}

} // namespace player
