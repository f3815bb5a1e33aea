#pragma once
// The screens laid over a level (controls, pause, game over, level complete, the first-play
// tutorial) and the persistent effects of the level's outcome: reward, unlock, lost armour.

#include <array>
#include <string>

#include "core/Component.hpp"
#include "core/Handle.hpp"
#include "core/MessageName.hpp"
#include "level/LevelTables.hpp"

namespace sp {
class GameObject;
namespace ui {
class Text;
}
} // namespace sp

namespace level {

class UI_Manager final : public sp::ComponentOf<UI_Manager> {
public:
  // The name scenes and the console know it by.
  static constexpr const char* kTypeName = "UI_Manager";
  // The fields and operations the console reaches.
  static void Reflect(sp::TypeBuilder<UI_Manager>& t);
  static constexpr sp::Message<> kPause_Btn{"Pause_Btn"};
  static constexpr sp::Message<> kHideText{"HideText"};
  static constexpr sp::Message<> kResume_Btn{"Resume_Btn"};
  static constexpr sp::Message<> kHome_Btn{"Home_Btn"};
  static constexpr sp::Message<> kRestart_Btn{"Restart_Btn"};
  static constexpr sp::Message<> kNext_Btn{"Next_Btn"};
  static constexpr sp::Message<> kHide_Tutorial{"Hide_Tutorial"};
  // Operations it calls on itself later, by their declared names.
  static constexpr sp::Message<> kStop_TimeScale{"Stop_TimeScale"};
  static constexpr sp::Message<> kGameOver_TimeScale{"GameOver_TimeScale"};
  static constexpr sp::Message<> kGameCompete_TimeScale{"GameCompete_TimeScale"};

  // The shared instance: the first live copy.
  static inline sp::Handle<UI_Manager> Instance;

  sp::Handle<sp::GameObject> Player;          // found by name at start; carries the HUD
  sp::Handle<sp::GameObject> InGameGUI;       // the in-game controls
  sp::Handle<sp::GameObject> InGame_Gui;      // hidden while the tutorial is up
  sp::Handle<sp::GameObject> Tutorial_Image;  // shown on the first game until dismissed
  sp::Handle<sp::GameObject> Pause_GUI;       // the pause screen
  sp::Handle<sp::GameObject> GameOver_GUI;    // the loss screen
  sp::Handle<sp::GameObject> GameCompete_GUI; // the win screen
  sp::Handle<sp::GameObject> DarkScreen;      // carries an image; shown under the end screens
  sp::Handle<sp::ui::Text> Scores_Text;       // the coin reward of a won level
  sp::Handle<sp::ui::Text> CoinsEarned_Text;  // the gold reward of a won level
  // The level's figures on the end screens: kills, time and head shots; shots, hits and accuracy.
  sp::Handle<sp::ui::Text> WinKills_Text, WinShots_Text, LossKills_Text, LossShots_Text;
  sp::Handle<sp::ui::Text> MissionDescription; // hidden by HideText
  std::string GameOver_Sound;                  // clip names, played on this object's source
  std::string GameComplete_Sound;              // played with the win screen
  std::array<int, kLevelCount> TotalCash{};    // coins paid per level on a win
  std::array<int, kLevelCount> TotalGold{};    // gold paid per level on a win

  // Takes the shared instance.
  void Awake() override;
  // Reads the rewards; on a first game shows the tutorial with the controls hidden.
  void Start() override;
  // Gives up the shared instance.
  void OnDestroy() override;
  // Going to the background (the window loses focus or is minimised) pauses a level in play
  // when the player's setting says so; coming back leaves the pause screen up.
  void OnApplicationPause(bool paused) override;

  // The level is won; the arguments are ignored, the reward comes from the tables.
  void LevelFinsihed(int Score, int Coins);
  // The level is lost; the caller freezes time right after.
  void GameOver();

  // Stop time, show the pause screen, and a video unless ads were removed.
  void Pause_Btn();
  // The pause screen and time scale 0, without the pause button's ad.
  void ShowPause();
  // Whether the level is being played now: not paused, not over, no tutorial up.
  [[nodiscard]] bool InPlay() const;
  // Back to the level at normal speed.
  void Resume_Btn();
  // To the menu, with an interstitial unless ads were removed.
  void Home_Btn();
  // This level again, with an interstitial unless ads were removed.
  void Restart_Btn();
  // To the menu's level selection, with an interstitial unless ads were removed.
  void Next_Btn();
  // Dismiss the tutorial: the controls and the HUD come back, the banner loads.
  void Hide_Tutorial();
  // Hide the mission description.
  void HideText();
  void Call_Video_Int();      // a rewarded video unless ads were removed
  void Call_Ads_Int();        // an interstitial unless ads were removed
  void Call_Ads_Banner();     // the bottom banner unless ads were removed
  void Call_Ads_HideBanner(); // no effect

  // Delayed calls.
  void Stop_TimeScale();        // holds a paused game still
  void GameOver_TimeScale();    // the loss screen, enemies hidden, time stopped
  void GameCompete_TimeScale(); // the win screen and its sound, enemies hidden, time stopped

private:
  // Fill an end screen's figures from the level's statistics, which stop counting.
  void ShowStats(const sp::Handle<sp::ui::Text>& kills, const sp::Handle<sp::ui::Text>& shots);
  enum class Outcome { Playing, Won, Lost };

  // Switch the player's HUD and crosshair on or off.
  void SetHud(bool on, bool crosshairToo);
  void ShowDarkScreen();
  void PlaySound(const std::string& clip);
  void SendEvent(const char* category, const std::string& action);

  Outcome outcome_ = Outcome::Playing;
};

} // namespace level
