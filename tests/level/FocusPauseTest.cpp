// The window going to the background: a level in play pauses (when the setting is on), the
// menu and an already-paused or finished level do not change, and coming back leaves the
// pause screen for the player to close.

#include <gtest/gtest.h>

#include "core/Engine.hpp"
#include "support/GameFixture.hpp"

namespace {

class FocusPauseTest : public sptest::GameFixture {
protected:
  void StartPlaying() {
    PlayLevel(3);
    ASSERT_EQ(Ask("call UI_Manager.Hide_Tutorial"), "ok");
    ASSERT_EQ(Ask("frames 5"), "ok");
    ASSERT_EQ(Ask("timescale"), "ok 1");
  }
};

TEST_F(FocusPauseTest, LosingFocusInALevelShowsThePauseScreenAndStopsTime) {
  StartPlaying();
  engine().SetApplicationPaused(true);
  Expect({
      {"frames 1", "ok"},
      {"active /GameUI/Pause_GUI", "ok true"},
      {"active /GameUI/InGameGUI", "ok false"},
      {"timescale", "ok 0"},
  });
  EXPECT_EQ(Ask("ads.last 100").find("showRewardedVideo"), std::string::npos) << "going to the background shows no ad";
  engine().SetApplicationPaused(false);
  Expect({
      {"frames 30", "ok"},
      {"active /GameUI/Pause_GUI", "ok true"}, // still paused until the player resumes
      {"timescale", "ok 0"},
      {"press /GameUI/Pause_GUI/Resume", "ok"},
      {"timescale", "ok 1"},
  });
}

TEST_F(FocusPauseTest, TheSettingOffLeavesTheLevelRunning) {
  ASSERT_EQ(Ask("pref.set int PauseOnFocusLoss 0"), "ok");
  StartPlaying();
  engine().SetApplicationPaused(true);
  Expect({
      {"frames 1", "ok"},
      {"active /GameUI/Pause_GUI", "ok false"},
      {"timescale", "ok 1"},
  });
}

TEST_F(FocusPauseTest, TheMenuAndAnEndedLevelAreLeftAlone) {
  ASSERT_EQ(Ask("scene 0"), "ok");
  engine().SetApplicationPaused(true);
  Expect({
      {"frames 1", "ok"},
      {"active /Canvas/Menu", "ok true"},
      {"timescale", "ok 1"},
  });
  engine().SetApplicationPaused(false);
  StartPlaying();
  Expect({
      {"call UI_Manager.GameOver", "ok"},
      {"frames 1", "ok"},
  });
  engine().SetApplicationPaused(true);
  Expect({
      {"frames 1", "ok"},
      {"active /GameUI/Pause_GUI", "ok false"},
  });
}

} // namespace
