/*
 * Sets up a level from one row of the column tables, then measures the scene around the player
 * frame by frame. Awake must fill the columns before Start indexes them. Update rebuilds the enemy
 * list but carries CloseEnemy over, so each search starts from the last frame's result.
 */
#include "level/GameManager1.hpp"

#include <glm/geometric.hpp>

#include "core/GameObject.hpp"
#include "core/Reflection.hpp"
#include "core/Scene.hpp"
#include "core/Transform.hpp"
#include "level/Roster.hpp"

namespace level {

void GameManager1::Reflect(sp::TypeBuilder<GameManager1>& t) {
  ReflectColumns(t);
  t.Field("Level_No", &GameManager1::Level_No)
      .Field("Player", &GameManager1::Player)
      .Field("Distance_Target", &GameManager1::Distance_Target)
      .Field("Distance", &GameManager1::Distance)
      .Field("Enemies", &GameManager1::Enemies)
      .Field("CloseEnemy", &GameManager1::CloseEnemy)
      .Op("Call_LevelDesign", &GameManager1::Call_LevelDesign)
      .Op("Call_DistanceBasedLevel", &GameManager1::Call_DistanceBasedLevel)
      .Op("Call_SurvivalBasedLevel", &GameManager1::Call_SurvivalBasedLevel)
      .Op("Call_KillCountBasedLevel", &GameManager1::Call_KillCountBasedLevel)
      .Op("DistanceCovered", &GameManager1::DistanceCovered)
      .Op("Closest_Enemy", &GameManager1::Closest_Enemy);
}

void GameManager1::Awake() { Fill(ObjectiveTable()); }

void GameManager1::Start() {
  Level_No = CurrentLevel("GameManager1");
  const int n = Level_No;
  Call_LevelDesign(LevelTime[n], TotalEnemies[n], TargetDistance[n], ET1[n], ET2[n], ET3[n], ET4[n], ET5[n],
                   Levelmode[n], Reward[n]);
}

void GameManager1::Call_LevelDesign(int LT, int TE, int TD, int E1, int E2, int E3, int E4, int E5, std::string LM,
                                    int R) {
  // Any mode other than "D" leaves the target where the scene put it.
  if (LM == "D") Call_DistanceBasedLevel(TE, TD, E1, E2, E3, E4, E5, R);
}

void GameManager1::Call_DistanceBasedLevel(int, int Total_D, int, int, int, int, int, int) {
  if (!Distance_Target) return;
  // The move is relative: a target at x = 20 with Total_D = 300 ends at 320, and a second call
  // would take it to 620.
  Distance_Target->SetPosition(Distance_Target->position() + glm::vec3(static_cast<float>(Total_D), 0, 0));
}

void GameManager1::Call_SurvivalBasedLevel(int, int, int, int, int, int, int, int) {}
void GameManager1::Call_KillCountBasedLevel(int, int, int, int, int, int, int) {}
void GameManager1::DistanceCovered() {}

void GameManager1::Update() { Closest_Enemy(); }

void GameManager1::Closest_Enemy() {
  if (!Player) return;
  const glm::vec3 player = Player->transform().position();
  if (Distance_Target) Distance = glm::distance(player, Distance_Target->position());
  // A soldier that has died stops counting; the roster knows it (the level sits below them).
  const Roster* roster = Roster::Instance.Get();
  // Handles are gathered first, so the retagging below happens outside the walk over the tag.
  Enemies.clear();
  scene().ForEachWithTag("Enemy", [this](sp::GameObject& e) { Enemies.emplace_back(&e); });
  for (const auto& handle : Enemies) {
    sp::GameObject* e = handle.Get();
    if (!e) continue;
    const glm::vec3 at = e->transform().position();
    if (at.z == player.z) continue;
    // With nobody held, e is measured against itself; equal distances pass the <= below, so it
    // still gets the roster check.
    if (!CloseEnemy) CloseEnemy = e;
    if (glm::distance(player, at) <= glm::distance(player, CloseEnemy->transform().position())) {
      CloseEnemy = e;
      // Losing the tag keeps this soldier out of the next frame's list, and the cleared handle
      // lets the next candidate start the comparison afresh. Without a roster nobody is dropped.
      if (roster && roster->OutOfTheFight(*e)) {
        e->SetTag("Untagged");
        CloseEnemy = nullptr;
      }
    }
  }
}

} // namespace level
