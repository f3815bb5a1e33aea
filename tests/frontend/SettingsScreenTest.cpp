// The settings screen driven as a player would: buttons by pointer, rows by keyboard and
// controller, a binding picked by pressing it, reset only after the confirmation, and the
// way back to the menu or the pause screen.

#include <gtest/gtest.h>

#include "core/Engine.hpp"
#include "frontend/GameSettings.hpp"
#include "input/InputSystem.hpp"
#include "platform/input/SdlEvents.hpp"
#include "support/GameFixture.hpp"

namespace {

// Where the main menu keeps the settings screen. A level has its own at /GameUI/SettingsScreen,
// with the rows below a Window object.
constexpr const char* kMenuScreen = "/Canvas/Setting/SettingsScreen";

// Works the screen from three sides: Ask and Expect send console commands, Tap and Button feed SDL
// events to the input system, and Settings reads or writes values past the screen. A test first
// opens the screen, through OpenInMenu or from the pause screen, and then compares the rows with
// the stored values.
class SettingsScreenTest : public sptest::GameFixture {
protected:
  // Looked up on every call rather than kept, so it belongs to the fixture's current engine, which
  // has to be running by then.
  sp::InputSystem& Input() { return *engine().System<sp::InputSystem>(); }
  frontend::GameSettings& Settings() { return *frontend::GameSettings::Of(engine()); }
  // The ad has to be dismissed before the screen is expected to be active. A failed ASSERT ends
  // only this helper, not the test that called it.
  void OpenInMenu() {
    ASSERT_EQ(Ask("scene 0"), "ok");
    ASSERT_EQ(Ask("call MainMenu.Settings_Btn"), "ok");
    DismissAd();
    ASSERT_EQ(Ask(std::string("active ") + kMenuScreen), "ok true");
  }
  // Press and release go in together, and the frame after them lets the screen act before the next
  // check reads it.
  void Tap(SDL_Scancode key) {
    Input().HandleEvent(sptest::Key(key, true));
    Input().HandleEvent(sptest::Key(key, false));
    Ask("frames 1");
  }
  void Button(SDL_GameControllerButton b) {
    Input().HandleEvent(sptest::PadButton(1, b, true));
    Input().HandleEvent(sptest::PadButton(1, b, false));
    Ask("frames 1");
  }
};

// The field of view moves by 5: 90 rises to 95, and two presses on Less bring 85. The value is
// then set to 60 past the screen, where Less has to leave it. A switch such as Vsync has no Less
// or More here; pressing its value flips it.
TEST_F(SettingsScreenTest, ThePointerChangesARowAndTheValueShowsAtOnce) {
  OpenInMenu();
  const std::string row = std::string(kMenuScreen) + "/General/FieldOfView";
  Expect({
      {"text " + row + "/Value/Text", "ok \"90\u00b0\""},
      {"press " + row + "/More", "ok"},
      {"text " + row + "/Value/Text", "ok \"95\u00b0\""},
      {"pref.get FieldOfView", "ok {\"float\":95}"},
      {"press " + row + "/Less", "ok"},
      {"press " + row + "/Less", "ok"},
      {"text " + row + "/Value/Text", "ok \"85\u00b0\""},
      {"pref.set float FieldOfView 60", "ok"},
      {"press " + row + "/Less", "ok"}, // 60 is the floor
      {"text " + row + "/Value/Text", "ok \"60\u00b0\""},
      {"press " + std::string(kMenuScreen) + "/General/Vsync/Value", "ok"},
      {"text " + std::string(kMenuScreen) + "/General/Vsync/Value/Text", "ok \"OFF\""},
  });
}

// Both devices move one shared selection. The keyboard changes rows 0 and 1, then the pad goes on
// from there to row 2, the field of view, without starting over.
TEST_F(SettingsScreenTest, KeyboardAndControllerReachEveryRow) {
  OpenInMenu();
  EXPECT_EQ(Ask("get SettingsScreen.Selected"), "ok 0");
  Tap(SDL_SCANCODE_RIGHT); // mouse sensitivity up one step
  // A tolerance is used because 0.16 has no exact float form; the whole numbers below can be
  // compared directly.
  EXPECT_NEAR(Settings().Get("MouseSensitivity"), 0.16f, 1e-5f);
  Tap(SDL_SCANCODE_DOWN);
  Tap(SDL_SCANCODE_RETURN); // invert Y flips
  EXPECT_FLOAT_EQ(Settings().Get("InvertY"), 1);
  Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT); // field of view
  EXPECT_FLOAT_EQ(Settings().Get("FieldOfView"), 95);
  Tap(SDL_SCANCODE_UP);
  Tap(SDL_SCANCODE_UP);
  Tap(SDL_SCANCODE_UP); // wraps round to Back at the bottom
  // Three Ups from row 2 pass 1 and 0 and wrap to the last row. General still being active shows
  // that the wrap does not turn the page.
  EXPECT_EQ(Ask("active " + std::string(kMenuScreen) + "/General"), "ok true");
  Button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER); // the controls page
  EXPECT_EQ(Ask("get SettingsScreen.Page"), "ok 1");
  EXPECT_EQ(Ask("active " + std::string(kMenuScreen) + "/Controls"), "ok true");
  Button(SDL_CONTROLLER_BUTTON_B); // back to the main menu
  Expect({
      {"active /Canvas/Setting", "ok false"},
      {"active /Canvas/Menu", "ok true"},
  });
}

// A key belongs to one action at a time: when Jump takes G, Grenade is left with a dash and the
// notice names it. Capturing is back at -1 afterwards, so only one press is taken.
TEST_F(SettingsScreenTest, PickingABindingTakesTheNextPressAndNamesTheClash) {
  OpenInMenu();
  const std::string jump = std::string(kMenuScreen) + "/Controls/Jump";
  Expect({
      {"call SettingsScreen.ShowPage 1", "ok"},
      {"text " + jump + "/Keys/Text", "ok \"Space\""},
      {"press " + jump + "/Keys", "ok"},
      {"text " + jump + "/Keys/Text", "ok \"press...\""},
  });
  Tap(SDL_SCANCODE_G); // Grenade's key
  Expect({
      {"text " + jump + "/Keys/Text", "ok \"G\""},
      {"text " + std::string(kMenuScreen) + "/Controls/Grenade/Keys/Text", "ok \"-\""},
      {"get SettingsScreen.Capturing", "ok -1"},
  });
  const std::string notice = Ask("text " + std::string(kMenuScreen) + "/Notice");
  EXPECT_NE(notice.find("Grenade"), std::string::npos) << notice;
  // Escape while waiting leaves the binding alone.
  ASSERT_EQ(Ask("press " + jump + "/Pad"), "ok");
  // Escape has two meanings: it ends a running capture and keeps the old binding, here A, but with
  // no capture running it closes the screen, as the pause screen's test shows.
  Tap(SDL_SCANCODE_ESCAPE);
  EXPECT_EQ(Ask("text " + jump + "/Pad/Text"), "ok \"A\"");
  EXPECT_EQ(Ask("active /Canvas/Setting"), "ok true") << "Escape cancelled the capture, it did not leave";
}

// Answers the question both ways: No has to keep the 100, and only Yes brings back the default of
// 90, in the preference and on the row.
TEST_F(SettingsScreenTest, ResetAsksFirst) {
  OpenInMenu();
  // Any value other than the default would do; without it a reset could not be told from no
  // change.
  Settings().Set("FieldOfView", 100);
  const std::string screen = kMenuScreen;
  Expect({
      {"press " + screen + "/ResetRow/Reset", "ok"},
      {"active " + screen + "/ConfirmReset", "ok true"},
      {"press " + screen + "/ConfirmReset/No", "ok"},
      {"active " + screen + "/ConfirmReset", "ok false"},
      {"pref.get FieldOfView", "ok {\"float\":100}"},
      {"press " + screen + "/ResetRow/Reset", "ok"},
      {"press " + screen + "/ConfirmReset/Yes", "ok"},
      {"pref.get FieldOfView", "ok {\"float\":90}"},
      {"text " + screen + "/General/FieldOfView/Value/Text", "ok \"90\u00b0\""},
  });
}

// The settings take the pause screen's place instead of lying over it, and closing them puts it
// back with time still stopped.
TEST_F(SettingsScreenTest, ThePauseScreenOpensItAndGetsItBack) {
  ASSERT_EQ(Ask("pref.set int AddsFree 1"), "ok");
  PlayLevel(2);
  Expect({
      {"call UI_Manager.Hide_Tutorial", "ok"},
      {"press /GameUI/InGameGUI/Pause", "ok"},
      {"press /GameUI/Pause_GUI/Settings", "ok"},
      {"active /GameUI/SettingsScreen", "ok true"},
      {"active /GameUI/Pause_GUI", "ok false"},
      {"active /GameUI/SettingsScreen/Window/General/Music", "ok true"}, // the level has no other switches
  });
  Tap(SDL_SCANCODE_ESCAPE);
  // Leaves the pause screen time to react to the same Escape, which it must not do.
  Ask("frames 2");
  Expect({
      {"active /GameUI/SettingsScreen", "ok false"},
      {"active /GameUI/Pause_GUI", "ok true"},
      {"timescale", "ok 0"}, // still paused: Escape closed the settings, not the pause
  });
}

} // namespace

namespace {

// The row shows the chosen size only while no window size is known. Once 1024 x 768 is reported,
// the row follows the window and the stored setting stays at 0.
TEST_F(SettingsScreenTest, TheWindowSizeRowShowsTheWindowAsItIs) {
  OpenInMenu();
  const std::string value = std::string(kMenuScreen) + "/General/WindowSize/Value/Text";
  EXPECT_EQ(Ask("text " + value), "ok \"1280 x 720\"") << "no window: the chosen size";
  Input().SetWindowSize(1024, 768, 1024, 768); // started at another size than the setting's
  ASSERT_EQ(Ask("frames 1"), "ok");
  EXPECT_EQ(Ask("text " + value), "ok \"1024 x 768\"");
  EXPECT_FLOAT_EQ(Settings().Get("WindowSize"), 0) << "showing the size changes no setting";
}

} // namespace

namespace {

// The two colours are compared with each other, never with fixed values: after the press the
// answers have to be exactly swapped. The colours themselves can change freely as long as lit and
// unlit differ.
TEST_F(SettingsScreenTest, TheOpenPagesTabIsLit) {
  OpenInMenu();
  const std::string general = "get " + std::string(kMenuScreen) + "/TabGENERAL:Image.color";
  const std::string controls = "get " + std::string(kMenuScreen) + "/TabCONTROLS:Image.color";
  const std::string litGeneral = Ask(general), dimControls = Ask(controls);
  EXPECT_NE(litGeneral, dimControls) << "only the open page's tab is lit";
  ASSERT_EQ(Ask("press " + std::string(kMenuScreen) + "/TabCONTROLS"), "ok");
  EXPECT_EQ(Ask(controls), litGeneral) << "the controls page's tab is lit now";
  EXPECT_EQ(Ask(general), dimControls);
}

} // namespace
