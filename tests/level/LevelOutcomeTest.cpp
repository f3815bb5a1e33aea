// The road of a level in the real gameplay scene: kills, the win and its reward, the loss,
// pause, and the buttons that leave the level.

#include <gtest/gtest.h>

#include "core/Engine.hpp"
#include "support/GameFixture.hpp"

namespace {

class LevelOutcomeTest : public sptest::GameFixture {
protected:
  // How many times the ad service was asked for this operation so far.
  int Requests(const std::string& operation) {
    return static_cast<int>(sptest::QuotedCount(Ask("ads.last 100000"), operation));
  }
  void Kill(int n) {
    for (int k = 0; k < n; ++k) ASSERT_EQ(Ask("call Game_Manager.Level_Complete"), "ok");
  }
};

TEST_F(LevelOutcomeTest, WinningTheFirstLevelOnAFreshInstallPaysUnlocksAndShowsTheScreenLater) {
  PlayLevel(0);
  Expect({
      {"active /GameUI/Tutorial_Image", "ok true"},
      {"active /GameUI/InGame_Gui", "ok false"},
      {"count.name \"Timers\"", "ok 0"}, // hidden with the tutorial's panel
      {"call UI_Manager.Hide_Tutorial", "ok"},
      {"count.name \"Timers\"", "ok 1"},
  });
  Kill(5);
  Expect({
      {"frames 1", "ok"},
      {"count.name \"Timers\"", "ok 0"}, // gone at the first kill
      {"advance 3", "ok"},
      {"pref.get TotalCoins", "ok null"}, // five of six: nothing decided
  });
  Kill(1);
  Expect({
      {"advance 1.9", "ok"},
      {"pref.get TotalCoins", "ok null"},
      {"advance 0.2", "ok"}, // two seconds after the sixth kill
      {"pref.get TotalCoins", "ok {\"int\":1100}"},
      {"pref.get TotalGold", "ok {\"int\":4}"},
      {"pref.get UnlockedLevels", "ok {\"int\":1}"},
      {"pref.get GamePlayed", "ok {\"int\":1}"},
      {"pref.get GamePlayedForFirstTime", "ok {\"int\":1}"},
      {"text /GameUI/GameCompete_GUI/Scores_Text", "ok \"600\""},
      {"text /GameUI/GameCompete_GUI/CoinsEarned_Text", "ok \"2\""},
      {"analytics.last 1", "ok [{\"category\":\"GamePlay\",\"action\":\"Level Completed =0\",\"label\":\"\"}]"},
      {"active /GameUI/InGameGUI", "ok false"},
      {"active /GameUI/DarkScreen", "ok true"},
      {"get /GameUI/DarkScreen:Image.color", "ok [0,0,0,0]"},
      {"active /GameUI/GameCompete_GUI", "ok false"},
      {"timescale", "ok 1"},
      {"advance 2.6", "ok"},
      {"active /GameUI/GameCompete_GUI", "ok true"},
      {"active /Enemies2", "ok false"},
      {"timescale", "ok 0"},
      {"audio.last 1", "ok [\"level_complete\"]"},
  });
  // The interstitial is asked for even when ads were removed: only the guarded moments skip it.
  EXPECT_NE(Ask("ads.last 20").find("ShowInterstitals"), std::string::npos);
}

TEST_F(LevelOutcomeTest, RewardsAndUnlockingByLevelAndProgress) {
  struct Case {
    int level, unlocked;
    int coins, gold, unlockedAfter;
  };
  const Case cases[] = {
      {2, 5, 500 + 800, 2 + 2, 5},     // a replay unlocks nothing
      {4, 4, 500 + 1300, 2 + 4, 5},    // the last level of a mission opens the next mission
      {29, 29, 500 + 5000, 2 + 8, 30}, // the last level: every level done
      {29, 30, 500 + 5000, 2 + 8, 30}, // and no further
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + " with " + std::to_string(c.unlocked) + " unlocked");
    ASSERT_EQ(Ask("pref.set int TotalCoins 500"), "ok");
    ASSERT_EQ(Ask("pref.set int TotalGold 2"), "ok");
    ASSERT_EQ(Ask("pref.set int UnlockedLevels " + std::to_string(c.unlocked)), "ok");
    PlayLevel(c.level);
    Kill(static_cast<int>(GetInt("Game_Manager.TotalEnemies[" + std::to_string(c.level) + "]")));
    ASSERT_EQ(Ask("advance 2.1"), "ok");
    EXPECT_EQ(GetInt("UI_Manager.TotalCash[" + std::to_string(c.level) + "]") + 500, c.coins);
    EXPECT_EQ(Ask("pref.get TotalCoins"), "ok {\"int\":" + std::to_string(c.coins) + "}");
    EXPECT_EQ(Ask("pref.get TotalGold"), "ok {\"int\":" + std::to_string(c.gold) + "}");
    EXPECT_EQ(Ask("pref.get UnlockedLevels"), "ok {\"int\":" + std::to_string(c.unlockedAfter) + "}");
  }
}

TEST_F(LevelOutcomeTest, KillsPastTheTargetInOneFramePayOnceAndCountOnce) {
  PlayLevel(0);
  Kill(8); // one grenade, three soldiers, the target was 6
  Expect({
      {"get Game_Manager.EnemyKilled", "ok 8"}, // every kill still counts
      {"advance 5", "ok"},
      {"pref.get TotalCoins", "ok {\"int\":1100}"},
      {"pref.get GamePlayed", "ok {\"int\":1}"},
      {"call UI_Manager.LevelFinsihed 1 1", "ok"}, // a stray second report changes nothing
      {"pref.get TotalCoins", "ok {\"int\":1100}"},
      {"pref.get GamePlayed", "ok {\"int\":1}"},
  });
  EXPECT_EQ(sp::DebugLog::Get().CountContaining("the win is not paid again"), 1u);
}

TEST_F(LevelOutcomeTest, TheFirstOutcomeHoldsDeathAfterTheWinAndAKillAfterTheDeath) {
  PlayLevel(0);
  Kill(6);
  Expect({
      {"advance 1", "ok"},
      {"call Game_Manager.GameOver", "ok"},     // killed while the win is pending
      {"active /GameUI/InGameGUI", "ok false"}, // the controls go dead all the same
      {"advance 5", "ok"},
      {"pref.get TotalCoins", "ok {\"int\":1100}"},
      {"active /GameUI/GameCompete_GUI", "ok true"},
      {"active /GameUI/GameOver_GUI", "ok false"},
      {"pref.has Armour", "ok false"},
  });

  ASSERT_EQ(Ask("timescale 1"), "ok 1"); // as the buttons that leave a level do
  PlayLevel(1);
  Expect({
      {"pref.set int Armour 3", "ok"},
      {"call Game_Manager.GameOver", "ok"},
      {"advance 1", "ok"},
      {"call Game_Manager.Level_Complete", "ok"},
  });
  Kill(5); // the target of level 1 is reached after the death
  Expect({
      {"get Game_Manager.EnemyKilled", "ok 6"},
      {"advance 8", "ok"},
      {"pref.get TotalCoins", "ok {\"int\":1100}"}, // unchanged by the late kills
      {"active /GameUI/GameOver_GUI", "ok true"},
      {"active /GameUI/GameCompete_GUI", "ok false"},
      {"pref.get Armour", "ok {\"int\":0}"},
  });
}

TEST_F(LevelOutcomeTest, TheLossFreezesTheGameAndItsScreenComesInRealTime) {
  ASSERT_EQ(Ask("pref.set int Armour 4"), "ok");
  ASSERT_EQ(Ask("pref.set int GamePlayedForFirstTime 1"), "ok");
  PlayLevel(7);
  Expect({
      {"active /GameUI/Tutorial_Image", "ok false"},
      {"call Game_Manager.GameOver", "ok"},
      {"active /GameUI/InGameGUI", "ok false"}, // the controls go dead at once
      {"active /Player", "ok true"},
      {"advance 1.95", "ok"},
      {"timescale", "ok 1"},
      {"pref.get Armour", "ok {\"int\":4}"},
      {"advance 0.1", "ok"}, // the loss is reported two seconds after the death
      {"timescale", "ok 0"},
      {"pref.get Armour", "ok {\"int\":0}"},
      {"analytics.last 1", "ok [{\"category\":\"Gameplay\",\"action\":\"GameOver at Level =7\",\"label\":\"\"}]"},
      {"audio.last 1", "ok [\"game_over\"]"},
      {"active /GameUI/GameOver_GUI", "ok false"},
      {"advance 2.3", "ok"}, // frozen, yet the screen's delay runs in real time
      {"active /GameUI/GameOver_GUI", "ok false"},
      {"advance 0.3", "ok"},
      {"active /GameUI/GameOver_GUI", "ok true"},
      {"active /Enemies2", "ok false"},
      {"timescale", "ok 0"},
  });
}

TEST_F(LevelOutcomeTest, PauseFreezesAndResumeCancelsTheStop) {
  ASSERT_EQ(Ask("pref.set int GamePlayedForFirstTime 1"), "ok");
  PlayLevel(7);
  Expect({
      {"press /GameUI/InGameGUI/Pause", "ok"},
      {"timescale", "ok 0"},
      {"active /GameUI/Pause_GUI", "ok true"},
      {"active /GameUI/InGameGUI", "ok false"},
      {"analytics.last 1", "ok [{\"category\":\"Gameplay\",\"action\":\"Paused at Level =7\",\"label\":\"\"}]"},
      {"advance 30", "ok"}, // however long the pause, the stop waits in scaled time
      {"press /GameUI/Pause_GUI/Resume", "ok"},
      {"timescale", "ok 1"},
      {"active /GameUI/Pause_GUI", "ok false"},
      {"active /GameUI/DarkScreen", "ok false"},
      {"active /GameUI/InGameGUI", "ok true"},
      {"advance 3", "ok"},
      {"timescale", "ok 1"}, // the cancelled stop never came
  });
  EXPECT_EQ(Requests("showRewardedVideo"), 1);
  Expect({
      {"pref.set int AddsFree 1", "ok"},
      {"press /GameUI/InGameGUI/Pause", "ok"},
      {"timescale 1", "ok 1"}, // time runs again by hand: the pending stop freezes it
      {"advance 2.6", "ok"},
      {"timescale", "ok 0"},
  });
  EXPECT_EQ(Requests("showRewardedVideo"), 1) << "nothing asked with ads removed";
}

TEST_F(LevelOutcomeTest, TheButtonsThatLeaveTheLevelResetTimeAndGoWhereTheySay) {
  struct Case {
    const char* button;
    int scene;
    int levelSelect;
  };
  const Case cases[] = {
      {"/GameUI/Pause_GUI/Home", 0, 0}, {"/GameUI/Pause_GUI/Restart", 1, 0}, {"/GameUI/GameCompete_GUI/Next", 0, 1}};
  for (bool adsRemoved : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.button) + (adsRemoved ? " without ads" : " with ads"));
      ASSERT_EQ(Ask("pref.set int AddsFree " + std::string(adsRemoved ? "1" : "0")), "ok");
      ASSERT_EQ(Ask("pref.set int LevelSelect 0"), "ok");
      PlayLevel(3);
      ASSERT_EQ(Ask("timescale 0"), "ok 0");
      const std::string button = c.button;
      ASSERT_EQ(Ask("setactive " + button.substr(0, button.rfind('/')) + " true"), "ok");
      ASSERT_EQ(Ask("call UI_Manager.Hide_Tutorial"), "ok");
      DismissAd(); // the last level's interstitial would catch the click
      const int before = Requests("ShowInterstitals");
      ASSERT_EQ(Ask("press " + button), "ok");
      EXPECT_EQ(Ask("timescale"), "ok 1");
      ASSERT_EQ(Ask("frames 1"), "ok");
      EXPECT_EQ(engine().scene().index(), c.scene);
      EXPECT_EQ(Ask("pref.get LevelSelect"), "ok {\"int\":" + std::to_string(c.levelSelect) + "}");
      EXPECT_EQ(Requests("ShowInterstitals") - before, adsRemoved ? 0 : 1);
    }
  }
}

TEST_F(LevelOutcomeTest, TheSlowMotionFinishStepsDownToFourTenthsAndThenReports) {
  PlayLevel(0);
  ASSERT_EQ(Ask("call GameManager.LevelFinished"), "ok");
  // Eleven passes stay above 0.4; the twelfth lands just under it and reports.
  ASSERT_EQ(Ask("advance 4"), "ok");
  EXPECT_EQ(Ask("timescale"), "ok 0.39999986");
  EXPECT_EQ(Ask("pref.get TotalCoins"), "ok {\"int\":1100}");

  PlayLevel(2);
  ASSERT_EQ(Ask("timescale 0.4"), "ok 0.4");
  ASSERT_EQ(Ask("call GameManager.LevelFinished"), "ok");
  ASSERT_EQ(Ask("advance 0.3"), "ok"); // one 0.1 s wait at 0.4 takes 0.25 s
  EXPECT_EQ(Ask("timescale"), "ok 0.35");
  EXPECT_EQ(Ask("pref.get TotalCoins"), "ok {\"int\":1900}");
}

} // namespace
