/*
 * Keeps the current level's numbers and the kill earnings, and runs the slow-motion finish. Awake
 * fills the columns and Start copies one row out of them, so Awake has to come first. Kills add to
 * Score and Coins through EnemyKilled_Score, and the last LevelFinished pass hands both sums to
 * UI_Manager.
 */
#include "level/GameManager.hpp"

#include "core/Engine.hpp"
#include "core/Image.hpp"
#include "core/Time.hpp"
#include "level/UI_Manager.hpp"
#include "progress/ProgressKeys.hpp"

namespace level {

namespace {
constexpr double kFinishStep = 0.1;      // seconds of scaled time per slow-motion pass
constexpr float kFinishSlowdown = 0.05f; // time scale taken off per pass
constexpr float kFinishFloor = 0.4f;     // the finish reports once the scale is at or below this
// Both tables are indexed by enemy type and must stay equally long, because EnemyKilled_Score
// checks its range against kKillScore alone. Type 2, for instance, adds 225 score and 125 coins.
constexpr std::array<int, 5> kKillScore{150, 225, 375, 750, 1200};
constexpr std::array<int, 5> kKillCoins{50, 75, 125, 250, 400};
} // namespace

void GameManager::Reflect(sp::TypeBuilder<GameManager>& t) {
  ReflectColumns(t);
  t.Field("Level_No", &GameManager::Level_No)
      .Field("No_OfEnemies", &GameManager::No_OfEnemies)
      .Field("EnemyCount", &GameManager::EnemyCount)
      .Field("L_Time", &GameManager::L_Time)
      .Field("EnemyType1", &GameManager::EnemyType1)
      .Field("EnemyType2", &GameManager::EnemyType2)
      .Field("EnemyType3", &GameManager::EnemyType3)
      .Field("EnemyType4", &GameManager::EnemyType4)
      .Field("EnemyType5", &GameManager::EnemyType5)
      .Field("Score", &GameManager::Score)
      .Field("Coins", &GameManager::Coins)
      .Field("No_EnemyCall", &GameManager::No_EnemyCall)
      .Op("EnemyKilled_Score", &GameManager::EnemyKilled_Score)
      .Op("LevelFinished", &GameManager::LevelFinished)
      .Op("Call_Video_Int", &GameManager::Call_Video_Int)
      .Op("Call_Ads_Int", &GameManager::Call_Ads_Int)
      .Op("Call_Ads_Banner", &GameManager::Call_Ads_Banner)
      .Op("Call_Ads_HideBanner", &GameManager::Call_Ads_HideBanner)
      .Op("Proceed", &GameManager::Proceed)
      .Instance(&GameManager::Instance);
}

void GameManager::Awake() {
  // A second copy leaves the handle alone but still fills its own columns.
  if (!Instance) Instance = this;
  Fill(CatalogueTable());
}

void GameManager::Start() {
  progress::Write(progress::GameStatus, "Playing");
  Level_No = CurrentLevel("GameManager");
  No_OfEnemies = EnemyCount = TotalEnemies[Level_No];
  L_Time = LevelTime[Level_No];
  EnemyType1 = ET1[Level_No];
  EnemyType2 = ET2[Level_No];
  EnemyType3 = ET3[Level_No];
  EnemyType4 = ET4[Level_No];
  EnemyType5 = ET5[Level_No];
}

void GameManager::OnDestroy() {
  // Only the holder clears the handle, so destroying another copy does not drop the live one.
  if (Instance.Get() == this) Instance = nullptr;
}

void GameManager::EnemyKilled_Score(int TypeOfEnemy) {
  if (TypeOfEnemy < 0 || TypeOfEnemy >= static_cast<int>(kKillScore.size())) return;
  Score += kKillScore[static_cast<std::size_t>(TypeOfEnemy)];
  Coins += kKillCoins[static_cast<std::size_t>(TypeOfEnemy)];
}

// Each pass starts its successor and then ends. The wait counts scaled time, so passes stretch as
// the game slows: at scale 0.5 the 0.1 s takes 0.2 s of real time.
sp::Routine GameManager::LevelFinished() {
  co_await sp::Wait{kFinishStep};
  sp::Time& time = engine().time();
  // Single-precision steps, as the time scale is a float: twelve passes from 1 end at 0.39999986.
  time.SetTimeScale(time.timeScale() - kFinishSlowdown);
  if (time.timeScale() > kFinishFloor) {
    StartRoutine(LevelFinished());
    co_return;
  }
  // With no UI_Manager the finish ends unreported, and the time scale stays lowered either way.
  if (UI_Manager* ui = UI_Manager::Instance.Get()) ui->LevelFinsihed(Score, Coins);
}

void GameManager::Call_Video_Int() { (void)progress::Read(progress::AddsFree); }
void GameManager::Call_Ads_Int() { (void)progress::Read(progress::AddsFree); }
void GameManager::Call_Ads_Banner() { (void)progress::Read(progress::AddsFree); }
void GameManager::Call_Ads_HideBanner() {}
void GameManager::Proceed() {}

} // namespace level
