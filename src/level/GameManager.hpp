#pragma once
// The level catalogue of the gameplay scene: the general table of every level, the current
// level's row, the soldiers' skins, kill scoring and the slow-motion finish.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/Component.hpp"
#include "core/Handle.hpp"
#include "level/LevelColumns.hpp"

namespace sp {
struct Image;
}

namespace level {

class GameManager final : public sp::ComponentOf<GameManager>, public LevelColumns {
public:
  // The name scenes and the console know it by.
  static constexpr const char* kTypeName = "GameManager";
  // The fields and operations the console reaches.
  static void Reflect(sp::TypeBuilder<GameManager>& t);
  // Asked for by a checkpoint the player reaches; the catalogue has no routine of that name, so
  // the request does nothing but log one line.
  static constexpr sp::Message<> kCall_Enemy{"Call_Enemy"};

  // The shared instance: the first live copy.
  static inline sp::Handle<GameManager> Instance;

  // The general catalogue, one entry per level, is in the LevelColumns.

  // The current level's row.
  int Level_No = 0;
  int No_OfEnemies = 0; // the row's enemy total
  int EnemyCount = 0;   // the same total, as a count
  int L_Time = 0;       // the row's time
  // The row's enemies of each type.
  int EnemyType1 = 0, EnemyType2 = 0, EnemyType3 = 0, EnemyType4 = 0, EnemyType5 = 0;
  // Kill score and kill coins of this level; never stored.
  int Score = 0;
  int Coins = 0; // kill coins, as Score
  // Set to 1 by a checkpoint; read by nobody.
  int No_EnemyCall = 0;

  // Soldier skins: at least two heads, one body per enemy type the scene's soldiers carry.
  std::vector<std::shared_ptr<sp::Image>> Head;
  std::vector<std::shared_ptr<sp::Image>> Body; // indexed by enemy type

  // Takes the shared instance and fills the columns from the catalogue.
  void Awake() override;
  // Marks the game as playing and copies the current level's row.
  void Start() override;
  // Gives up the shared instance.
  void OnDestroy() override;

  // Add the score and coins of a killed enemy of type 0..4; other types count nothing.
  void EnemyKilled_Score(int TypeOfEnemy);
  // One pass of the slow-motion finish: 0.1 s, time scale down by 0.05, again until 0.4.
  sp::Routine LevelFinished();
  // Button hooks without effect (the first three only look at whether ads were removed).
  void Call_Video_Int();
  void Call_Ads_Int();        // no effect
  void Call_Ads_Banner();     // no effect
  void Call_Ads_HideBanner(); // no effect
  void Proceed();             // no effect
};

} // namespace level
