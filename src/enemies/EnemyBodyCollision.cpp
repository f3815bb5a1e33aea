/*
 * Links a soldier's body part to the player and to the soldier's controller, both looked up once
 * at start.
 */
#include "enemies/EnemyBodyCollision.hpp"

#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "enemies/Enemy_Controller.hpp"
#include "level/Roster.hpp"

namespace enemies {

void EnemyBodyCollision::Reflect(sp::TypeBuilder<EnemyBodyCollision>& t) {
  t.Field("Enemy", &EnemyBodyCollision::Enemy)
      .Field("Player", &EnemyBodyCollision::Player)
      .Field("EC", &EnemyBodyCollision::EC)
      .Field("Health", &EnemyBodyCollision::Health);
}

void EnemyBodyCollision::Start() {
  Player = level::Roster::Of(&level::Roster::Player);
  // Without an Enemy set by then, EC keeps its earlier value.
  if (Enemy) EC = Enemy->GetComponent<Enemy_Controller>();
}

} // namespace enemies
