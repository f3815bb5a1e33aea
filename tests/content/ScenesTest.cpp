// Both scenes build headless with every system of the game, and their buttons and the
// viewer work through the same paths a player uses.

#include <gtest/gtest.h>

#include "app/Console.hpp"
#include "app/Game.hpp"
#include "core/DebugLog.hpp"
#include "support/EngineFixture.hpp"

namespace {

// Each test gets its own game, console and data folder, so preferences or scenes left by one test
// cannot reach the next.
class ScenesTest : public ::testing::Test {
protected:
  // The console is built on the game's engine, so the game has to be created first.
  void SetUp() override {
    app::Options options;
    options.headless = true;
    options.dataDir = dir_.path() / "data";
    options.cacheDir = dir_.path() / "cache";
    game_ = std::make_unique<app::Game>(options);
    console_ = std::make_unique<app::Console>(game_->engine());
  }
  // A line that gives no answer becomes an empty string, which then fails the comparison with "ok"
  // instead of throwing.
  std::string Ask(const std::string& line) { return console_->Execute(line).value_or(""); }

  // The declaration order carries meaning. The log is muted first and unmuted last, so it also
  // covers the game's shutdown; the comma expression clears the log history before the game
  // exists; the folder outlives the game that uses it; and the console goes before the engine it
  // refers to.
  sp::ScopedLogMute mute_;
  bool cleared_ = (sp::DebugLog::Get().ClearHistory(), true);
  sptest::TempDir dir_;
  std::unique_ptr<app::Game> game_;
  std::unique_ptr<app::Console> console_;
};

TEST_F(ScenesTest, MenuPlayLeadsIntoTheLevelAndPauseHomeLeadsBack) {
  // The rows form one continuous session, so each depends on the state left by those before it.
  // Home is refused while the pause screen is hidden, which is why Pause_Btn opens it again first.
  // The last timescale row checks that leaving from a paused level does not leave the menu frozen
  // at 0.
  const std::vector<std::pair<std::string, std::string>> road = {
      {"pref.set int AddsFree 1", "ok"},   // no rewarded video over the pause screen
      {"scene 0", "ok"},
      {"active /Canvas/Play", "ok true"},
      {"text /Canvas/Play/Text", "ok \"PLAY\""},
      {"press /Canvas/Play", "ok"},
      {"frames 1", "ok"},
      {"count.name \"Main Camera\"", "ok 1"},
      {"call UI_Manager.Hide_Tutorial", "ok"},
      {"active /GameUI/Pause_GUI", "ok false"},
      {"press /GameUI/InGameGUI/Pause", "ok"},
      {"timescale", "ok 0"},
      {"active /GameUI/Pause_GUI", "ok true"},
      {"press /GameUI/Pause_GUI/Resume", "ok"},
      {"timescale", "ok 1"},
      {"active /GameUI/Pause_GUI", "ok false"},
      {"press /GameUI/Pause_GUI/Home", "error"},   // hidden with its screen
      {"call UI_Manager.Pause_Btn", "ok"},
      {"press /GameUI/Pause_GUI/Home", "ok"},
      {"frames 1", "ok"},
      {"timescale", "ok 1"},
      {"active /Canvas/Play", "ok true"},
  };
  for (const auto& [command, answer] : road) {
    const std::string got = Ask(command);
    // For an expected error only the start of the answer is compared, leaving the wording of the
    // message free; every other answer has to match in full.
    if (answer == "error") EXPECT_EQ(got.rfind("error", 0), 0u) << command << " -> " << got;
    else EXPECT_EQ(got, answer) << command;
  }
  EXPECT_EQ(game_->engine().scene().index(), 0);
}

TEST_F(ScenesTest, ColoursLayoutAndMaterialsAreReachableAsVectors) {
  // Each accepted write is followed by a read or stands beside a refused one. Three numbers for a
  // four-part colour, a word for a vector and a material index past the last one must all be
  // errors.
  const std::vector<std::pair<std::string, std::string>> table = {
      {"scene 0", "ok"},
      {"get /Canvas/Title:Text.color", "ok [0.97,0.93,0.78,1]"},
      {"set /Canvas/Title:Text.color [1, 0, 0, 0.5]", "ok"},
      {"get /Canvas/Title:Text.color", "ok [1,0,0,0.5]"},
      {"set /Canvas/Title:Text.color [1, 0, 0]", "error"},
      {"get /Canvas/Play:RectTransform.sizeDelta", "ok [320,84]"},
      {"set /Canvas/Play:RectTransform.anchoredPosition [0, 250]", "ok"},
      {"get /Canvas/Play:RectTransform.anchoredPosition", "ok [0,250]"},
      {"set /Canvas/Play:RectTransform.pivot \"middle\"", "error"},
      {"get /Ground:MeshRenderer.materials[0].color", "ok [1,1,1,1]"},
      {"set /Ground:MeshRenderer.materials[0].color [0.5, 0.5, 0.5, 1]", "ok"},
      {"get /Ground:MeshRenderer.materials[0].color", "ok [0.5,0.5,0.5,1]"},
      {"get /Ground:MeshRenderer.materials[1].color", "error"},
  };
  for (const auto& [command, answer] : table) {
    const std::string got = Ask(command);
    if (answer == "error") EXPECT_EQ(got.rfind("error", 0), 0u) << command << " -> " << got;
    else EXPECT_EQ(got, answer) << command;
  }
}

TEST_F(ScenesTest, ExitAsksTheApplicationToClose) {
  ASSERT_EQ(Ask("scene 0"), "ok");
  // Checked before the press as well, so that the request seen afterwards can only come from the
  // button.
  EXPECT_FALSE(game_->engine().QuitRequested());
  ASSERT_EQ(Ask("press /Canvas/Exit"), "ok");
  EXPECT_TRUE(game_->engine().QuitRequested());
}

} // namespace
