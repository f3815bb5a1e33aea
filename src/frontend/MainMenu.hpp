#pragma once
// The menu scene's controller: the main menu and its settings, prompts, pop-ups and store
// links, the menu's start-up, and the mission and level selection. The shop reaches it
// through Instance for its screens, texts, back buttons, click sound and the chosen Level.

#include <array>
#include <string>

#include "core/Component.hpp"
#include "core/Handle.hpp"
#include "core/MessageName.hpp"
#include "core/Signal.hpp"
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
  // The name scenes and the console know it by.
  static constexpr const char* kTypeName = "MainMenu";
  // The screens, texts, selection state and every button handler, for the console.
  static void Reflect(sp::TypeBuilder<MainMenu>& t);
  static constexpr sp::Message<> kMainMenu_play_Btn{"MainMenu_play_Btn"};
  static constexpr sp::Message<> kStore_Btn{"Store_Btn"};
  static constexpr sp::Message<> kSettings_Btn{"Settings_Btn"};
  static constexpr sp::Message<> kRateUs_Btn{"RateUs_Btn"};
  static constexpr sp::Message<> kMoreGames{"MoreGames"};
  static constexpr sp::Message<> kBtn_Sound{"Btn_Sound"};
  static constexpr sp::Message<> kIN_APP_Button{"IN_APP_Button"};
  static constexpr sp::Message<> kExit_Btn{"Exit_Btn"};
  static constexpr sp::Message<> kLink1_Btn{"Link1_Btn"};
  static constexpr sp::Message<> kLink2_Btn{"Link2_Btn"};
  static constexpr sp::Message<> kLink3_Btn{"Link3_Btn"};
  static constexpr sp::Message<> kFB_Btn{"FB_Btn"};
  static constexpr sp::Message<> kFb_Share_Btn{"Fb_Share_Btn"};
  static constexpr sp::Message<> kFb_Like_Btn{"Fb_Like_Btn"};
  static constexpr sp::Message<> kFb_Invite_Btn{"Fb_Invite_Btn"};
  static constexpr sp::Message<> kMusic_OnBtn{"Music_OnBtn"};
  static constexpr sp::Message<> kMusic_OffBtn{"Music_OffBtn"};
  static constexpr sp::Message<> kSound_OnBtn{"Sound_OnBtn"};
  static constexpr sp::Message<> kSound_OffBtn{"Sound_OffBtn"};
  static constexpr sp::Message<> kSetting_Back_Btn{"Setting_Back_Btn"};
  static constexpr sp::Message<> kYes_Btn{"Yes_Btn"};
  static constexpr sp::Message<> kNo_Btn{"No_Btn"};
  static constexpr sp::Message<> kMoreGamesBack{"MoreGamesBack"};
  static constexpr sp::Message<> kIN_APP_EXIT{"IN_APP_EXIT"};
  static constexpr sp::Message<> kR_Yes_Btn{"R_Yes_Btn"};
  static constexpr sp::Message<> kR_No_Btn{"R_No_Btn"};
  static constexpr sp::Message<> kBackinLevelSelection{"BackinLevelSelection"};
  static constexpr sp::Message<> kGameMode_Play{"GameMode_Play"};
  static constexpr sp::Message<> kGameMode_Back{"GameMode_Back"};
  static constexpr sp::Message<> kLevelSelection_Play{"LevelSelection_Play"};
  static constexpr sp::Message<> kLevelSelection_Back{"LevelSelection_Back"};
  static constexpr sp::Message<int> kGameModeSelection_Btn{"GameModeSelection_Btn"};
  static constexpr sp::Message<int> kLevel_Btn{"Level_Btn"};
  static constexpr sp::Message<std::string> kButtons_LR{"Buttons_LR"};

  // Back buttons, one per screen: main menu, settings, level selection, shop, exit prompt,
  // the shop's pop-ups, the in-app pop-up.
  static constexpr int kBackButtons = 7;
  // Their places in Back_Btns, in that order.
  static constexpr int kBackMenu = 0, kBackSettings = 1, kBackLevelSelection = 2, kBackShop = 3, kBackExit = 4,
                       kBackShopPopUps = 5, kBackInApp = 6;
  // Missions after the first, which the scene shows locked until they open.
  static constexpr int kLockableMissions = 5;

  // The first menu to start in this scene load.
  static sp::Handle<MainMenu> Instance;

  // --- Screens and pop-ups ---
  sp::Handle<sp::GameObject> Menu;                                // the main menu screen
  sp::Handle<sp::GameObject> LevelSelection;                      // the mission and level selection screen
  sp::Handle<sp::GameObject> GameMode;                            // the older mission screen in front of the level grid
  sp::Handle<sp::GameObject> Shop;                                // the shop screen
  sp::Handle<sp::GameObject> Setting;                             // the settings screen
  sp::Handle<sp::GameObject> Exit;                                // the leave-the-game prompt
  sp::Handle<sp::GameObject> RateUs_PopUp;                        // asks for a rating after the second game played
  sp::Handle<sp::GameObject> InAPP_PopUP;                         // the coin and gold packs
  sp::Handle<sp::GameObject> RemoveAdds_Btn;                      // the main menu's remove-ads button
  sp::Handle<sp::GameObject> FirstTimePlay_Btn;                   // the first-run hint, shown on a fresh install
  std::array<sp::Handle<sp::GameObject>, kBackButtons> Back_Btns; // by the kBack* indices
  // [0] shown while on, [1] while off.
  std::array<sp::Handle<sp::GameObject>, 2> Music_Btns;
  std::array<sp::Handle<sp::GameObject>, 2> Sound_Btns; // as Music_Btns, for the sound effects
  sp::Handle<sp::ui::Text> Cash_Text;                   // the coin balance
  sp::Handle<sp::ui::Text> Gold_Text;                   // the gold balance
  sp::Handle<sp::ui::CanvasGroup> moregames;            // the other-games panel, faded in and out
  std::string MainMenuMusic;                            // clip name
  std::string Btn_Click;                                // clip name
  // Filled by the shop while the gameplay scene loads.
  sp::Handle<sp::ui::Image> LoadingBar;
  // Store pages (settings): this game's, then the three other games'.
  std::string GameStoreUrl;
  std::array<std::string, 3> OtherGameUrls; // one per Link button

  // --- Mission and level selection ---
  sp::Handle<sp::ui::Text> MissionTitle;                                    // the shown mission's title
  sp::Handle<sp::ui::Text> Level_D_No;                                      // the stepper's level number, "01".."05"
  sp::Handle<sp::ui::Text> Level_Description;                               // the stepper's level description
  sp::Handle<sp::ui::Text> M_Description;                                   // the grid's level description
  std::array<sp::Handle<sp::GameObject>, level::kLevelCount> Level_Buttons; // the grid, one per level
  std::array<sp::Handle<sp::GameObject>, kLockableMissions> Locked_Level_Buttons; // lock covers of missions 2..6
  std::array<sp::Handle<sp::GameObject>, level::kLevelCount> LevelStars;          // the grid's star rows
  // [0] covers the level selection's Play, [1] the grid's play control.
  std::array<sp::Handle<sp::GameObject>, 2> PlayOff_Btn;
  sp::Handle<sp::GameObject> L_Btn;             // the stepper's back button
  sp::Handle<sp::GameObject> R_Btn;             // the stepper's forward button
  sp::Handle<sp::GameObject> LevelNo_Selection; // the stepper, shown once a mission is chosen
  sp::Handle<sp::GameObject> WeaponLock;        // the locked-weapon note, hidden with a mission choice
  std::array<std::string, level::kLevelCount> Descriptions = LevelDescriptions(); // one per level
  int LevelNum = 0;           // first level index of the shown mission
  int Level = 0;              // the selected level index
  int L_NO = 0;               // "UnlockedLevels" when the screen was prepared
  int num = 1;                // the stepper's level within the mission, 1..5
  int num2 = 0;               // steps taken into locked levels
  int Level_NumIncreased = 0; // level index last reached by a step
  bool GM_Check = false;      // a mission has been chosen
  int i = 0;                  // bounds the grid's level buttons (30 after LockLevels)
  bool LS_Check = false;      // a grid level has been picked

  // Follows the coin and gold balances: a grant or reward shows at once.
  void Awake() override;
  // Balances, settings buttons, first-run stock and prompts; back into the selection when asked.
  void Start() override;

  // --- Main menu and settings ---
  // Main menu to the shop.
  void Store_Btn();
  // Main menu to settings, with an interstitial.
  void Settings_Btn();
  // Settings back to the main menu.
  void Setting_Back_Btn();
  // Switch music off / on.
  void Music_OnBtn();
  void Music_OffBtn(); // music on again (played once through)
  // Switch sound off / on.
  void Sound_OnBtn();
  void Sound_OffBtn(); // sound on again
  // Ask whether to leave, with a video unless ads were removed.
  void Exit_Btn();
  // Leave the game.
  void Yes_Btn();
  // Stay: the prompt closes.
  void No_Btn();
  // Open this game's store page.
  void RateUs_Btn();
  // Rate now: the store page, and the prompt never comes back.
  void R_Yes_Btn();
  // Not now: the prompt closes.
  void R_No_Btn();
  // Open the coin and gold packs.
  void IN_APP_Button();
  // Close them.
  void IN_APP_EXIT();
  // Show the other-games panel.
  void MoreGames();
  // Hide it.
  void MoreGamesBack();
  // Open the first other game's store page.
  void Link1_Btn();
  void Link2_Btn(); // the second's
  void Link3_Btn(); // the third's
  // The social buttons: only the click, no network yet.
  void FB_Btn();
  void Fb_Share_Btn();  // the click only
  void Fb_Like_Btn();   // the click only
  void Fb_Invite_Btn(); // the click only

  // --- Helpers shared with the shop ---
  // The click, while "Sound" is 1.
  void Btn_Sound();
  // Hide every back button.
  void CloseAll_Back_Btns();
  // A rewarded video unless ads were removed.
  void Call_Video_Int();
  // Hide every back button, then show the one of screen k.
  void ShowBackButton(int k);

  // --- Mission and level selection ---
  // Open the missions "UnlockedLevels" allows and select its level on the stepper.
  void MissionSelection_Controller();
  // Prepare the selection screen afresh from saved progress.
  void BackinLevelSelection();
  // Main menu to the mission and level selection.
  void MainMenu_play_Btn();
  // Choose mission 1..6: its title, its first level, the stepper at 01.
  void GameModeSelection_Btn(int mission);
  // Step "Left" or "Right" within the mission; levels past the unlocked ones show locked.
  void Buttons_LR(const std::string& ButtonName);
  // The selected level on to the shop.
  void LevelSelection_Play();
  // The selection back to the main menu.
  void LevelSelection_Back();
  // From the chosen mission to the locked level grid.
  void GameMode_Play();
  // The mission screen back to the main menu.
  void GameMode_Back();
  // Pick a grid level (0..29) and show its description.
  void Level_Btn(int level);
  // Lock every grid button and hide its stars.
  void LockLevels();

private:
  // The balance texts follow the keys while these live (the shared instance's texts only).
  sp::Connection coinsShown_, goldShown_;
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
