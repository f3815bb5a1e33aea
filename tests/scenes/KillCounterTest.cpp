// The in-level kill counter follows the kills the wave manager counts against the level's
// kill target.

#include <gtest/gtest.h>

#include "support/GameFixture.hpp"

namespace {

class KillCounterTest : public sptest::GameFixture {};

TEST_F(KillCounterTest, CountsEveryKillAgainstTheLevelsTarget) {
  for (const int level : {0, 13}) {
    PlayLevel(level);
    ASSERT_EQ(Ask("call UI_Manager.Hide_Tutorial"), "ok");
    ASSERT_EQ(Ask("frames 2"), "ok");
    const long target = GetInt("Game_Manager.TotalEnemies[" + std::to_string(level) + "]");
    ASSERT_GT(target, 1);
    EXPECT_EQ(Ask("text /GameUI/InGame_Gui/Kills"), "ok \"KILLS 0 / " + std::to_string(target) + "\"") << level;
    ASSERT_EQ(Ask("call Game_Manager.Level_Complete"), "ok");
    ASSERT_EQ(Ask("frames 1"), "ok");
    EXPECT_EQ(Ask("text /GameUI/InGame_Gui/Kills"), "ok \"KILLS 1 / " + std::to_string(target) + "\"") << level;
  }
}

} // namespace
