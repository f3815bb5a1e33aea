/*
 * Drives the level's screens, HUD and time scale, and records the result in stored progress.
 * GameOver and LevelFinsihed each accept only the first outcome through outcome_, hide the play
 * interface, and schedule a second step that shows the figures and the end screen and then stops
 * time. Pausing stops time as well, so the buttons that leave a pause or an end screen set the
 * scale back to 1. The player and waypoint handles come from Roster, and the payouts from
 * PlayTable.
 */
#include "level/UI_Manager.hpp"

#include "audio/AudioSource.hpp"
#include "core/DebugLog.hpp"
#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "fps/Crosshair.hpp"
#include "fps/FpsHud.hpp"
#include "level/LevelStats.hpp"
#include "level/Roster.hpp"
#include "native/AnalyticsChannel.hpp"
#include "progress/ProgressKeys.hpp"
#include "progress/SettingKeys.hpp"
#include "services/AdsManager.hpp"
#include "ui/Image.hpp"
#include "ui/Text.hpp"

namespace level {

namespace {
constexpr double kEndScreenDelay = 2.5; // seconds from the outcome to its screen
// Counted in scaled time by ShowPause, unlike the loss screen's delay, which runs in real time.
constexpr double kPauseFreezeDelay = 2.5;
void SetActive(const sp::Handle<sp::GameObject>& o, bool on) {
  if (o) o->SetActive(on);
}

bool AdsRemoved() { return progress::Read(progress::AddsFree) != 0; }

services::AdsManager* Ads() { return services::AdsManager::Instance(); }
} // namespace

// The operations named by a k constant are declared with the same constant that Invoke,
// InvokeRealtime and CancelInvoke take in this class, so the two cannot drift apart.
void UI_Manager::Reflect(sp::TypeBuilder<UI_Manager>& t) {
  t.Field("Player", &UI_Manager::Player)
      .Field("InGameGUI", &UI_Manager::InGameGUI)
      .Field("InGame_Gui", &UI_Manager::InGame_Gui)
      .Field("Tutorial_Image", &UI_Manager::Tutorial_Image)
      .Field("Pause_GUI", &UI_Manager::Pause_GUI)
      .Field("GameOver_GUI", &UI_Manager::GameOver_GUI)
      .Field("GameCompete_GUI", &UI_Manager::GameCompete_GUI)
      .Field("DarkScreen", &UI_Manager::DarkScreen)
      .Field("Scores_Text", &UI_Manager::Scores_Text)
      .Field("CoinsEarned_Text", &UI_Manager::CoinsEarned_Text)
      .Field("WinKills_Text", &UI_Manager::WinKills_Text)
      .Field("WinShots_Text", &UI_Manager::WinShots_Text)
      .Field("LossKills_Text", &UI_Manager::LossKills_Text)
      .Field("LossShots_Text", &UI_Manager::LossShots_Text)
      .Field("MissionDescription", &UI_Manager::MissionDescription)
      .Field("GameOver_Sound", &UI_Manager::GameOver_Sound)
      .Field("GameComplete_Sound", &UI_Manager::GameComplete_Sound)
      .Field("TotalCash", &UI_Manager::TotalCash)
      .Field("TotalGold", &UI_Manager::TotalGold)
      .Op("LevelFinsihed", &UI_Manager::LevelFinsihed)
      .Op("GameOver", &UI_Manager::GameOver)
      .Op(kPause_Btn, &UI_Manager::Pause_Btn)
      .Op(kResume_Btn, &UI_Manager::Resume_Btn)
      .Op(kHome_Btn, &UI_Manager::Home_Btn)
      .Op(kRestart_Btn, &UI_Manager::Restart_Btn)
      .Op(kNext_Btn, &UI_Manager::Next_Btn)
      .Op(kHide_Tutorial, &UI_Manager::Hide_Tutorial)
      .Op(kHideText, &UI_Manager::HideText)
      .Op("Call_Video_Int", &UI_Manager::Call_Video_Int)
      .Op("Call_Ads_Int", &UI_Manager::Call_Ads_Int)
      .Op("Call_Ads_Banner", &UI_Manager::Call_Ads_Banner)
      .Op("Call_Ads_HideBanner", &UI_Manager::Call_Ads_HideBanner)
      .Op(kStop_TimeScale, &UI_Manager::Stop_TimeScale)
      .Op(kGameOver_TimeScale, &UI_Manager::GameOver_TimeScale)
      .Op(kGameCompete_TimeScale, &UI_Manager::GameCompete_TimeScale)
      .Instance(&UI_Manager::Instance);
}

void UI_Manager::Awake() {
  if (!Instance) Instance = this;
}

void UI_Manager::OnDestroy() {
  if (Instance.Get() == this) Instance = nullptr;
}

void UI_Manager::Start() {
  Player = Roster::Of(&Roster::Player);
  for (int n = 0; n < kLevelCount; ++n) {
    TotalCash[n] = PlayTable()[n].coins;
    TotalGold[n] = PlayTable()[n].gold;
  }
  // Without this key the tutorial stays up and the play interface is hidden until Hide_Tutorial.
  // LevelFinsihed writes the key on a win, so closing the tutorial or losing does not set it here.
  if (progress::Has(progress::GamePlayedForFirstTime)) {
    SetActive(Tutorial_Image, false);
    return;
  }
  SetActive(InGame_Gui, false);
  SetHud(false, false);
}

// With crosshairToo false the crosshair keeps its present state. The waypoint is handled before
// the HUD lookup, so it follows the switch even when there is no player or no FpsHud.
void UI_Manager::SetHud(bool on, bool crosshairToo) {
  // A distance level's waypoint is part of the HUD: it goes and comes with it.
  if (sp::GameObject* waypoint = Roster::Of(&Roster::Waypoint).Get()) waypoint->SetActive(on);
  // The player's HUD is the framework's; the level needs nothing of the game's extension of it.
  auto* hud = Player ? Player->GetComponent<sp::fps::FpsHud>() : nullptr;
  if (!hud) return;
  hud->SetEnabled(on);
  if (crosshairToo && hud->crosshair) hud->crosshair->SetEnabled(on);
}

void UI_Manager::ShowDarkScreen() {
  if (!DarkScreen) return;
  // The colour is reset before the object is switched on, so a colour left from earlier use does
  // not show.
  if (auto* image = DarkScreen->GetComponent<sp::ui::Image>()) image->color = {0, 0, 0, 0};
  DarkScreen->SetActive(true);
}

void UI_Manager::PlaySound(const std::string& clip) {
  if (clip.empty()) return;
  if (auto* source = gameObject().GetComponent<sp::AudioSource>()) source->PlayOneShot(clip, 1.0f);
}

void UI_Manager::SendEvent(const char* category, const std::string& action) {
  if (auto* analytics = engine().System<sp::native::AnalyticsChannel>()) analytics->SendEvent(category, action, "");
}

void UI_Manager::Hide_Tutorial() {
  SetActive(Tutorial_Image, false);
  SetActive(InGame_Gui, true);
  // Leaves the crosshair alone, matching the SetHud(false, false) in Start that this call undoes.
  SetHud(true, false);
  if (auto* ads = Ads()) ads->LoadBottomBanner();
}

void UI_Manager::Pause_Btn() {
  // The game is already stopped and the pause screen up by the time a video is requested.
  ShowPause();
  if (!AdsRemoved())
    if (auto* ads = Ads()) ads->showRewardedVideo();
  ShowDarkScreen();
}

// Shared by the pause button and the switch to the background; the ad and the dark screen are left
// to the callers.
void UI_Manager::ShowPause() {
  SetActive(InGameGUI, false);
  SetHud(false, true);
  SetActive(Pause_GUI, true);
  engine().time().SetTimeScale(0);
  // Time has just stopped, so this scaled timer stays pending for as long as the pause lasts;
  // Resume_Btn has to cancel it.
  Invoke(kStop_TimeScale, kPauseFreezeDelay);
  SendEvent("Gameplay", "Paused at Level =" + std::to_string(progress::Read(progress::LevelNo)));
}

// Requires an undecided outcome, a visible play interface, no pause screen and running time.
// During the level manager's two-second wait outcome_ here is still Playing, so the level can
// still be paused then, and that wait continues after the resume.
bool UI_Manager::InPlay() const {
  return outcome_ == Outcome::Playing && InGameGUI && InGameGUI->activeInHierarchy() &&
         !(Pause_GUI && Pause_GUI->activeSelf()) && engine().time().timeScale() > 0;
}

void UI_Manager::OnApplicationPause(bool paused) {
  // Reacts only to going into the background, only on the shared copy and only when the setting is
  // exactly 1. Coming back does not resume the level; that is left to Resume_Btn.
  if (!paused || Instance.Get() != this || !InPlay() || progress::Read(progress::PauseOnFocusLoss) != 1) return;
  sp::Log("UI_Manager: the window went to the background; the level pauses");
  ShowPause();
  ShowDarkScreen();
}

void UI_Manager::Stop_TimeScale() { engine().time().SetTimeScale(0); }

void UI_Manager::Resume_Btn() {
  SetActive(DarkScreen, false);
  // Without this the timer left by ShowPause would start counting again and freeze the game 2.5
  // seconds after the resume.
  CancelInvoke(kStop_TimeScale);
  engine().time().SetTimeScale(1);
  SetActive(Pause_GUI, false);
  SetActive(InGameGUI, true);
  SetHud(true, true);
}

void UI_Manager::GameOver() {
  // A level ends once: a death after the win (or a second report) changes nothing.
  if (outcome_ != Outcome::Playing) {
    sp::Log("UI_Manager: the level has already ended; a loss is not reported again");
    return;
  }
  // Set before the other steps, so a later report of either outcome stops at the test above.
  outcome_ = Outcome::Lost;
  if (auto* ads = Ads()) ads->ShowInterstitals();
  SetHud(false, true);
  progress::Write(progress::Armour, 0);
  PlaySound(GameOver_Sound);
  ShowDarkScreen();
  SetActive(InGameGUI, false);
  // Real time: the level manager freezes the game as soon as this returns.
  InvokeRealtime(kGameOver_TimeScale, kEndScreenDelay);
  SendEvent("Gameplay", "GameOver at Level =" + std::to_string(progress::Read(progress::LevelNo)));
}

void UI_Manager::ShowStats(const sp::Handle<sp::ui::Text>& kills, const sp::Handle<sp::ui::Text>& shots) {
  LevelStats* stats = LevelStats::Instance.Get();
  if (!stats) return;
  // Frozen before the lines are built, so the figures stay as the screen shows them. Either text
  // may be missing and is then skipped.
  stats->Freeze();
  if (sp::ui::Text* t = kills.Get()) t->text = stats->KillsLine();
  if (sp::ui::Text* t = shots.Get()) t->text = stats->ShotsLine();
}

// Second step of a loss, reached by the real-time timer while the game stands still. The later
// waves are switched off behind the screen.
void UI_Manager::GameOver_TimeScale() {
  ShowStats(LossKills_Text, LossShots_Text);
  SetActive(GameOver_GUI, true);
  if (sp::GameObject* waves = Roster::Of(&Roster::Waves).Get()) waves->SetActive(false);
  engine().time().SetTimeScale(0);
}

// Score and Coins are not used: the payout comes from TotalCash and TotalGold, which Start must
// have filled.
void UI_Manager::LevelFinsihed(int Score, int Coins) {
  // One completion pays once and counts once toward the rating prompt.
  if (outcome_ != Outcome::Playing) {
    sp::Log("UI_Manager: the level has already ended; the win is not paid again");
    return;
  }
  outcome_ = Outcome::Won;
  if (auto* ads = Ads()) ads->ShowInterstitals();
  SetHud(false, true);
  if (!progress::Has(progress::GamePlayedForFirstTime)) progress::Write(progress::GamePlayedForFirstTime, 1);
  ShowDarkScreen();
  // Scaled time is enough here because CallGameFinished leaves the game running, whereas
  // CallGameOver stops it.
  Invoke(kGameCompete_TimeScale, kEndScreenDelay);
  const int n = CurrentLevel("UI_Manager");
  // The win is paid now, not when the screen opens, so leaving during the delay does not lose it.
  progress::Add(progress::TotalCoins, TotalCash[n]);
  progress::Add(progress::TotalGold, TotalGold[n]);
  // Despite the field names, Scores_Text shows the coins paid and CoinsEarned_Text the gold.
  if (Scores_Text) Scores_Text->text = std::to_string(TotalCash[n]);
  if (CoinsEarned_Text) CoinsEarned_Text->text = std::to_string(TotalGold[n]);
  const int unlocked = progress::Read(progress::UnlockedLevels);
  // Only a win on the newest unlocked level opens another: with 4 stored, winning index 4 writes
  // 5, while replaying index 2 changes nothing. Winning index 29 stores 30, and the first test
  // stops it there.
  if (unlocked < kLevelCount && unlocked == n) progress::Write(progress::UnlockedLevels, unlocked + 1);
  SetActive(InGameGUI, false);
  SendEvent("GamePlay", "Level Completed =" + std::to_string(n));
  // Wins are counted only while RateisOver is 0.
  if (progress::Read(progress::RateisOver) == 0) progress::Add(progress::GamePlayed, 1);
}

void UI_Manager::GameCompete_TimeScale() {
  ShowStats(WinKills_Text, WinShots_Text);
  SetActive(GameCompete_GUI, true);
  if (sp::GameObject* waves = Roster::Of(&Roster::Waves).Get()) waves->SetActive(false);
  PlaySound(GameComplete_Sound);
  engine().time().SetTimeScale(0);
}

void UI_Manager::Home_Btn() {
  // Pause and the end screens leave the time scale at 0, and it belongs to the engine, so it is
  // restored before the next scene loads.
  engine().time().SetTimeScale(1);
  engine().LoadScene(kMenuSceneIndex);
  if (!AdsRemoved())
    if (auto* ads = Ads()) ads->ShowInterstitals();
}

void UI_Manager::Restart_Btn() {
  engine().time().SetTimeScale(1);
  // LevelNo is left as it was, so the reloaded scene reads the same level index again.
  engine().LoadScene(kGameplaySceneIndex);
  Call_Ads_Int();
}

void UI_Manager::Next_Btn() {
  engine().time().SetTimeScale(1);
  // This stored flag is what sets Next apart from Home, since both load the menu scene. It is
  // written before the load is requested.
  progress::Write(progress::LevelSelect, 1);
  engine().LoadScene(kMenuSceneIndex);
  Call_Ads_Int();
}

void UI_Manager::HideText() {
  // Switches off the whole object that carries the text, not just the text component.
  if (MissionDescription) MissionDescription->gameObject().SetActive(false);
}

void UI_Manager::Call_Ads_Int() {
  if (!AdsRemoved())
    if (auto* ads = Ads()) ads->ShowInterstitals();
}

void UI_Manager::Call_Video_Int() {
  if (!AdsRemoved())
    if (auto* ads = Ads()) ads->showRewardedVideo();
}

void UI_Manager::Call_Ads_Banner() {
  if (!AdsRemoved())
    if (auto* ads = Ads()) ads->LoadBottomBanner();
}

void UI_Manager::Call_Ads_HideBanner() {}

} // namespace level
