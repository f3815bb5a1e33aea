/*
 * Looks up the player once at start and enlists itself as a submarine if there is a roster; it
 * does nothing per frame.
 */
#include "enemies/Sub_Controller.hpp"

#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "level/Roster.hpp"

namespace enemies {

void Sub_Controller::Reflect(sp::TypeBuilder<Sub_Controller>& t) { t.Field("Player", &Sub_Controller::Player); }

void Sub_Controller::Start() {
  Player = level::Roster::Of(&level::Roster::Player);
  if (level::Roster* roster = level::Roster::Instance.Get()) roster->Enlist(level::EnemyKind::Submarine, *this);
}

} // namespace enemies
