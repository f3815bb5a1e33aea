#pragma once
// The screens laid over a level (controls, pause, game over, level complete, the first-play
// tutorial) and the persistent effects of the level's outcome: reward, unlock, lost armour.

#include <array>
#include <string>

#include "core/Component.hpp"
#include "core/Handle.hpp"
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
  static constexpr const char* kTypeName = "UI_Manager";
  static void Reflect(sp::TypeBuilder<UI_Manager>& t);

  // The shared instance: the first live copy.
  static inline sp::Handle<UI_Manager> Instance;

  sp::Handle<sp::GameObject> Player;            // found by name at start; carries the HUD
  sp::Handle<sp::GameObject> InGameGUI;         // the in-game controls
  sp::Handle<sp::GameObject> InGame_Gui;        // hidden while the tutorial is up
  sp::Handle<sp::GameObject> Tutorial_Image;
  sp::Handle<sp::GameObject> Pause_GUI;
  sp::Handle<sp::GameObject> GameOver_GUI;
  sp::Handle<sp::GameObject> GameCompete_GUI;
  sp::Handle<sp::GameObject> DarkScreen;        // carries an image; shown under the end screens
  sp::Handle<sp::ui::Text> Scores_Text;         // the coin reward of a won level
  sp::Handle<sp::ui::Text> CoinsEarned_Text;    // the gold reward of a won level
  sp::Handle<sp::ui::Text> MissionDescription;  // hidden by HideText
  std::string GameOver_Sound;                   // clip names, played on this object's source
  std::string GameComplete_Sound;
  std::array<int, kLevelCount> TotalCash{};
  std::array<int, kLevelCount> TotalGold{};

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  // Going to the background (the window loses focus or is minimised) pauses a level in play
  // when the player's setting says so; coming back leaves the pause screen up.
  void OnApplicationPause(bool paused) override;

  // The level is won; the arguments are ignored, the reward comes from the tables.
  void LevelFinsihed(int Score, int Coins);
  // The level is lost; the caller freezes time right after.
  void GameOver();

  void Pause_Btn();
  // The pause screen and time scale 0, without the pause button's ad.
  void ShowPause();
  // Whether the level is being played now: not paused, not over, no tutorial up.
  [[nodiscard]] bool InPlay() const;
  void Resume_Btn();
  void Home_Btn();
  void Restart_Btn();
  void Next_Btn();
  void Hide_Tutorial();
  void HideText();
  void Call_Video_Int();
  void Call_Ads_Int();
  void Call_Ads_Banner();
  void Call_Ads_HideBanner();

  // Delayed calls.
  void Stop_TimeScale();
  void GameOver_TimeScale();
  void GameCompete_TimeScale();

private:
  enum class Outcome { Playing, Won, Lost };

  // Switch the player's HUD and crosshair on or off.
  void SetHud(bool on, bool crosshairToo);
  void ShowDarkScreen();
  void PlaySound(const std::string& clip);
  void SendEvent(const char* category, const std::string& action);

  Outcome outcome_ = Outcome::Playing;
};

} // namespace level
