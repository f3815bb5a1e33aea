#pragma once
// The menu scene's controller: the main menu and its settings, prompts, pop-ups and store
// links, the menu's start-up, and the mission and level selection. The shop reaches it
// through Instance for its screens, texts, back buttons, click sound and the chosen Level.

#include <array>
#include <string>

#include "core/Component.hpp"
#include "core/Handle.hpp"
#include "frontend/LevelTexts.hpp"
#include "level/LevelTables.hpp"

namespace sp {
class AudioSource;
class GameObject;
namespace ui {
class CanvasGroup;
class Image;
class Text;
} // namespace ui
} // namespace sp

namespace frontend {

class MainMenu final : public sp::ComponentOf<MainMenu> {
public:
  static constexpr const char* kTypeName = "MainMenu";
  static void Reflect(sp::TypeBuilder<MainMenu>& t);

  // Back buttons, one per screen: main menu, settings, level selection, shop, exit prompt,
  // the shop's pop-ups, the in-app pop-up.
  static constexpr int kBackButtons = 7;
  static constexpr int kBackMenu = 0, kBackSettings = 1, kBackLevelSelection = 2, kBackShop = 3, kBackExit = 4,
                       kBackShopPopUps = 5, kBackInApp = 6;
  // Missions after the first, which the scene shows locked until they open.
  static constexpr int kLockableMissions = 5;

  // The first menu to start in this scene load.
  static sp::Handle<MainMenu> Instance;

  // --- Screens and pop-ups ---
  sp::Handle<sp::GameObject> Menu;
  sp::Handle<sp::GameObject> LevelSelection;
  sp::Handle<sp::GameObject> GameMode;
  sp::Handle<sp::GameObject> Shop;
  sp::Handle<sp::GameObject> Setting;
  sp::Handle<sp::GameObject> Exit;
  sp::Handle<sp::GameObject> RateUs_PopUp;
  sp::Handle<sp::GameObject> InAPP_PopUP;
  sp::Handle<sp::GameObject> FirstTimePlay_Btn;
  std::array<sp::Handle<sp::GameObject>, kBackButtons> Back_Btns;
  // [0] shown while on, [1] while off.
  std::array<sp::Handle<sp::GameObject>, 2> Music_Btns;
  std::array<sp::Handle<sp::GameObject>, 2> Sound_Btns;
  sp::Handle<sp::ui::Text> Cash_Text;
  sp::Handle<sp::ui::Text> Gold_Text;
  sp::Handle<sp::ui::CanvasGroup> moregames;
  std::string MainMenuMusic;   // clip name
  std::string Btn_Click;       // clip name
  // Filled by the shop while the gameplay scene loads.
  sp::Handle<sp::ui::Image> LoadingBar;
  // Store pages (settings): this game's, then the three other games'.
  std::string GameStoreUrl;
  std::array<std::string, 3> OtherGameUrls;

  // --- Mission and level selection ---
  sp::Handle<sp::ui::Text> MissionTitle;
  sp::Handle<sp::ui::Text> Level_D_No;
  sp::Handle<sp::ui::Text> Level_Description;
  sp::Handle<sp::ui::Text> M_Description;
  std::array<sp::Handle<sp::GameObject>, level::kLevelCount> Level_Buttons;
  std::array<sp::Handle<sp::GameObject>, kLockableMissions> Locked_Level_Buttons;
  std::array<sp::Handle<sp::GameObject>, level::kLevelCount> LevelStars;
  // [0] covers the level selection's Play, [1] the grid's play control.
  std::array<sp::Handle<sp::GameObject>, 2> PlayOff_Btn;
  sp::Handle<sp::GameObject> L_Btn;
  sp::Handle<sp::GameObject> R_Btn;
  sp::Handle<sp::GameObject> LevelNo_Selection;
  sp::Handle<sp::GameObject> WeaponLock;
  std::array<std::string, level::kLevelCount> Descriptions = LevelDescriptions();
  int LevelNum = 0;            // first level index of the shown mission
  int Level = 0;               // the selected level index
  int L_NO = 0;                // "UnlockedLevels" when the screen was prepared
  int num = 1;                 // the stepper's level within the mission, 1..5
  int num2 = 0;                // steps taken into locked levels
  int Level_NumIncreased = 0;  // level index last reached by a step
  bool GM_Check = false;       // a mission has been chosen
  int i = 0;                   // bounds the grid's level buttons (30 after LockLevels)
  bool LS_Check = false;       // a grid level has been picked

  void Start() override;

  // --- Main menu and settings ---
  void Store_Btn();
  void Settings_Btn();
  void Setting_Back_Btn();
  // Switch music off / on.
  void Music_OnBtn();
  void Music_OffBtn();
  // Switch sound off / on.
  void Sound_OnBtn();
  void Sound_OffBtn();
  void Exit_Btn();
  // Leave the game.
  void Yes_Btn();
  void No_Btn();
  void RateUs_Btn();
  void R_Yes_Btn();
  void R_No_Btn();
  void IN_APP_Button();
  void IN_APP_EXIT();
  void MoreGames();
  void MoreGamesBack();
  void Link1_Btn();
  void Link2_Btn();
  void Link3_Btn();
  void FB_Btn();
  void Fb_Share_Btn();
  void Fb_Like_Btn();
  void Fb_Invite_Btn();

  // --- Helpers shared with the shop ---
  // The click, while "Sound" is 1.
  void Btn_Sound();
  void CloseAll_Back_Btns();
  // A rewarded video unless ads were removed.
  void Call_Video_Int();
  // Hide every back button, then show the one of screen k.
  void ShowBackButton(int k);

  // --- Mission and level selection ---
  void MissionSelection_Controller();
  void BackinLevelSelection();
  void MainMenu_play_Btn();
  void GameModeSelection_Btn(int mission);
  void Buttons_LR(const std::string& ButtonName);
  void LevelSelection_Play();
  void LevelSelection_Back();
  void GameMode_Play();
  void GameMode_Back();
  void Level_Btn(int level);
  void LockLevels();

private:
  // The menu object's audio source (music and one-shots).
  [[nodiscard]] sp::AudioSource* Source() const;
  void OpenAddress(const std::string& address);
  void SendScreenView(const std::string& screen);
  // Descriptions[index] with the index kept inside the table.
  [[nodiscard]] const std::string& DescriptionOf(int index) const;
};

// Show or hide an object that may be gone (a missing object is skipped).
void SetShown(const sp::Handle<sp::GameObject>& object, bool shown);
// Set a text that may be gone.
void SetText(const sp::Handle<sp::ui::Text>& text, std::string value);

} // namespace frontend
