// The end screens' figures: kills as the roster announces them, the time, the player's shots,
// hits and head shots, and the accuracy, on Level Complete and on Level Failed (with Retry).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/Scene.hpp"
#include "enemies/Enemy_Controller.hpp"
#include "level/LevelStats.hpp"
#include "support/GameFixture.hpp"

namespace {

// Plays level 0 and checks that what LevelStats gathers is what the two end screens print. Rounds
// come from firing the gun, kills from soldiers dying through the roster, hits from calls to the
// player's SoldierHud. One test then ends the level as a win, the other by killing the player, and
// both read the screen's texts. The screens come up only after a delay, so time has to be advanced
// before their text is read.
class LevelStatsTest : public sptest::GameFixture {
protected:
  void SetUp() override {
    GameFixture::SetUp();
    // Written before the level loads, so it starts as on an install already played, not a fresh
    // one.
    ASSERT_EQ(Ask("pref.set int GamePlayedForFirstTime 1"), "ok");
    PlayLevel(0);
    ASSERT_EQ(Ask("frames 2"), "ok");
    stats_ = level::LevelStats::Instance.Get();
    ASSERT_NE(stats_, nullptr);
  }
  // Fire the gun in hand for a moment, as the fire button does.
  void Fire() {
    ASSERT_EQ(Ask("call PlayerController.Fire"), "ok");
    ASSERT_EQ(Ask("advance 0.4"), "ok");
    ASSERT_EQ(Ask("call PlayerController.StopFire"), "ok");
    ASSERT_EQ(Ask("frames 2"), "ok");
  }
  void KillSoldiers(int n) {
    auto soldiers = engine().scene().FindObjectsOfType<enemies::Enemy_Controller>();
    ASSERT_GE(static_cast<int>(soldiers.size()), n);
    // The list is taken before the first death, so the indexes hold while soldiers die.
    for (int k = 0; k < n; ++k) soldiers[static_cast<std::size_t>(k)]->Die();
  }
  std::string Text(const std::string& path) { return Ask("text " + path); }
  level::LevelStats* stats_ = nullptr;
};

TEST_F(LevelStatsTest, LevelCompleteShowsKillsTimeShotsHitsHeadShotsAndAccuracy) {
  Fire();
  EXPECT_GE(stats_->Shots, 1) << "the gun's rounds count";
  KillSoldiers(2);
  EXPECT_EQ(stats_->Kills, 2) << "as the roster announced them";
  // Code 2 counts as a hit and a head shot, code 1 as a hit only: hence two hits and one head
  // shot.
  ASSERT_EQ(Ask("call /Player:SoldierHud.HitScored 2"), "ok"); // a head, as a shot reports it
  ASSERT_EQ(Ask("call /Player:SoldierHud.HitScored 1"), "ok");
  ASSERT_EQ(Ask("frames 1"), "ok");
  EXPECT_EQ(stats_->Hits, 2);
  EXPECT_EQ(stats_->HeadShots, 1);
  ASSERT_EQ(Ask("call UI_Manager.LevelFinsihed 1 1"), "ok");
  ASSERT_EQ(Ask("advance 2.6"), "ok");
  ASSERT_EQ(Ask("active /GameUI/GameCompete_GUI"), "ok true");
  const std::string kills = Text("/GameUI/GameCompete_GUI/Kills");
  EXPECT_NE(kills.find("Kills 2"), std::string::npos) << kills;
  EXPECT_NE(kills.find("Head shots 1"), std::string::npos) << kills;
  // Matches any time under ten seconds, so the exact second does not matter.
  EXPECT_NE(kills.find("Time 0:0"), std::string::npos) << kills;
  const std::string shots = Text("/GameUI/GameCompete_GUI/Shots");
  const int accuracy = stats_->Accuracy();
  // Hits are capped at the shots: one round with two hits gives 100, three rounds give 67.
  EXPECT_EQ(accuracy, static_cast<int>(std::lround(100.0 * std::min(2, stats_->Shots) / stats_->Shots)));
  EXPECT_NE(shots.find("Shots " + std::to_string(stats_->Shots)), std::string::npos) << shots;
  EXPECT_NE(shots.find("Hits 2"), std::string::npos) << shots;
  EXPECT_NE(shots.find("Accuracy " + std::to_string(accuracy) + "%"), std::string::npos) << shots;
  const double frozen = stats_->Seconds;
  // The end screen froze time; without this the clock would stand still anyway and the check would
  // prove nothing.
  ASSERT_EQ(Ask("timescale 1"), "ok 1");
  ASSERT_EQ(Ask("advance 2"), "ok");
  EXPECT_EQ(stats_->Seconds, frozen) << "the clock stopped with the level";
}

TEST_F(LevelStatsTest, LevelFailedShowsTheFiguresAndOffersARetry) {
  KillSoldiers(1);
  ASSERT_EQ(Ask("call /Player:SoldierHealth.Damage 1000"), "ok");
  // Covers the two seconds before the loss is reported and the screen's own delay after it.
  ASSERT_EQ(Ask("advance 5"), "ok");
  ASSERT_EQ(Ask("active /GameUI/GameOver_GUI"), "ok true");
  const std::string kills = Text("/GameUI/GameOver_GUI/Kills");
  EXPECT_NE(kills.find("Kills 1"), std::string::npos) << kills;
  // Soldiers killed by Die cost no rounds, so this is the zero-shot case, which must read 0%.
  EXPECT_NE(Text("/GameUI/GameOver_GUI/Shots").find("Accuracy 0%"), std::string::npos) << "no shot fired";
  EXPECT_EQ(Text("/GameUI/GameOver_GUI/Restart/Text"), "ok \"RETRY\"");
}

} // namespace
