// The on-screen controls appear with the first touch, or at once when the setting asks;
// keyboard and mouse players see key hints instead.

#include <SDL.h>
#include <gtest/gtest.h>

#include "frontend/GameSettings.hpp"
#include "input/InputSystem.hpp"
#include "support/GameFixture.hpp"

namespace {

class TouchControlsTest : public sptest::GameFixture {
protected:
  // A failed ASSERT leaves this helper but not the test that called it, so the checks after
  // StartLevel still run and may fail as a result.
  void StartLevel() {
    PlayLevel(2);
    ASSERT_EQ(Ask("call UI_Manager.Hide_Tutorial"), "ok");
    ASSERT_EQ(Ask("frames 2"), "ok");
  }
  void ExpectTouch(bool shown, const char* where) {
    // The controls and the key hints are opposites: with shown true, each name in this list must
    // answer "ok true" and KeyHints "ok false". EXPECT reports one wrong control without hiding
    // the others.
    for (const char* control :
         {"MoveStick", "Fire", "Run", "Reload", "Crouch", "WeaponChange", "Zoom", "Grenade", "HealthPack"})
      EXPECT_EQ(Ask(std::string("active /GameUI/InGameGUI/") + control), shown ? "ok true" : "ok false")
          << where << ": " << control;
    EXPECT_EQ(Ask("active /GameUI/InGameGUI/KeyHints"), shown ? "ok false" : "ok true") << where;
  }
};

TEST_F(TouchControlsTest, TheFirstTouchBringsTheControlsAndTheyStay) {
  StartLevel();
  ExpectTouch(false, "keyboard and mouse");
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.touchId = 1;
  finger.tfinger.x = 0.5f;
  finger.tfinger.y = 0.5f;
  engine().System<sp::InputSystem>()->HandleEvent(finger);
  ASSERT_EQ(Ask("frames 2"), "ok");
  ExpectTouch(true, "after a touch");
  finger.type = SDL_FINGERUP;
  engine().System<sp::InputSystem>()->HandleEvent(finger);
  ASSERT_EQ(Ask("frames 30"), "ok");
  ExpectTouch(true, "after the finger lifted");
}

TEST_F(TouchControlsTest, TheSettingsRowTellsTheTruthInALevel) {
  StartLevel();
  EXPECT_EQ(Ask("pref.get ShowTouchControls"), "ok null") << "a computer's fresh start writes nothing";
  ExpectTouch(false, "off by default on a computer");
  auto& settings = *frontend::GameSettings::Of(engine());
  settings.Set("ShowTouchControls", 1);
  // No frames run between Set and this check, so the setting has to act at once.
  ExpectTouch(true, "switched on");
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  engine().System<sp::InputSystem>()->HandleEvent(finger);
  // The finger went down while the controls were on. Switching them off must outlast that touch,
  // though a touch alone brings them in the test above.
  settings.Set("ShowTouchControls", 0);
  ASSERT_EQ(Ask("frames 2"), "ok");
  ExpectTouch(false, "switched off, even after a touch");
}

TEST_F(TouchControlsTest, TheSettingShowsThemFromTheStart) {
  // Written before StartLevel, so the preference is already stored when the level loads.
  ASSERT_EQ(Ask("pref.set int TouchControls 1"), "ok");
  StartLevel();
  ExpectTouch(true, "asked for by the setting");
}

} // namespace
