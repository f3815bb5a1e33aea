/*
 * Hands its own object to DeadBody_Player::Throw once at start, with Pos as the push centre.
 */
#include "player/PlayerBody.hpp"

#include "core/GameObject.hpp"
#include "core/Transform.hpp"
#include "player/DeadBody_Player.hpp"

namespace player {

void PlayerBody::Reflect(sp::TypeBuilder<PlayerBody>& t) { t.Field("Pos", &PlayerBody::Pos); }

void PlayerBody::Start() { DeadBody_Player::Throw(gameObject(), Pos, kStrength, kRadius); }

} // namespace player
