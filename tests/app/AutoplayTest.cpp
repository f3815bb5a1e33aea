// The autoplay bot: its options, that it reaches the game only through its input, and a whole
// short level played to a win, with the line it prints.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Autoplay.hpp"
#include "app/AutoplayBot.hpp"
#include "app/BotInput.hpp"
#include "app/Options.hpp"
#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "core/Transform.hpp"
#include "level/Game_Manager.hpp"
#include "player/PlayerController.hpp"
#include "support/GameFixture.hpp"

namespace apptest {
namespace {

// Records what the bot sends and passes nothing on: the game never hears it.
class RecordingBotInput final : public app::BotInput {
public:
  void Press(std::string_view action) override { calls.push_back("press " + std::string(action)); }
  void Release(std::string_view action) override { calls.push_back("release " + std::string(action)); }
  void Move(float x, float y) override {
    calls.emplace_back("move");
    if (x != 0.0f || y != 0.0f) ++moves;
  }
  void Look(float x, float y) override {
    calls.emplace_back("look");
    if (x != 0.0f || y != 0.0f) ++looks;
  }
  void Tap(float, float) override { calls.emplace_back("tap"); }

  std::vector<std::string> calls;
  int moves = 0, looks = 0;
};

TEST(AutoplayOptionsTest, WhatTheBotOptionsSetAndRefuse) {
  auto ok = app::ParseOptions({"--autoplay", "--level", "7", "--bot-skill", "0.3", "--headless", "--seed", "3"});
  ASSERT_TRUE(std::holds_alternative<app::Options>(ok));
  const auto& o = std::get<app::Options>(ok);
  EXPECT_TRUE(o.autoplay);
  EXPECT_FALSE(o.autoplayCampaign);
  EXPECT_EQ(o.autoplayLevel, 7);
  EXPECT_FLOAT_EQ(o.botSkill, 0.3f);
  EXPECT_TRUE(o.scratchData) << "no --data-dir: a fresh save";

  auto campaign = app::ParseOptions({"--autoplay", "campaign", "--data-dir", "/tmp/x"});
  ASSERT_TRUE(std::holds_alternative<app::Options>(campaign));
  EXPECT_TRUE(std::get<app::Options>(campaign).autoplayCampaign);
  EXPECT_FALSE(std::get<app::Options>(campaign).scratchData);
  EXPECT_FLOAT_EQ(std::get<app::Options>(campaign).botSkill, app::AutoplayBot::kDefaultSkill);

  auto shots = app::ParseOptions({"--autoplay", "--level", "8", "--shots", "/tmp/play"});
  ASSERT_TRUE(std::holds_alternative<app::Options>(shots));
  EXPECT_EQ(std::get<app::Options>(shots).shots, "/tmp/play");

  const std::vector<std::vector<std::string>> refused = {
      {"--autoplay"},                                                       // which level?
      {"--shots", "/tmp/play"},                                             // pictures of what?
      {"--autoplay", "--level", "3", "--headless", "--shots", "/tmp/play"}, // no window, no picture
      {"--autoplay", "--level", "3", "--shots"},
      {"--autoplay", "--level", "30"}, // no such level
      {"--autoplay", "--level", "-1"},
      {"--autoplay", "--level", "3", "--bot-skill", "1.5"},
      {"--autoplay", "--level", "3", "--bot-skill", "nan"},
      {"--autoplay", "campaign", "--level", "3"},
      {"--level", "3"}, // a level without the bot
      {"--autoplay", "--level", "3", "--console"},
  };
  for (const auto& args : refused) {
    std::string joined;
    for (const auto& a : args) joined += a + " ";
    EXPECT_TRUE(std::holds_alternative<std::string>(app::ParseOptions(args))) << joined;
  }
}

class AutoplayGameTest : public sptest::GameFixture {};

TEST_F(AutoplayGameTest, TheBotActsOnlyThroughItsInput) {
  ASSERT_EQ(Ask("pref.set int GamePlayedForFirstTime 1"), "ok"); // no explanation to tap away
  PlayLevel(3);
  ASSERT_EQ(Ask("advance 3"), "ok"); // the player is armed and loaded a moment after the start
  player::PlayerController* pc = player::PlayerController::Instance.Get();
  ASSERT_NE(pc, nullptr);
  const glm::vec3 start = pc->gameObject().transform().position();
  const std::string magazine = Ask("player.bank 0");
  RecordingBotInput input;
  app::AutoplayBot bot(engine(), input, 0.5f, 3);
  for (int i = 0; i < 600; ++i) {
    bot.Think();
    engine().Step(app::kVirtualFrame);
  }
  // The bot wanted to go somewhere and look around...
  EXPECT_GT(input.moves, 100);
  EXPECT_GT(input.looks, 100);
  for (const std::string& c : input.calls)
    EXPECT_TRUE(c == "move" || c == "look" || c == "tap" || c.rfind("press ", 0) == 0 || c.rfind("release ", 0) == 0)
        << c;
  // ...and since its input went nowhere, nothing of the player changed.
  const glm::vec3 now = pc->gameObject().transform().position();
  EXPECT_NEAR(now.x, start.x, 0.05f);
  EXPECT_NEAR(now.z, start.z, 0.05f);
  EXPECT_EQ(Ask("player.bank 0"), magazine);
  EXPECT_EQ(Ask("get Game_Manager.EnemyKilled"), "ok 0");
}

TEST_F(AutoplayGameTest, TheBotWinsTheFirstLevelOnAFreshSaveAndReportsIt) {
  const app::AutoplayResult r = app::PlayLevelWithBot(*game_, 0, 0.5f, 3, [this] {
    engine().Step(app::kVirtualFrame);
    return true;
  });
  const auto line = nlohmann::json::parse(app::ResultLine(r));
  for (const char* key :
       {"level", "outcome", "seconds", "kills", "health", "shots", "hits", "grenades", "rockets", "ammo"})
    EXPECT_TRUE(line.contains(key)) << key;
  EXPECT_EQ(line.size(), 10u);
  EXPECT_GT(line["ammo"].get<int>(), 0);
  EXPECT_EQ(line["level"], 0);
  EXPECT_EQ(line["outcome"], "won");
  EXPECT_GE(line["kills"].get<int>(), static_cast<int>(GetInt("Game_Manager.TotalEnemies[0]")));
  EXPECT_GT(line["health"].get<int>(), 0);
  EXPECT_GE(line["shots"].get<int>(), line["hits"].get<int>());
  EXPECT_GT(line["hits"].get<int>(), 0);
  EXPECT_GT(line["seconds"].get<double>(), 5.0);
  EXPECT_EQ(Ask("pref.get UnlockedLevels"), "ok {\"int\":1}") << "the win was paid as a person's would be";
}

// Bullets do nothing to a tank, and the next wave waits until it is gone: the bot must pick up
// the crate of rockets and grenades by the start and use them on it.
TEST_F(AutoplayGameTest, TheBotTakesOutATankWithRocketsAndWinsItsLevel) {
  const app::AutoplayResult r = app::PlayLevelWithBot(*game_, 8, 0.5f, 3, [this] {
    engine().Step(app::kVirtualFrame);
    return true;
  });
  EXPECT_EQ(r.outcome, "won") << app::ResultLine(r);
  // Two blasts for the tank: rockets, grenades, or the oil drum by it.
  EXPECT_GE(r.tally.rockets + r.tally.grenades, 1) << "the tank is fought with explosives";
  EXPECT_LE(r.tally.rockets, 4) << "the crate holds four: the bot spends them on the tank, not in the air";
}

} // namespace
} // namespace apptest
