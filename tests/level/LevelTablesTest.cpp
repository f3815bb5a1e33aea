// The level tables against the published level design, row by row, and the managers that
// copy them for the level being played.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "core/DebugLog.hpp"
#include "level/LevelTables.hpp"
#include "support/GameFixture.hpp"

namespace {

// Holds the expected figures of thirty levels and checks two stages against them: first the tables
// themselves, read directly, then the managers of a running game, asked through text commands. The
// table tests need no scene, so they are plain tests; the manager tests start a level and read
// back what was copied. A row's position is its level number, and its values are filled in by
// position, so reordering members or rows shifts the expectations without a compile error. One
// level has separate figures in several tables: level 4 has a kill target of 13, but totals of 10
// and 25.
struct Published {
  const char* mode;
  int kill, waves, coins, gold;
  std::array<int, 8> general; // LevelTime, TotalEnemies, TargetDistance, ET1..ET5
  int reward;
  std::array<int, 8> objective; // LevelTime, TotalEnemies, TargetDistance, ET1..ET5
};

// clang-format off
const std::array<Published, 30> kPublished{{
    {"D", 6, 2, 600, 2,     {0, 6, 15, 3, 3, 0, 0, 0},      750,   {0, 15, 150, 10, 5, 0, 0, 0}},
    {"S", 6, 2, 650, 2,     {50, 6, 0, 3, 3, 0, 0, 0},      1350,  {90, 20, 0, 10, 10, 0, 0, 0}},
    {"D", 10, 2, 800, 2,    {0, 9, 30, 3, 6, 0, 0, 0},      1950,  {0, 20, 150, 10, 10, 0, 0, 0}},
    {"KC", 13, 4, 1000, 2,  {80, 9, 0, 3, 6, 0, 0, 0},      2250,  {90, 20, 0, 10, 10, 0, 0, 0}},
    {"D", 13, 3, 1300, 4,   {0, 10, 45, 2, 4, 3, 0, 0},     3150,  {0, 25, 200, 10, 10, 5, 0, 0}},
    {"S", 10, 2, 1450, 3,   {100, 9, 0, 3, 3, 3, 0, 0},     3750,  {120, 25, 0, 10, 10, 5, 0, 0}},
    {"D", 13, 4, 1550, 3,   {0, 15, 60, 4, 4, 4, 0, 0},     4350,  {0, 20, 200, 5, 5, 10, 0, 0}},
    {"S", 12, 3, 1700, 3,   {120, 12, 0, 6, 3, 3, 0, 0},    4950,  {120, 25, 0, 5, 10, 10, 0, 0}},
    {"D", 14, 4, 1850, 3,   {0, 15, 75, 6, 6, 3, 0, 0},     5550,  {0, 25, 200, 5, 10, 10, 0, 0}},
    {"KC", 14, 4, 2000, 5,  {120, 18, 0, 6, 6, 6, 0, 0},    6150,  {120, 25, 0, 10, 10, 5, 0, 0}},
    {"D", 8, 3, 2150, 4,    {0, 21, 90, 6, 6, 9, 0, 0},     6750,  {0, 25, 250, 5, 10, 10, 0, 0}},
    {"S", 7, 3, 2300, 4,    {120, 18, 0, 3, 6, 3, 6, 0},    7350,  {120, 25, 0, 5, 5, 10, 5, 0}},
    {"D", 11, 3, 2500, 4,   {0, 25, 115, 3, 6, 6, 6, 0},    7950,  {0, 25, 250, 5, 5, 10, 5, 0}},
    {"S", 8, 3, 2625, 4,    {150, 24, 0, 6, 6, 6, 6, 0},    8850,  {120, 25, 0, 3, 3, 10, 9, 0}},
    {"D", 6, 4, 2750, 6,    {0, 24, 130, 6, 6, 9, 6, 0},    9150,  {0, 25, 250, 3, 3, 10, 9, 0}},
    {"KC", 9, 3, 2875, 5,   {180, 27, 0, 6, 6, 9, 9, 0},    9750,  {120, 25, 0, 5, 5, 10, 5, 0}},
    {"D", 10, 3, 3000, 5,   {0, 30, 135, 6, 6, 6, 9, 0},    10350, {0, 25, 250, 0, 3, 10, 12, 0}},
    {"S", 9, 4, 3225, 5,    {180, 27, 0, 9, 6, 9, 9, 0},    10950, {120, 25, 0, 0, 0, 15, 10, 0}},
    {"D", 8, 3, 3450, 5,    {0, 33, 150, 3, 6, 12, 9, 0},   11550, {0, 25, 250, 0, 0, 15, 10, 0}},
    {"S", 7, 3, 3675, 7,    {190, 30, 0, 6, 3, 9, 9, 6},    12150, {120, 25, 0, 0, 5, 5, 10, 5}},
    {"D", 8, 3, 3800, 6,    {0, 33, 165, 3, 6, 6, 12, 6},   12750, {0, 25, 250, 0, 5, 5, 10, 5}},
    {"KC", 10, 3, 4025, 6,  {140, 33, 0, 0, 9, 0, 9, 9},    13350, {120, 25, 0, 2, 3, 5, 7, 8}},
    {"D", 9, 3, 4250, 6,    {0, 27, 185, 12, 6, 0, 9, 3},   13950, {0, 20, 250, 1, 1, 8, 5, 5}},
    {"S", 9, 4, 4475, 6,    {150, 30, 0, 6, 0, 12, 6, 9},   14550, {120, 25, 0, 1, 1, 8, 5, 5}},
    {"D", 7, 3, 4600, 8,    {0, 33, 210, 0, 12, 6, 9, 6},   15150, {0, 25, 250, 2, 3, 5, 7, 8}},
    {"S", 9, 4, 4725, 7,    {160, 33, 0, 3, 9, 9, 9, 3},    15750, {120, 25, 0, 2, 3, 5, 7, 8}},
    {"D", 9, 3, 4800, 7,    {0, 30, 230, 0, 0, 0, 12, 18},  16350, {0, 25, 250, 2, 2, 2, 9, 10}},
    {"KC", 10, 4, 4875, 7,  {180, 33, 0, 3, 3, 3, 12, 12},  16950, {120, 25, 0, 2, 2, 2, 9, 10}},
    {"D", 9, 3, 4900, 7,    {0, 35, 250, 6, 6, 9, 3, 9},    17550, {0, 25, 250, 0, 2, 3, 10, 10}},
    {"S", 3, 4, 5000, 8,    {200, 36, 0, 9, 9, 6, 6, 6},    18150, {120, 25, 0, 2, 2, 2, 10, 9}},
}};
// clang-format on

TEST(LevelTablesTest, EveryRowMatchesThePublishedLevelDesign) {
  // The loop indexes the thirty expected rows without a bounds check, so a larger level count
  // needs new rows here first. The checks don't stop at a mismatch, so one run reports every wrong
  // row.
  for (int n = 0; n < level::kLevelCount; ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    const Published& p = kPublished[static_cast<std::size_t>(n)];
    const level::PlayRow& play = level::PlayTable()[static_cast<std::size_t>(n)];
    // Compares the text of the letters; a plain equality check on two char pointers would compare
    // addresses.
    EXPECT_STREQ(play.mode, p.mode);
    EXPECT_EQ(play.killTarget, p.kill);
    EXPECT_EQ(play.waves, p.waves);
    EXPECT_EQ(play.coins, p.coins);
    EXPECT_EQ(play.gold, p.gold);
    const level::CatalogueRow& c = level::CatalogueTable()[static_cast<std::size_t>(n)];
    // The eight values are packed into one array so that a failure prints the whole row. The extra
    // parentheses keep the macro from splitting the braces at their commas.
    EXPECT_EQ((std::array<int, 8>{c.levelTime, c.totalEnemies, c.targetDistance, c.et1, c.et2, c.et3, c.et4, c.et5}),
              p.general);
    // Not the same figure as the coins above: level 4 has 3150 here and 1300 there.
    EXPECT_EQ(c.reward, p.reward);
    const level::ObjectiveRow& o = level::ObjectiveTable()[static_cast<std::size_t>(n)];
    EXPECT_EQ((std::array<int, 8>{o.levelTime, o.totalEnemies, o.targetDistance, o.et1, o.et2, o.et3, o.et4, o.et5}),
              p.objective);
    // The mode letters follow the index: even levels are distance levels, every sixth from 3 kill-count.
    EXPECT_STREQ(p.mode, n % 2 == 0 ? "D" : (n % 6 == 3 ? "KC" : "S"));
  }
}

TEST(LevelTablesTest, AStoredLevelOutsideTheTablesIsBroughtIntoRangeWithALogLine) {
  // Lines logged while this is alive must still be counted, since the cases below depend on the
  // count going up.
  sp::ScopedLogMute mute;
  struct Case {
    int stored, played;
    bool logged;
  };
  // Both ends of the range pass silently, 30 is the first value past it, and the last case is the
  // largest 32-bit int.
  for (const Case& c :
       {Case{0, 0, false}, Case{29, 29, false}, Case{30, 29, true}, Case{-4, 0, true}, Case{2147483647, 29, true}}) {
    // The log is shared, so only the growth across the call counts: one line for a value out of
    // range, none for 0 or 29.
    const std::size_t before = sp::DebugLog::Get().CountContaining("outside 0..29");
    EXPECT_EQ(level::ClampLevelIndex(c.stored, "test"), c.played) << c.stored;
    EXPECT_EQ(sp::DebugLog::Get().CountContaining("outside 0..29") - before, c.logged ? 1u : 0u) << c.stored;
  }
}

// Adds nothing to the fixture but a suite name of its own, as GoogleTest doesn't allow TEST and
// TEST_F to share one.
class LevelManagersTest : public sptest::GameFixture {};

// Level 4 tells the sources apart: its enemy counts are 10, 13 and 25, so a manager copying from
// the wrong table shows up.
TEST_F(LevelManagersTest, TheManagersCopyTheRowOfTheStoredLevel) {
  PlayLevel(4);
  Expect({
      {"pref.get GameStatus", "ok {\"string\":\"Playing\"}"},
      {"get GameManager.Level_No", "ok 4"},
      {"get GameManager.No_OfEnemies", "ok 10"},
      {"get GameManager.EnemyCount", "ok 10"},
      {"get GameManager.L_Time", "ok 0"},
      {"get GameManager.EnemyType1", "ok 2"},
      {"get GameManager.EnemyType3", "ok 3"},
      {"get GameManager.Levelmode[4]", "ok \"D\""},
      {"get GameManager1.Level_No", "ok 4"},
      {"get GameManager1.TargetDistance[4]", "ok 200"},
      {"get GameManager1.Reward[4]", "ok 3150"},
      {"get Game_Manager.TotalEnemies[4]", "ok 13"},
      {"get Game_Manager.TotalWaves[4]", "ok 3"},
      {"get UI_Manager.TotalCash[4]", "ok 1300"},
      {"get UI_Manager.TotalGold[4]", "ok 4"},
  });
}

TEST_F(LevelManagersTest, AStoredLevelPastTheLastPlaysTheLastLevel) {
  PlayLevel(30);
  Expect({
      {"get GameManager.Level_No", "ok 29"},
      {"get GameManager1.Level_No", "ok 29"},
  });
  // The two replies are compared as text, so the player must stand exactly on the last level's
  // point, height included.
  EXPECT_EQ(Ask("pos /Player"), Ask("pos /Spawn_Points/Level_29"));
  // At least one line, not exactly one, so the test doesn't depend on how many readers bring the
  // stored value into range.
  EXPECT_GE(sp::DebugLog::Get().CountContaining("stored level 30 is outside 0..29"), 1u);
}

// Score and coins add up over the calls and are never reset between cases, so each check covers
// the sum so far: after types 0 and 1, score is 150 + 225 = 375 and coins 50 + 75 = 125. Types 5
// and -1 lie just outside the scoring ones and must leave both totals at 2700 and 900.
TEST_F(LevelManagersTest, KillScoringByEnemyType) {
  PlayLevel(0);
  struct Case {
    int type, score, coins;
  };
  int score = 0, coins = 0;
  for (const Case& c : {Case{0, 150, 50}, Case{1, 225, 75}, Case{2, 375, 125}, Case{3, 750, 250}, Case{4, 1200, 400},
                        Case{5, 0, 0}, Case{-1, 0, 0}}) {
    // A failed call ends the test here, because every later total would be off as well.
    ASSERT_EQ(Ask("call GameManager.EnemyKilled_Score " + std::to_string(c.type)), "ok");
    score += c.score;
    coins += c.coins;
    EXPECT_EQ(GetInt("GameManager.Score"), score) << c.type;
    EXPECT_EQ(GetInt("GameManager.Coins"), coins) << c.type;
  }
}

} // namespace
