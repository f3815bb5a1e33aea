/*
 * Turns kills and the player's death into one level outcome and hands it to UI_Manager. Start
 * subscribes Level_Complete to the roster's Killed signal and copies the kill targets and wave
 * counts from PlayTable. Level_Complete and GameOver share outcome_: whichever decides first sets
 * it and schedules its delayed report, and the other then schedules nothing. Wave release stands
 * apart from this, as Call_Next_Wave only moves i forward and is not called from within the class.
 */
#include "level/Game_Manager.hpp"

#include "audio/AudioSource.hpp"
#include "core/DebugLog.hpp"
#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "core/Transform.hpp"
#include "level/Roster.hpp"
#include "level/UI_Manager.hpp"
#include "progress/ProgressKeys.hpp"
#include "services/AdsManager.hpp"

namespace level {

namespace {
constexpr double kReportDelay = 2.0; // seconds of scaled time from the deciding event to its report

bool AdsRemoved() { return progress::Read(progress::AddsFree) != 0; }

// The range test runs on the signed index, before the cast, because a negative value would become
// a huge size_t. The pointer refers into the vector and lasts only until the vector is resized.
template <class T>
T* At(std::vector<T>& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size()) ? &list[static_cast<std::size_t>(index)] : nullptr;
}
} // namespace

void Game_Manager::Reflect(sp::TypeBuilder<Game_Manager>& t) {
  t.Field("EnemyKilled", &Game_Manager::EnemyKilled)
      .Field("i", &Game_Manager::i)
      .Field("TotalEnemies", &Game_Manager::TotalEnemies)
      .Field("TotalWaves", &Game_Manager::TotalWaves)
      .Field("Player", &Game_Manager::Player)
      .Field("Player_Controller", &Game_Manager::Player_Controller)
      .Field("Spawn_Points", &Game_Manager::Spawn_Points)
      .Field("Start_Enemies", &Game_Manager::Start_Enemies)
      .Field("EnemiesWaves", &Game_Manager::EnemiesWaves)
      .Op("Level_Complete", &Game_Manager::Level_Complete)
      .Op("Call_Next_Wave", &Game_Manager::Call_Next_Wave)
      .Op("GameOver", &Game_Manager::GameOver)
      .Op(kCallGameFinished, &Game_Manager::CallGameFinished)
      .Op(kCallGameOver, &Game_Manager::CallGameOver)
      .Op("Call_Video_Int", &Game_Manager::Call_Video_Int)
      .Op("Call_Ads_Int", &Game_Manager::Call_Ads_Int)
      .Op("Call_Ads_Banner", &Game_Manager::Call_Ads_Banner)
      .Op("Call_Ads_HideBanner", &Game_Manager::Call_Ads_HideBanner)
      .Op("SetTrigersObjects", &Game_Manager::SetTrigersObjects)
      .Instance(&Game_Manager::Instance);
}

void Game_Manager::Awake() {
  if (!Instance) Instance = this;
}

// Only the copy that holds Instance clears it, so destroying a duplicate leaves the shared one in
// place.
void Game_Manager::OnDestroy() {
  if (Instance.Get() == this) Instance = nullptr;
}

void Game_Manager::Start() {
  // Tried again because the copy that held Instance during Awake may have been destroyed since.
  if (!Instance) Instance = this;
  if (!Player) Player = Roster::Of(&Roster::Player);
  if (Roster* roster = Roster::Instance.Get())
    kills_ = roster->Killed.Connect([this](const Kill&) { Level_Complete(); });
  const int n = CurrentLevel("Game_Manager");
  // Level index 3 reads slot 13; with indices 0..29 the slots used are 10..39, which is why the
  // scene arrays have 40 entries.
  const int slot = n + kSceneArrayOffset;
  if (auto* spawn = At(Spawn_Points, slot); spawn && *spawn && Player)
    Player->transform().SetPosition((*spawn)->transform().position());
  else sp::LogWarning("Game_Manager: level {} has no start point; the player stays where the scene put it", n);
  if (auto* first = At(Start_Enemies, slot); first && *first) (*first)->SetActive(true);
  // The targets are 0 until this loop has run, and a target of 0 would let the first kill win the
  // level. Values set earlier in these fields are overwritten.
  for (int k = 0; k < kLevelCount; ++k) {
    TotalEnemies[k] = PlayTable()[k].killTarget;
    TotalWaves[k] = PlayTable()[k].waves;
  }
  i = 0;
  if (progress::Read(progress::Music) == 0)
    if (auto* music = gameObject().GetComponent<sp::AudioSource>()) music->Stop();
}

// Runs once per kill, not once per level; the win is only the case where the count reaches the
// target.
void Game_Manager::Level_Complete() {
  ++EnemyKilled;
  const int n = CurrentLevel("Game_Manager");
  // The first deciding event wins: once the target is reached (or the player is dead) no
  // further outcome is scheduled, so one completion pays once.
  if (EnemyKilled >= TotalEnemies[n] && !Decided()) {
    outcome_ = Outcome::Won;
    // Counted in scaled time, so a pause holds the report back. UI_Manager adds its own 2.5
    // seconds, which puts the win screen about 4.5 seconds after the deciding kill.
    Invoke(kCallGameFinished, kReportDelay);
  }
  if (sp::GameObject* clock = Roster::Of(&Roster::Clock).Get()) scene().Destroy(*clock);
}

void Game_Manager::CallGameFinished() {
  // LevelFinsihed ignores both arguments and pays from its own per-level tables.
  if (UI_Manager* ui = UI_Manager::Instance.Get()) ui->LevelFinsihed(1, 1);
}

void Game_Manager::Call_Next_Wave() {
  const int n = CurrentLevel("Game_Manager");
  // The group woken in Start is wave 0. With 3 waves, two calls take i to 1 and then 2; a third
  // finds 2 + 1 >= 3 and returns.
  if (i + 1 >= TotalWaves[n]) return;
  // Advanced before the lookup, so a missing group still uses up its wave number, and entry 0 of
  // EnemiesForWave is not read here.
  ++i;
  EnemiesSpawner* waves = At(EnemiesWaves, n + kSceneArrayOffset);
  sp::Handle<sp::GameObject>* wave = waves ? At(waves->EnemiesForWave, i) : nullptr;
  if (wave && *wave) (*wave)->SetActive(true);
  else sp::LogWarning("Game_Manager: level {} has no group for wave {}", n, i);
}

void Game_Manager::GameOver() {
  // Comes before the outcome test, so the controller goes off even when the level is already won.
  if (Player_Controller) Player_Controller->SetActive(false);
  if (Decided()) return;
  outcome_ = Outcome::Lost;
  Invoke(kCallGameOver, kReportDelay);
}

void Game_Manager::CallGameOver() {
  if (UI_Manager* ui = UI_Manager::Instance.Get()) ui->GameOver();
  engine().time().SetTimeScale(0);
}

void Game_Manager::Call_Video_Int() {
  if (!AdsRemoved())
    if (auto* ads = services::AdsManager::Instance()) ads->showRewardedVideo();
}

void Game_Manager::Call_Ads_Int() {
  if (!AdsRemoved())
    if (auto* ads = services::AdsManager::Instance()) ads->ShowInterstitals();
}

void Game_Manager::Call_Ads_Banner() {
  if (!AdsRemoved())
    if (auto* ads = services::AdsManager::Instance()) ads->showRewardedVideo();
}

void Game_Manager::Call_Ads_HideBanner() {}
void Game_Manager::SetTrigersObjects() {}

} // namespace level
