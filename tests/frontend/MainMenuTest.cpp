// The main menu's start-up and its settings, prompts and links, through the real menu scene.

#include <SDL.h>

#include <fstream>

#include "ads/AdMediation.hpp"
#include "frontend/MenuFixture.hpp"
#include "frontend/StoreLinks.hpp"
#include "input/InputSystem.hpp"
#include "native/DeviceServices.hpp"

namespace {

using fetest::MenuTest;
using fetest::Script;
using sptest::QuotedCount;

// Sets stored preferences, starts the menu scene and presses its buttons through console commands,
// then checks texts, active objects, saved values and what the device, ad and input systems
// recorded. SetPref comes before StartMenu wherever start-up behaviour is tested, because the menu
// acts on those values as it starts. An ad put up by Settings or Exit is dismissed before the
// screen beneath it is used. The last test needs no scene and loads link files directly.
TEST_F(MenuTest, AFreshInstallShowsTheOpeningBalancesWithoutWritingThemAndGrantsTheFirstKit) {
  StartMenu();
  // The 500 and 2 are on screen while their keys do not exist, so they are defaults used in
  // reading. The missiles and grenades, in contrast, are really stored.
  Run({
      {"text /Canvas/Balances/Cash_Text", "ok \"500\""},
      {"text /Canvas/Balances/Gold_Text", "ok \"2\""},
      {"pref.has TotalCoins", "ok false"},
      {"pref.has TotalGold", "ok false"},
      {"pref.get Missiles", Int(1)},
      {"pref.get Grenades", Int(2)},
      {"active /Canvas/Menu/FirstTimePlay", "ok true"},
      {"active /Canvas/RateUs_PopUp", "ok false"},
      {"active /Canvas/Menu", "ok true"},
      {"active /Canvas/LevelSelection", "ok false"},
      {"pref.has LevelSelect", "ok false"},
      {"get /Canvas/MoreGamesPanel:CanvasGroup.alpha", "ok 0"},
      {"get /Canvas/MoreGamesPanel:CanvasGroup.blocksRaycasts", "ok false"},
  });
  // The last four events are searched, so the screen event need not be the newest one.
  EXPECT_NE(Ask("analytics.last 4").find("{\"screen\":\"MainMenu\"}"), std::string::npos);
  auto* device = engine().System<sp::native::DeviceServices>();
  ASSERT_NE(device, nullptr);
  EXPECT_TRUE(device->KeepScreenOn());
}

TEST_F(MenuTest, TheFirstKitIsGrantedAgainUntilTheFirstLevelIsWon) {
  // These amounts differ from the kit's 1 and 2, so an overwrite cannot go unnoticed.
  SetPref("Missiles", 7);
  SetPref("Grenades", 9);
  StartMenu();
  EXPECT_EQ(PrefInt("Missiles"), Int(1)) << "a first-timer's purchases are overwritten at every start";
  EXPECT_EQ(PrefInt("Grenades"), Int(2));

  // This flag ends the granting: the 7 missiles stored next survive the start, and the first-play
  // button is gone.
  SetPref("GamePlayedForFirstTime", 1);
  SetPref("Missiles", 7);
  SetPref("TotalCoins", 1234);
  StartMenu();
  EXPECT_EQ(PrefInt("Missiles"), Int(7));
  EXPECT_EQ(Ask("active /Canvas/Menu/FirstTimePlay"), "ok false");
  EXPECT_EQ(Ask("text /Canvas/Balances/Cash_Text"), "ok \"1234\"");
}

TEST_F(MenuTest, TheRateUsPromptOpensOnlyAtExactlyTwoLevelsAndAcceptingEndsTheCycle) {
  struct Case {
    int rateIsOver, gamePlayed;
    bool opens;
    int gamePlayedAfter;
  };
  // GamePlayed 1 and 3 both leave the prompt closed, so the condition is equality with 2 and not a
  // lower limit. Opening sets the count back to 0; where the prompt stays closed the count is left
  // alone, also when RateisOver is 1.
  for (const Case c : {Case{0, 2, true, 0}, Case{0, 1, false, 1}, Case{0, 3, false, 3}, Case{1, 2, false, 2}}) {
    SetPref("RateisOver", c.rateIsOver);
    SetPref("GamePlayed", c.gamePlayed);
    StartMenu();
    EXPECT_EQ(Ask("active /Canvas/RateUs_PopUp"), c.opens ? "ok true" : "ok false")
        << c.rateIsOver << "/" << c.gamePlayed;
    EXPECT_EQ(PrefInt("GamePlayed"), Int(c.gamePlayedAfter));
  }
  // Declining closes the prompt and leaves the cycle running; accepting ends it for good.
  SetPref("RateisOver", 0);
  // The count has to be set again before each start that should open the prompt, since opening it
  // stores 0.
  SetPref("GamePlayed", 2);
  StartMenu();
  Run({{"press /Canvas/RateUs_PopUp/Panel/No", "ok"},
       {"active /Canvas/RateUs_PopUp", "ok false"},
       {"pref.get RateisOver", Int(0)}});
  SetPref("GamePlayed", 2);
  StartMenu();
  auto* device = engine().System<sp::native::DeviceServices>();
  // Counting from here shows that Yes opens exactly one address, whatever was opened earlier.
  const std::size_t opened = device->Opened().size();
  Run({{"press /Canvas/RateUs_PopUp/Panel/Yes", "ok"},
       {"active /Canvas/RateUs_PopUp", "ok false"},
       {"pref.get RateisOver", Int(1)}});
  ASSERT_EQ(device->Opened().size(), opened + 1);
  EXPECT_EQ(device->Opened().back(), frontend::StoreLinks{}.game);
  SetPref("GamePlayed", 2);
  StartMenu();
  EXPECT_EQ(Ask("active /Canvas/RateUs_PopUp"), "ok false");
}

TEST_F(MenuTest, MusicAndSoundFollowTheirSettingsAtStartAndWhenSwitched) {
  SetPref("Music", 0);
  SetPref("Sound", 0);
  StartMenu();
  Run({
      {"frames 2", "ok"},
      {"audio.last 8", "ok []"}, // no music, and the start's click is silent too
      {"active.self /Canvas/Setting/Panel/MusicOn", "ok false"},
      {"active.self /Canvas/Setting/Panel/MusicOff", "ok true"},
      {"active.self /Canvas/Setting/Panel/SoundOn", "ok false"},
      {"active.self /Canvas/Setting/Panel/SoundOff", "ok true"},
      {"press /Canvas/Menu/Settings", "ok"},
      {"frames 1", "ok"},
      {"audio.last 8", "ok []"},
  });
  // The settings button also brings up an ad, which has to go before the panel's own buttons are
  // pressed.
  DismissAd();
  // The buttons are named after the state they show, not after what they do: MusicOff is visible
  // while music is off, and pressing it stores 1. The last line shows that switching the music off
  // leaves the audio source component enabled.
  Run({
      // Music back on: the menu music plays once, the click stays silent while sound is off.
      {"press /Canvas/Setting/Panel/MusicOff", "ok"},
      {"frames 1", "ok"},
      {"audio.last 8", "ok [\"menu_theme\"]"},
      {"pref.get Music", Int(1)},
      {"active /Canvas/Setting/Panel/MusicOn", "ok true"},
      {"active /Canvas/Setting/Panel/MusicOff", "ok false"},
      {"get /MainMenu:AudioSource.loop", "ok true"},
      {"press /Canvas/Setting/Panel/SoundOff", "ok"},
      {"frames 1", "ok"},
      {"audio.last 1", "ok [\"ui_click\"]"},
      {"pref.get Sound", Int(1)},
      {"press /Canvas/Setting/Panel/SoundOn", "ok"},
      {"frames 1", "ok"},
      {"audio.last 1", "ok [\"ui_click\"]"}, // still only the one from before: switching off is silent
      {"pref.get Sound", Int(0)},
      {"press /Canvas/Setting/Panel/MusicOn", "ok"},
      {"pref.get Music", Int(0)},
      {"get /MainMenu:AudioSource.enabled", "ok true"},
  });
}

TEST_F(MenuTest, WithMusicOnTheMenuThemeLoopsFromTheStartAndClicksSound) {
  StartMenu();
  // Nothing has been pressed yet, so the click in this list comes from the start itself, after the
  // theme.
  Run({{"frames 1", "ok"},
       {"audio.last 2", "ok [\"menu_theme\",\"ui_click\"]"},
       {"press /Canvas/Menu/FB", "ok"},
       {"frames 1", "ok"},
       {"audio.last 1", "ok [\"ui_click\"]"}});
}

TEST_F(MenuTest, RemovedAdsHideTheRemoveAdsButtonAndSilenceTheExitVideoButNotTheSettingsAd) {
  struct Case {
    int addsFree;
    const char* removeAdsShown;
    std::size_t exitVideos;
  };
  for (const Case c : {Case{0, "ok true", 1}, Case{1, "ok false", 0}}) {
    SetPref("AddsFree", c.addsFree);
    StartMenu();
    EXPECT_EQ(Ask("active /Canvas/Menu/RemoveAdds"), c.removeAdsShown);
    // The start may already have logged ad calls, so the checks compare counts before and after a
    // press instead of expecting fixed totals.
    const std::string before = Ask("ads.last 1024");
    ASSERT_EQ(Ask("press /Canvas/Menu/Settings"), "ok");
    const std::string afterSettings = Ask("ads.last 1024");
    // One more interstitial is expected in both cases, so AddsFree has no influence on the ad for
    // the settings.
    EXPECT_EQ(QuotedCount(afterSettings, "ShowInterstitals"), QuotedCount(before, "ShowInterstitals") + 1)
        << c.addsFree;
    DismissAd();
    Run({{"press /Canvas/Setting/Panel/Back", "ok"},
         {"press /Canvas/Menu/Exit", "ok"},
         {"active /Canvas/Exit", "ok true"}});
    // The count before the exit is the base: one more video with AddsFree 0 and none with 1.
    EXPECT_EQ(QuotedCount(Ask("ads.last 1024"), "showRewardedVideo"),
              QuotedCount(afterSettings, "showRewardedVideo") + c.exitVideos)
        << c.addsFree;
    DismissAd();
  }
}

TEST_F(MenuTest, EachScreenShowsOnlyItsOwnBackButton) {
  StartMenu();
  // Writes the state of the seven back buttons as a row of digits, with digit k for Back_Btns[k].
  // "0100000" thus means that just entry 1, the one for the settings, is shown.
  const auto shown = [this] {
    std::string out;
    for (int k = 0; k < 7; ++k)
      out += Ask("active.self MainMenu.Back_Btns[" + std::to_string(k) + "]") == "ok true" ? '1' : '0';
    return out;
  };
  EXPECT_EQ(shown(), "1000000");
  ASSERT_EQ(Ask("press /Canvas/Menu/Settings"), "ok");
  DismissAd();
  EXPECT_EQ(shown(), "0100000");
  ASSERT_EQ(Ask("press /Canvas/Setting/Panel/Back"), "ok");
  EXPECT_EQ(shown(), "1000000");
  ASSERT_EQ(Ask("press /Canvas/Menu/InApp"), "ok");
  EXPECT_EQ(shown(), "1000001") << "the in-app pop-up adds its own without hiding the others";
  ASSERT_EQ(Ask("press /Canvas/InAPP_PopUP/Panel/Back"), "ok");
  EXPECT_EQ(shown(), "1000000");
  EXPECT_EQ(Ask("active /Canvas/InAPP_PopUP"), "ok false");
  ASSERT_EQ(Ask("press /Canvas/Menu/Exit"), "ok");
  DismissAd();
  // Entry 4 belongs to the exit prompt and replaces the menu's entry 0 while the prompt is open.
  EXPECT_EQ(shown(), "0000100");
  ASSERT_EQ(Ask("press /Canvas/Exit/Panel/No"), "ok");
  EXPECT_EQ(shown(), "1000000");
  EXPECT_EQ(Ask("active /Canvas/Menu"), "ok true");
}

TEST_F(MenuTest, TheMoreGamesPanelOpensAndClosesThroughItsCanvasGroup) {
  StartMenu();
  // The two presses on Play test the layering: the same button fails while the panel is open and
  // works once it is closed, so closing must also stop the panel from catching clicks.
  Run({
      {"press /Canvas/MoreGamesPanel/Back", "error"}, // closed: its buttons do not react
      {"press /Canvas/Menu/MoreGames", "ok"},
      {"get /Canvas/MoreGamesPanel:CanvasGroup.alpha", "ok 1"},
      {"get /Canvas/MoreGamesPanel:CanvasGroup.interactable", "ok true"},
      {"press /Canvas/Menu/Play", "error"}, // the open panel lies over the menu
      {"press /Canvas/MoreGamesPanel/Back", "ok"},
      {"get /Canvas/MoreGamesPanel:CanvasGroup.alpha", "ok 0"},
      {"press /Canvas/Menu/Play", "ok"},
  });
}

TEST_F(MenuTest, StoreButtonsOpenTheConfiguredAddressesAndYesLeavesTheGame) {
  StartMenu();
  auto* device = engine().System<sp::native::DeviceServices>();
  ASSERT_NE(device, nullptr);
  const frontend::StoreLinks links;
  for (const auto& [button, address] : std::vector<std::pair<std::string, std::string>>{{"RateUs", links.game},
                                                                                        {"Link1", links.others[0]},
                                                                                        {"Link2", links.others[1]},
                                                                                        {"Link3", links.others[2]}}) {
    ASSERT_EQ(Ask("press /Canvas/Menu/" + button), "ok");
    // Calling back() on an empty list is undefined, so the test stops here if nothing was opened.
    ASSERT_FALSE(device->Opened().empty());
    EXPECT_EQ(device->Opened().back(), address) << button;
  }
  // The quit request must come from Yes alone, so it is checked before the prompt is opened and
  // again after the answer.
  EXPECT_FALSE(engine().QuitRequested());
  ASSERT_EQ(Ask("press /Canvas/Menu/Exit"), "ok");
  DismissAd();
  ASSERT_EQ(Ask("press /Canvas/Exit/Panel/Yes"), "ok");
  EXPECT_TRUE(engine().QuitRequested());
}

// Page, share, like and invite each open their page and say so in the toast, which goes
// away by itself; the menu has one way out, EXIT, which is its back button.
TEST_F(MenuTest, SocialButtonsOpenTheirPagesAndSaySoAndTheMenuHasOneWayOut) {
  StartMenu();
  auto* device = engine().System<sp::native::DeviceServices>();
  ASSERT_NE(device, nullptr);
  const frontend::StoreLinks links;
  // The buttons, the messages and links.social are read with the same index k, so their order has
  // to stay the same: page, share, like, invite.
  const std::vector<std::string> buttons{"FB", "FbShare", "FbLike", "FbInvite"};
  const std::vector<std::string> messages{"Our page: opened in browser", "Share page: opened in browser",
                                          "Like us: opened in browser", "Invite page: opened in browser"};
  for (std::size_t k = 0; k < buttons.size(); ++k) {
    const std::size_t before = device->Opened().size();
    ASSERT_EQ(Ask("press /Canvas/Menu/" + buttons[k]), "ok") << buttons[k];
    ASSERT_EQ(device->Opened().size(), before + 1) << buttons[k];
    EXPECT_EQ(device->Opened().back(), links.social[k]) << buttons[k];
    EXPECT_EQ(Ask("active /Canvas/Toast/Bubble"), "ok true") << buttons[k];
    EXPECT_EQ(Ask("text /Canvas/Toast/Bubble/Text"), "ok \"" + messages[k] + "\"") << buttons[k];
  }
  ASSERT_EQ(Ask("advance 3"), "ok");
  EXPECT_EQ(Ask("active /Canvas/Toast/Bubble"), "ok false") << "the toast goes by itself";

  // An address the device services refuse is no success: the toast says so.
  ASSERT_EQ(Ask("set /Canvas/Menu/FbLike:SocialLink.Address \"file:///etc/passwd\""), "ok");
  const std::size_t before = device->Opened().size();
  ASSERT_EQ(Ask("press /Canvas/Menu/FbLike"), "ok");
  EXPECT_EQ(device->Opened().size(), before);
  EXPECT_EQ(Ask("text /Canvas/Toast/Bubble/Text"), "ok \"That page cannot be opened right now.\"");

  // An "error" reply here means that the menu holds no such object, which is different from a
  // hidden one.
  EXPECT_EQ(Ask("active /Canvas/Menu/Back").rfind("error", 0), 0u) << "no second quit button";
  EXPECT_EQ(Ask("get MainMenu.Back_Btns[0]"), "ok \"/Canvas/Menu/Exit\"");
  ASSERT_EQ(Ask("press /Canvas/Menu/Settings"), "ok");
  DismissAd();
  EXPECT_EQ(Ask("active.self /Canvas/Menu/Exit"), "ok false") << "hidden with the other back buttons";
  ASSERT_EQ(Ask("press /Canvas/Setting/Panel/Back"), "ok");
  EXPECT_EQ(Ask("active /Canvas/Menu/Exit"), "ok true");
}

// A full-screen ad says how long it has left and goes with Escape as with a click.
TEST_F(MenuTest, AFullScreenAdCountsDownAndEscapeClosesIt) {
  StartMenu();
  ASSERT_EQ(Ask("press /Canvas/Menu/Settings"), "ok");
  auto* ads = engine().System<sp::ads::AdMediation>();
  ASSERT_NE(ads, nullptr);
  // The video is requested directly from the ad system, so the countdown does not depend on which
  // ad the settings button chose.
  ads->ShowRewardedVideo();
  ASSERT_EQ(Ask("frames 1"), "ok");
  ASSERT_TRUE(ads->OverlayUp());
  const std::string text = Ask("text /AdOverlay/Ad/Text");
  EXPECT_NE(text.find("Escape"), std::string::npos) << text;
  // The reply carries line breaks as a backslash and an n, which is why the backslashes are
  // doubled here. The match needs the 5 alone on its line, so a 5 inside a longer number does not
  // count.
  EXPECT_NE(text.find("\\n5\\n"), std::string::npos) << "the seconds left: " << text;
  // The event starts zeroed, and just the type and the scancode are filled in.
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
  engine().System<sp::InputSystem>()->HandleEvent(key);
  ASSERT_EQ(Ask("frames 1"), "ok");
  EXPECT_FALSE(ads->OverlayUp());
  // The key is released so that Escape does not stay held in the input system.
  key.type = SDL_KEYUP;
  engine().System<sp::InputSystem>()->HandleEvent(key);
  ASSERT_EQ(Ask("frames 1"), "ok");
  EXPECT_EQ(Ask("active /AdOverlay"), "ok false");
  // The one press of Escape must close the ad alone and leave the settings screen beneath it open.
  EXPECT_EQ(Ask("active /Canvas/Setting"), "ok true");
}

TEST(StoreLinksTest, AFileOverridesTheAddressesItHoldsAndKeepsTheRest) {
  sptest::TempDir dir;
  // Silences the log while the test loads files that are absent or broken on purpose.
  sp::ScopedLogMute mute;
  const frontend::StoreLinks builtIn;
  EXPECT_EQ(frontend::StoreLinks::Load(dir.path() / "absent.json").game, builtIn.game);

  // Opening the stream empties the file, so nothing from an earlier text remains, and the unnamed
  // stream is closed before Load reads the result.
  const auto write = [&](const std::string& text) {
    std::ofstream(dir.path() / "links.json") << text;
    return frontend::StoreLinks::Load(dir.path() / "links.json");
  };
  // Entries are judged one by one: the first address is taken, the number 7 falls back to the
  // built-in one, and the third, which the list does not reach, keeps its built-in value too.
  const auto partial = write(R"({"game": "https://example.org/ours", "others": ["https://example.org/a", 7]})");
  EXPECT_EQ(partial.game, "https://example.org/ours");
  EXPECT_EQ(partial.others[0], "https://example.org/a");
  EXPECT_EQ(partial.others[1], builtIn.others[1]) << "a number is no address";
  EXPECT_EQ(partial.others[2], builtIn.others[2]);
  // The text breaks off after the colon and is no valid JSON, so the built-in addresses stay in
  // force.
  const auto broken = write(R"({"game": )");
  EXPECT_EQ(broken.game, builtIn.game);
  // This is valid JSON, but a list where an object with named entries is needed, so it changes
  // nothing either.
  EXPECT_EQ(write("[1, 2]").others, builtIn.others);
  const auto social = write(R"({"social": ["https://example.org/page", null]})");
  EXPECT_EQ(social.social[0], "https://example.org/page");
  EXPECT_EQ(social.social[1], builtIn.social[1]) << "null is no address";
  EXPECT_EQ(social.game, builtIn.game);
}

} // namespace
