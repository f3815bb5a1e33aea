/*
 * Runs the menu's start-up and answers its button presses, mostly by switching screen objects on
 * and off and by writing progress keys. Reflect publishes the fields and handlers by name, Awake
 * subscribes to the two balances, and Start claims the shared instance, fills the texts and
 * applies the stored settings. A typical handler hides one screen, shows another, picks the back
 * button through ShowBackButton and ends with the click. The progress keys tie the parts together:
 * handlers write them and Start reads them at the next menu load. Handles and engine systems are
 * tested before use, so an absent one just skips its step.
 */
#include "frontend/MainMenu.hpp"

#include <algorithm>

#include "audio/AudioSource.hpp"
#include "core/DebugLog.hpp"
#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "native/AnalyticsChannel.hpp"
#include "native/DeviceServices.hpp"
#include "progress/ProgressKeys.hpp"
#include "services/AdsManager.hpp"
#include "ui/CanvasGroup.hpp"
#include "ui/Image.hpp"
#include "ui/Text.hpp"

namespace frontend {

sp::Handle<MainMenu> MainMenu::Instance;

void SetShown(const sp::Handle<sp::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

// The value is taken by copy and moved on, so temporaries such as the std::to_string results reach
// the text without a second copy.
void SetText(const sp::Handle<sp::ui::Text>& text, std::string value) {
  if (text) text->text = std::move(value);
}

void MainMenu::Reflect(sp::TypeBuilder<MainMenu>& t) {
  t.Instance(&Instance);
  t.Field("Menu", &MainMenu::Menu)
      .Field("LevelSelection", &MainMenu::LevelSelection)
      .Field("GameMode", &MainMenu::GameMode)
      .Field("Shop", &MainMenu::Shop)
      .Field("Setting", &MainMenu::Setting)
      .Field("Exit", &MainMenu::Exit)
      .Field("RateUs_PopUp", &MainMenu::RateUs_PopUp)
      .Field("InAPP_PopUP", &MainMenu::InAPP_PopUP)
      .Field("RemoveAdds_Btn", &MainMenu::RemoveAdds_Btn)
      .Field("FirstTimePlay_Btn", &MainMenu::FirstTimePlay_Btn)
      .Field("Back_Btns", &MainMenu::Back_Btns)
      .Field("Music_Btns", &MainMenu::Music_Btns)
      .Field("Sound_Btns", &MainMenu::Sound_Btns)
      .Field("Cash_Text", &MainMenu::Cash_Text)
      .Field("Gold_Text", &MainMenu::Gold_Text)
      .Field("moregames", &MainMenu::moregames)
      .Field("MainMenuMusic", &MainMenu::MainMenuMusic)
      .Field("Btn_Click", &MainMenu::Btn_Click)
      .Field("LoadingBar", &MainMenu::LoadingBar)
      .Field("GameStoreUrl", &MainMenu::GameStoreUrl)
      .Field("OtherGameUrls", &MainMenu::OtherGameUrls)
      .Field("MissionTitle", &MainMenu::MissionTitle)
      .Field("Level_D_No", &MainMenu::Level_D_No)
      .Field("Level_Description", &MainMenu::Level_Description)
      .Field("M_Description", &MainMenu::M_Description)
      .Field("Level_Buttons", &MainMenu::Level_Buttons)
      .Field("Locked_Level_Buttons", &MainMenu::Locked_Level_Buttons)
      .Field("LevelStars", &MainMenu::LevelStars)
      .Field("PlayOff_Btn", &MainMenu::PlayOff_Btn)
      .Field("L_Btn", &MainMenu::L_Btn)
      .Field("R_Btn", &MainMenu::R_Btn)
      .Field("LevelNo_Selection", &MainMenu::LevelNo_Selection)
      .Field("WeaponLock", &MainMenu::WeaponLock)
      .Field("Descriptions", &MainMenu::Descriptions)
      .Field("LevelNum", &MainMenu::LevelNum)
      .Field("Level", &MainMenu::Level)
      .Field("L_NO", &MainMenu::L_NO)
      .Field("num", &MainMenu::num)
      .Field("num2", &MainMenu::num2)
      .Field("Level_NumIncreased", &MainMenu::Level_NumIncreased)
      .Field("GM_Check", &MainMenu::GM_Check)
      .Field("i", &MainMenu::i)
      .Field("LS_Check", &MainMenu::LS_Check);
  // Handlers with a message constant are registered under it, so senders and this table share one
  // spelling. The five given as plain strings have no constant in the class.
  t.Op(kStore_Btn, &MainMenu::Store_Btn)
      .Op(kSettings_Btn, &MainMenu::Settings_Btn)
      .Op(kSetting_Back_Btn, &MainMenu::Setting_Back_Btn)
      .Op(kMusic_OnBtn, &MainMenu::Music_OnBtn)
      .Op(kMusic_OffBtn, &MainMenu::Music_OffBtn)
      .Op(kSound_OnBtn, &MainMenu::Sound_OnBtn)
      .Op(kSound_OffBtn, &MainMenu::Sound_OffBtn)
      .Op(kExit_Btn, &MainMenu::Exit_Btn)
      .Op(kYes_Btn, &MainMenu::Yes_Btn)
      .Op(kNo_Btn, &MainMenu::No_Btn)
      .Op(kRateUs_Btn, &MainMenu::RateUs_Btn)
      .Op(kR_Yes_Btn, &MainMenu::R_Yes_Btn)
      .Op(kR_No_Btn, &MainMenu::R_No_Btn)
      .Op(kIN_APP_Button, &MainMenu::IN_APP_Button)
      .Op(kIN_APP_EXIT, &MainMenu::IN_APP_EXIT)
      .Op(kMoreGames, &MainMenu::MoreGames)
      .Op(kMoreGamesBack, &MainMenu::MoreGamesBack)
      .Op(kLink1_Btn, &MainMenu::Link1_Btn)
      .Op(kLink2_Btn, &MainMenu::Link2_Btn)
      .Op(kLink3_Btn, &MainMenu::Link3_Btn)
      .Op(kFB_Btn, &MainMenu::FB_Btn)
      .Op(kFb_Share_Btn, &MainMenu::Fb_Share_Btn)
      .Op(kFb_Like_Btn, &MainMenu::Fb_Like_Btn)
      .Op(kFb_Invite_Btn, &MainMenu::Fb_Invite_Btn)
      .Op(kBtn_Sound, &MainMenu::Btn_Sound)
      .Op("CloseAll_Back_Btns", &MainMenu::CloseAll_Back_Btns)
      .Op("Call_Video_Int", &MainMenu::Call_Video_Int)
      .Op("ShowBackButton", &MainMenu::ShowBackButton)
      .Op("MissionSelection_Controller", &MainMenu::MissionSelection_Controller)
      .Op(kBackinLevelSelection, &MainMenu::BackinLevelSelection)
      .Op(kMainMenu_play_Btn, &MainMenu::MainMenu_play_Btn)
      .Op(kGameModeSelection_Btn, &MainMenu::GameModeSelection_Btn)
      .Op(kButtons_LR, &MainMenu::Buttons_LR)
      .Op(kLevelSelection_Play, &MainMenu::LevelSelection_Play)
      .Op(kLevelSelection_Back, &MainMenu::LevelSelection_Back)
      .Op(kGameMode_Play, &MainMenu::GameMode_Play)
      .Op(kGameMode_Back, &MainMenu::GameMode_Back)
      .Op(kLevel_Btn, &MainMenu::Level_Btn)
      .Op("LockLevels", &MainMenu::LockLevels);
}

void MainMenu::Awake() {
  // The callback captures this, so the connection is kept in a member rather than outliving the
  // menu. Start sets Instance, so a change arriving before that is ignored here and picked up when
  // Start reads the balance itself.
  coinsShown_ = progress::OnChange(progress::TotalCoins, [this](int coins) {
    if (Instance.Get() == this) SetText(Cash_Text, std::to_string(coins));
  });
  goldShown_ = progress::OnChange(progress::TotalGold, [this](int gold) {
    if (Instance.Get() == this) SetText(Gold_Text, std::to_string(gold));
  });
}

// The start-up steps run in this order; the return path comes last so it sees the
// selection already prepared for the mission display.
void MainMenu::Start() {
  // Claimed only while empty: a second menu leaves the first in place, and its own balance
  // callbacks then do nothing.
  if (!Instance) Instance = this;
  MoreGamesBack();
  if (auto* device = engine().System<sp::native::DeviceServices>()) device->SetKeepScreenOn(true);
  SetText(Cash_Text, std::to_string(progress::Read(progress::TotalCoins)));
  SetText(Gold_Text, std::to_string(progress::Read(progress::TotalGold)));
  SendScreenView("MainMenu");
  MissionSelection_Controller();
  // Only the off state needs work. For a non-zero value the buttons and the source stay as the
  // scene set them up.
  if (progress::Read(progress::Music) == 0) {
    if (auto* source = Source()) source->Stop();
    SetShown(Music_Btns[0], false);
    SetShown(Music_Btns[1], true);
  }
  if (progress::Read(progress::Sound) == 0) {
    SetShown(Sound_Btns[0], false);
    SetShown(Sound_Btns[1], true);
  }
  if (progress::Read(progress::AddsFree) == 1) SetShown(RemoveAdds_Btn, false);
  // The count must be exactly 2; at 1 or 3 nothing is shown. Resetting it to 0 lets the prompt
  // return when the count reaches 2 again, until R_Yes_Btn sets RateisOver.
  if (progress::Read(progress::RateisOver) != 1 && progress::Read(progress::GamePlayed) == 2) {
    SetShown(RateUs_PopUp, true);
    progress::Write(progress::GamePlayed, 0);
  }
  // Tests whether the key exists, not its value. The stock is set rather than added, so running
  // this again while the key is still absent gives the same 1 and 2, not 2 and 4.
  if (!progress::Has(progress::GamePlayedForFirstTime)) {
    progress::Write(progress::Missiles, 1);
    progress::Write(progress::Grenades, 2);
    SetShown(FirstTimePlay_Btn, true);
  }
  if (progress::Read(progress::LevelSelect) == 1) {
    SetShown(Menu, false);
    SetShown(LevelSelection, true);
    BackinLevelSelection();
    // The request is used up here, so the next menu load opens on the main menu.
    // GameModeSelection_Btn also shows the stepper's two arrows only while this key is 0.
    progress::Write(progress::LevelSelect, 0);
    SetShown(Back_Btns[kBackLevelSelection], true);
  }
}

// Looked up on each call and possibly null, so callers test the result.
sp::AudioSource* MainMenu::Source() const { return gameObject().GetComponent<sp::AudioSource>(); }

void MainMenu::OpenAddress(const std::string& address) {
  if (auto* device = engine().System<sp::native::DeviceServices>()) device->OpenUrl(address);
  else sp::LogWarning("menu: no device services to open {}", address);
}

void MainMenu::SendScreenView(const std::string& screen) {
  if (auto* analytics = engine().System<sp::native::AnalyticsChannel>()) analytics->SendScreenView(screen);
}

void MainMenu::Btn_Sound() {
  if (progress::Read(progress::Sound) != 1) return;
  if (auto* source = Source()) source->PlayOneShot(Btn_Click, 1.0f);
}

void MainMenu::CloseAll_Back_Btns() {
  for (const auto& b : Back_Btns) SetShown(b, false);
}

// An index outside 0..6 still hides every button and then shows none; -1 or 7 leaves the screen
// without a back button.
void MainMenu::ShowBackButton(int k) {
  CloseAll_Back_Btns();
  if (k >= 0 && k < kBackButtons) SetShown(Back_Btns[static_cast<std::size_t>(k)], true);
}

void MainMenu::Call_Video_Int() {
  if (progress::Read(progress::AddsFree) != 0) return;
  if (auto* ads = services::AdsManager::Instance()) ads->showRewardedVideo();
}

void MainMenu::Store_Btn() {
  SetShown(Menu, false);
  SetShown(Shop, true);
  Btn_Sound();
}

void MainMenu::Settings_Btn() {
  // The settings screen earns an interstitial even after ads were removed.
  if (auto* ads = services::AdsManager::Instance()) ads->ShowInterstitals();
  SetShown(Menu, false);
  SetShown(Setting, true);
  ShowBackButton(kBackSettings);
  Btn_Sound();
}

void MainMenu::Setting_Back_Btn() {
  SetShown(Setting, false);
  SetShown(Menu, true);
  ShowBackButton(kBackMenu);
  Btn_Sound();
}

// Named after the button pressed, not the result: the "on" button is visible while music plays,
// and pressing it turns music off. The sound pair works the same way.
void MainMenu::Music_OnBtn() {
  progress::Write(progress::Music, 0);
  SetShown(Music_Btns[0], false);
  SetShown(Music_Btns[1], true);
  // The click plays through this same source, so the stop comes before it.
  if (auto* source = Source()) source->Stop();
  Btn_Sound();
}

void MainMenu::Music_OffBtn() {
  progress::Write(progress::Music, 1);
  SetShown(Music_Btns[1], false);
  SetShown(Music_Btns[0], true);
  // Once through, not looped: the loop comes back with the next menu load.
  if (auto* source = Source()) source->PlayOneShot(MainMenuMusic, 1.0f);
  Btn_Sound();
}

// The key is written before the click, and Btn_Sound reads it afresh, so switching sound off is
// silent.
void MainMenu::Sound_OnBtn() {
  progress::Write(progress::Sound, 0);
  SetShown(Sound_Btns[0], false);
  SetShown(Sound_Btns[1], true);
  Btn_Sound();
}

// Here the same order makes the click audible, as the key is already 1 when Btn_Sound checks it.
void MainMenu::Sound_OffBtn() {
  progress::Write(progress::Sound, 1);
  SetShown(Sound_Btns[1], false);
  SetShown(Sound_Btns[0], true);
  Btn_Sound();
}

void MainMenu::Exit_Btn() {
  SetShown(Menu, false);
  SetShown(Exit, true);
  Call_Video_Int();
  ShowBackButton(kBackExit);
  Btn_Sound();
}

void MainMenu::Yes_Btn() {
  sp::Log("menu: the player chose to leave");
  engine().RequestQuit();
  Btn_Sound();
}

void MainMenu::No_Btn() {
  SetShown(Exit, false);
  SetShown(Menu, true);
  ShowBackButton(kBackMenu);
  Btn_Sound();
}

// Leaves RateisOver alone, so the start-up prompt can still appear after this button was used.
void MainMenu::RateUs_Btn() {
  OpenAddress(GameStoreUrl);
  Btn_Sound();
}

void MainMenu::R_Yes_Btn() {
  OpenAddress(GameStoreUrl);
  // Written whether or not the page could be opened, as OpenAddress reports no result.
  progress::Write(progress::RateisOver, 1);
  SetShown(RateUs_PopUp, false);
}

// RateisOver stays unset and Start has already zeroed the count, so this only postpones the
// question.
void MainMenu::R_No_Btn() { SetShown(RateUs_PopUp, false); }

void MainMenu::IN_APP_Button() {
  SetShown(InAPP_PopUP, true);
  // The pop-up lies over the current screen, so its back button is added directly; ShowBackButton
  // would hide the one belonging to the screen beneath.
  SetShown(Back_Btns[kBackInApp], true);
  Btn_Sound();
}

void MainMenu::IN_APP_EXIT() {
  SetShown(InAPP_PopUP, false);
  // Hides just this button, which leaves the underlying screen's back button as it was.
  SetShown(Back_Btns[kBackInApp], false);
  Btn_Sound();
}

namespace {
// The more-games panel is faded rather than switched off, so it is shown through its group.
void ShowGroup(const sp::Handle<sp::ui::CanvasGroup>& group, bool shown) {
  if (!group) return;
  group->alpha = shown ? 1.0f : 0.0f;
  // Alpha only affects how the panel looks. Both input flags follow it so that the invisible
  // panel, which stays active, does not take presses meant for the menu.
  group->interactable = shown;
  group->blocksRaycasts = shown;
}
} // namespace

void MainMenu::MoreGames() {
  ShowGroup(moregames, true);
  Btn_Sound();
}

// Start calls this too, so the panel begins hidden whatever state the scene saved it in.
void MainMenu::MoreGamesBack() {
  ShowGroup(moregames, false);
  Btn_Sound();
}

void MainMenu::Link1_Btn() {
  OpenAddress(OtherGameUrls[0]);
  Btn_Sound();
}

void MainMenu::Link2_Btn() {
  OpenAddress(OtherGameUrls[1]);
  Btn_Sound();
}

void MainMenu::Link3_Btn() {
  OpenAddress(OtherGameUrls[2]);
  Btn_Sound();
}

// With Sound at 0 a press on any of these four has no effect at all.
void MainMenu::FB_Btn() { Btn_Sound(); }
void MainMenu::Fb_Share_Btn() { Btn_Sound(); }
void MainMenu::Fb_Like_Btn() { Btn_Sound(); }
void MainMenu::Fb_Invite_Btn() { Btn_Sound(); }

} // namespace frontend
