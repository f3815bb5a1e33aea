#pragma once
// The objective of the level from its own table: distance levels get their target moved out
// along +x; every frame it tracks the distance to the target and the enemy nearest the player.

#include <array>
#include <string>
#include <vector>

#include "core/Component.hpp"
#include "core/Handle.hpp"
#include "level/LevelColumns.hpp"

namespace sp {
class GameObject;
class Transform;
} // namespace sp

namespace level {

class GameManager1 final : public sp::ComponentOf<GameManager1>, public LevelColumns {
public:
  // The name scenes and the console know it by.
  static constexpr const char* kTypeName = "GameManager1";
  // The fields and operations the console reaches.
  static void Reflect(sp::TypeBuilder<GameManager1>& t);

  // The objective catalogue, one entry per level, is in the LevelColumns.
  int Level_No = 0;
  sp::Handle<sp::GameObject> Player;               // set by the scene; distances are measured from it
  sp::Handle<sp::Transform> Distance_Target;       // the goal of a distance level
  float Distance = 0;                              // from the player to the goal, this frame
  std::vector<sp::Handle<sp::GameObject>> Enemies; // the objects tagged "Enemy", this frame
  sp::Handle<sp::GameObject> CloseEnemy;           // the nearest soldier still fighting

  // Fills the columns from the objective table.
  void Awake() override;
  // Sets up the current level by its mode.
  void Start() override;
  // Tracks the distance and the nearest enemy.
  void Update() override;

  // Dispatch on the mode letter of the current row.
  void Call_LevelDesign(int LT, int TE, int TD, int E1, int E2, int E3, int E4, int E5, std::string LM, int R);
  // A distance level: move the target out by the row's distance.
  void Call_DistanceBasedLevel(int Total_E, int Total_D, int E_1, int E_2, int E_3, int E_4, int E_5, int L_R);
  // Survival and kill-count levels get no set-up.
  void Call_SurvivalBasedLevel(int Level_T, int Total_E, int E_1, int E_2, int E_3, int E_4, int E_5, int L_R);
  // A kill-count level: no set-up either.
  void Call_KillCountBasedLevel(int Total_E, int E_1, int E_2, int E_3, int E_4, int E_5, int L_R);
  // A hook without effect.
  void DistanceCovered();
  // The per-frame tracking of distance and nearest enemy.
  void Closest_Enemy();
};

} // namespace level
