// Both scenes build headless with every system of the game, and their buttons and the
// viewer work through the same paths a player uses.

#include <gtest/gtest.h>

#include "app/Console.hpp"
#include "app/Game.hpp"
#include "core/DebugLog.hpp"
#include "input/InputSystem.hpp"
#include "nav/NavMeshAgent.hpp"
#include "nav/NavigationSystem.hpp"
#include "support/EngineFixture.hpp"

namespace {

class ScenesTest : public ::testing::Test {
protected:
  void SetUp() override {
    app::Options options;
    options.headless = true;
    options.dataDir = dir_.path() / "data";
    options.cacheDir = dir_.path() / "cache";
    game_ = std::make_unique<app::Game>(options);
    console_ = std::make_unique<app::Console>(game_->engine());
  }
  std::string Ask(const std::string& line) { return console_->Execute(line).value_or(""); }

  sp::ScopedLogMute mute_;
  bool cleared_ = (sp::DebugLog::Get().ClearHistory(), true);
  sptest::TempDir dir_;
  std::unique_ptr<app::Game> game_;
  std::unique_ptr<app::Console> console_;
};

TEST_F(ScenesTest, MenuPlayLeadsIntoTheLevelAndPauseHomeLeadsBack) {
  const std::vector<std::pair<std::string, std::string>> road = {
      {"scene 0", "ok"},
      {"active /Canvas/Play", "ok true"},
      {"text /Canvas/Play/Text", "ok \"PLAY\""},
      {"press /Canvas/Play", "ok"},
      {"frames 1", "ok"},
      {"count.name \"Main Camera\"", "ok 1"},
      {"active /HUD/PausePanel", "ok false"},
      {"press /HUD/Pause", "ok"},
      {"timescale", "ok 0"},
      {"active /HUD/PausePanel", "ok true"},
      {"press /HUD/PausePanel/Resume", "ok"},
      {"timescale", "ok 1"},
      {"active /HUD/PausePanel", "ok false"},
      {"press /HUD/PausePanel/Home", "error"},   // hidden with its panel
      {"call PauseOverlay.Pause_Btn", "ok"},
      {"press /HUD/PausePanel/Home", "ok"},
      {"frames 1", "ok"},
      {"timescale", "ok 1"},
      {"active /Canvas/Play", "ok true"},
  };
  for (const auto& [command, answer] : road) {
    const std::string got = Ask(command);
    if (answer == "error") EXPECT_EQ(got.rfind("error", 0), 0u) << command << " -> " << got;
    else EXPECT_EQ(got, answer) << command;
  }
  EXPECT_EQ(game_->engine().scene().index(), 0);
}

TEST_F(ScenesTest, ColoursLayoutAndMaterialsAreReachableAsVectors) {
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
  EXPECT_FALSE(game_->engine().QuitRequested());
  ASSERT_EQ(Ask("press /Canvas/Exit"), "ok");
  EXPECT_TRUE(game_->engine().QuitRequested());
}

TEST_F(ScenesTest, TheViewerWalksWithTheMoveAxisAndHoldsStillWhilePaused) {
  ASSERT_EQ(Ask("scene 1"), "ok");
  auto* input = game_->engine().System<sp::InputSystem>();
  ASSERT_NE(input, nullptr);
  const std::string start = Ask("pos \"/Main Camera\"");
  input->SetVirtualAxis("MoveY", 1.0f);
  ASSERT_EQ(Ask("advance 1"), "ok");
  const std::string walked = Ask("pos \"/Main Camera\"");
  EXPECT_NE(walked, start);
  // About four units forward along +Z in one second, at eye height.
  float x = 0, y = 0, z0 = 0, z1 = 0;
  ASSERT_EQ(std::sscanf(start.c_str(), "ok [%f,%f,%f]", &x, &y, &z0), 3);
  ASSERT_EQ(std::sscanf(walked.c_str(), "ok [%f,%f,%f]", &x, &y, &z1), 3);
  EXPECT_NEAR(z1 - z0, 4.0f, 0.2f);
  EXPECT_NEAR(y, 1.7f, 1e-4);
  ASSERT_EQ(Ask("call PauseOverlay.Pause_Btn"), "ok");
  ASSERT_EQ(Ask("advance 1"), "ok");
  EXPECT_EQ(Ask("pos \"/Main Camera\""), walked);
}

} // namespace

namespace {

class GameplayNavTest : public ScenesTest {};

TEST_F(GameplayNavTest, TheLevelGetsANavigationMeshThatAgentsCrossAndTheCacheServesTheNextLoad) {
  ASSERT_EQ(Ask("scene 1"), "ok");
  sp::Engine& engine = game_->engine();
  auto* nav = engine.System<sp::NavigationSystem>();
  ASSERT_NE(nav, nullptr);
  ASSERT_TRUE(nav->HasNavMesh());
  EXPECT_EQ(sp::DebugLog::Get().CountContaining("navmesh: baked"), 1u);

  sp::GameObject& walker = engine.scene().CreateObject("Walker");
  walker.transform().SetPosition({0, 0, -10});
  auto& agent = walker.AddComponent<sp::NavMeshAgent>();
  agent.speed = 6.0f;
  const glm::vec3 goal{0, 0, 90};
  ASSERT_TRUE(agent.SetDestination(goal));
  EXPECT_GE(agent.remainingDistance(), 99.0f) << "at least the straight line, the walls only add to it";
  for (int i = 0; i < 60 * 40 && agent.remainingDistance() > agent.stoppingDistance + 0.5f; ++i) engine.Step(1.0 / 60.0);
  EXPECT_LT(glm::distance(walker.transform().position(), goal), 1.5f);

  ASSERT_EQ(Ask("scene 1"), "ok");
  EXPECT_EQ(sp::DebugLog::Get().CountContaining("navmesh: baked"), 1u) << "the second load reads the cache";
  EXPECT_TRUE(engine.System<sp::NavigationSystem>()->HasNavMesh());
}

TEST_F(GameplayNavTest, EachSceneStartsItsMusic) {
  ASSERT_EQ(Ask("scene 0"), "ok");
  ASSERT_EQ(Ask("frames 1"), "ok");
  EXPECT_EQ(Ask("audio.last 1"), "ok [\"menu_theme\"]");
  ASSERT_EQ(Ask("scene 1"), "ok");
  ASSERT_EQ(Ask("frames 1"), "ok");
  EXPECT_EQ(Ask("audio.last 1"), "ok [\"level_theme\"]");
}

} // namespace
