/*
 * Checks that the static Prefs calls reach the KeyValueStore bound at that moment, and what they
 * do while none is bound: reads answer the caller's default and writes are dropped, both leaving
 * lines in the log. The binding and the log history outlive a single test, so the fixture clears
 * both beforehand and unbinds again afterwards. The tests then count log lines by a piece of their
 * text, which makes the wording of those messages part of what is checked.
 */
#include <gtest/gtest.h>

#include <random>

#include "core/DebugLog.hpp"
#include "store/KeyValueStore.hpp"
#include "store/Prefs.hpp"

namespace sp {
namespace {

namespace fs = std::filesystem;

class PrefsTest : public ::testing::Test {
protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The test name and a random number keep runs at the same time out of each other's directory.
    dir_ = fs::temp_directory_path() / fmt::format("sp-prefs-{}-{}", info->name(), std::random_device{}());
    fs::remove_all(dir_);
    Prefs::Bind(nullptr);
    DebugLog::Get().ClearHistory();
  }
  void TearDown() override {
    // The bound stores are locals of the test bodies and are already destroyed here, so the
    // pointer has to be cleared before another test uses Prefs.
    Prefs::Bind(nullptr);
    std::error_code ec;
    // With an error code, a failed removal does not throw out of the teardown.
    fs::remove_all(dir_, ec);
  }
  fs::path dir_;
};

TEST_F(PrefsTest, UnboundReadsAnswerDefaultsAndLogOnce) {
  ScopedLogMute mute;
  EXPECT_EQ(Prefs::Bound(), nullptr);
  EXPECT_EQ(Prefs::GetInt("TotalCoins", 500), 500);
  EXPECT_EQ(Prefs::GetInt("TotalCoins"), 0);
  EXPECT_EQ(Prefs::GetFloat("MoreGamesVersion", 1.5f), 1.5f);
  EXPECT_EQ(Prefs::GetString("sysString", "d"), "d");
  EXPECT_FALSE(Prefs::HasKey("GamePlayedForFirstTime"));
  // Five reads of different types and keys leave one line: the warning is given once for the
  // unbound state, not per key or per type.
  EXPECT_EQ(DebugLog::Get().CountContaining("no store bound"), 1u);
}

TEST_F(PrefsTest, UnboundWritesAreDroppedWithALineEach) {
  ScopedLogMute mute;
  Prefs::SetInt("Armour", 5);
  Prefs::SetFloat("MoreGamesVersion", 2.0f);
  Prefs::SetString("GameStatus", "Playing");
  EXPECT_EQ(DebugLog::Get().CountContaining("dropped"), 3u);
  EXPECT_EQ(DebugLog::Get().CountContaining("\"Armour\""), 1u);

  // Nothing was kept anywhere: a store bound afterwards has none of it.
  KeyValueStore store(dir_ / "prefs.db");
  Prefs::Bind(&store);
  EXPECT_FALSE(Prefs::HasKey("Armour"));
  EXPECT_FALSE(Prefs::HasKey("GameStatus"));
}

TEST_F(PrefsTest, BoundStoreReceivesEveryCall) {
  KeyValueStore store(dir_ / "prefs.db");
  Prefs::Bind(&store);
  EXPECT_EQ(Prefs::Bound(), &store);
  Prefs::SetInt("LevelNo", 7);
  Prefs::SetFloat("MoreGamesVersion", 1.25f);
  Prefs::SetString("GameStatus", "Playing");
  EXPECT_EQ(store.GetInt("LevelNo"), 7);
  EXPECT_EQ(store.GetFloat("MoreGamesVersion"), 1.25f);
  EXPECT_EQ(store.GetString("GameStatus"), "Playing");
  EXPECT_EQ(Prefs::GetInt("LevelNo", 1), 7);
  EXPECT_EQ(Prefs::GetFloat("MoreGamesVersion"), 1.25f);
  EXPECT_EQ(Prefs::GetString("GameStatus"), "Playing");
  EXPECT_TRUE(Prefs::HasKey("LevelNo"));
  // A key the store lacks still yields the caller's default when a store is bound.
  EXPECT_EQ(Prefs::GetInt("UnlockedLevels", 3), 3);
  EXPECT_EQ(DebugLog::Get().CountContaining("no store bound"), 0u);
}

TEST_F(PrefsTest, UnbindingStopsForwardingAndReArmsTheWarning) {
  ScopedLogMute mute;
  EXPECT_EQ(Prefs::GetInt("LevelNo", 2), 2);
  KeyValueStore store(dir_ / "prefs.db");
  Prefs::Bind(&store);
  Prefs::SetInt("LevelNo", 4);
  Prefs::Bind(nullptr);
  EXPECT_EQ(Prefs::GetInt("LevelNo", 2), 2);
  Prefs::SetInt("LevelNo", 9);
  // The 9 was written after unbinding, so the store still holds 4.
  EXPECT_EQ(store.GetInt("LevelNo"), 4);
  // One line from the read before binding and one from the read after unbinding. The text names
  // reads, so the dropped write does not count.
  EXPECT_EQ(DebugLog::Get().CountContaining("read with no store bound"), 2u);
}

} // namespace
} // namespace sp
