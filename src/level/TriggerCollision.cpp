/*
 * Switches on EnemyArea when the player's object enters the volume, using the player handle that
 * Start takes from the roster.
 */
#include "level/TriggerCollision.hpp"

#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "level/Roster.hpp"
#include "physics/Collider.hpp"

namespace level {

void TriggerCollision::Reflect(sp::TypeBuilder<TriggerCollision>& t) {
  t.Field("Player", &TriggerCollision::Player)
      .Field("EnemyArea", &TriggerCollision::EnemyArea)
      .Field("NextTrigger", &TriggerCollision::NextTrigger)
      .Field("Measure_Distance", &TriggerCollision::Measure_Distance);
}

void TriggerCollision::Start() { Player = Roster::Of(&Roster::Player); }

void TriggerCollision::OnTriggerEnter(sp::Collider& other) {
  // Compares with the player's root object itself, so a collider on one of its children does not
  // count.
  if (!Player || &other.gameObject() != Player.Get()) return;
  if (EnemyArea) EnemyArea->SetActive(true);
  Measure_Distance = true;
}

} // namespace level
