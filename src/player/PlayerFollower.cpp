/*
 * Copies the player's x on each update and overwrites height and depth with constants. The player
 * is looked up once, in Start; while that handle is empty the object stays where it is.
 */
#include "player/PlayerFollower.hpp"

#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "core/Transform.hpp"
#include "level/Roster.hpp"

namespace player {

void PlayerFollower::Reflect(sp::TypeBuilder<PlayerFollower>& t) { t.Field("Player", &PlayerFollower::Player); }

void PlayerFollower::Start() { Player = level::Roster::Of(&level::Roster::Player); }

void PlayerFollower::Update() {
  if (!Player) return;
  transform().SetPosition({Player->transform().position().x, kHeight, kDepth});
}

} // namespace player
