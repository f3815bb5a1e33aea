// The seeded random generator and the debug log's sinks.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "core/DebugLog.hpp"
#include "core/Engine.hpp"
#include "core/Random.hpp"
#include "store/PrefsStore.hpp"
#include "support/EngineFixture.hpp"

namespace {

// The generators a and b are drawn in lockstep: each draw from a needs a matching one from b, or
// the two sequences drift apart and the comparisons fail.
TEST(RandomTest, SameSeedReplaysTheSameSequenceAndRangesHold) {
  sp::Random a(99), b(99), c(100);
  bool differs = false;
  for (int i = 0; i < 200; ++i) {
    const int x = a.Range(0, 10);
    EXPECT_EQ(x, b.Range(0, 10));
    // A few equal values are expected from different seeds over ten possible results, so one
    // mismatch in 200 rounds is enough.
    differs = differs || x != c.Range(0, 10);
    EXPECT_GE(x, 0);
    EXPECT_LT(x, 10);
    const float f = a.Range(-2.0f, 3.0f);
    EXPECT_EQ(f, b.Range(-2.0f, 3.0f));
    EXPECT_GE(f, -2.0f);
    // The float range may reach its upper bound, while the whole-number range above stops below
    // it: Range(0, 10) gives 0 to 9.
    EXPECT_LE(f, 3.0f);
  }
  EXPECT_TRUE(differs);
  EXPECT_EQ(a.Range(5, 5), 5) << "an empty range answers its minimum";
}

class EngineSeedTest : public sptest::EngineFixture {};

TEST_F(EngineSeedTest, TheEngineGeneratorIsSeededFromTheConfiguration) {
  // The 7 has to equal the seed in the fixture's configuration. The match also requires that
  // nothing has drawn from the engine's generator before this loop.
  sp::Random expected(7);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(engine().random().Range(0, 1000), expected.Range(0, 1000));
}

TEST(DebugLogTest, HistoryKeepsTheLastLinesAndCountsMatches) {
  sp::ScopedLogMute mute;
  // The log is shared by the whole process, so lines left by earlier tests would upset the counts
  // below.
  sp::DebugLog::Get().ClearHistory();
  sp::Log("first {}", 1);
  sp::LogWarning("second");
  sp::LogError("third {}", "x");
  EXPECT_EQ(sp::DebugLog::Get().Last(2), (std::vector<std::string>{"[warning] second", "[error] third x"}));
  // Asking for more lines than are held returns the ones there are, here three.
  EXPECT_EQ(sp::DebugLog::Get().Last(10).size(), 3u);
  // The text "ir" occurs in "first 1" and "third x" but not in the warning, hence two.
  EXPECT_EQ(sp::DebugLog::Get().CountContaining("ir"), 2u);
  EXPECT_EQ(sp::DebugLog::Get().CountContaining("absent"), 0u);
}

TEST(DebugLogTest, TheEngineWritesItsLogFileUnderTheDataFolder) {
  sptest::TempDir dir;
  {
    sp::EngineConfig config;
    config.openStore = sp::PrefsStore::Open;
    config.dataDir = dir.path();
    config.cacheDir = dir.path() / "cache";
    config.logToFile = true;
    // The inner scope destroys the engine before the file is read back. The mute is active while
    // the line is logged, so the file has to receive it all the same.
    sp::Engine engine(config);
    sp::ScopedLogMute mute;
    sp::Log("a line for the file");
  }
  std::ifstream in(dir.path() / "strikepoint.log");
  ASSERT_TRUE(in.good());
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("a line for the file"), std::string::npos);
}

} // namespace

namespace {
// The log file once grew forever: past its cap it moves aside, and only a few old ones stay.
TEST(DebugLogTest, TheLogFileIsRotatedAtItsCapKeepingAFewOldOnes) {
  sptest::TempDir dir;
  const auto file = dir.path() / "strikepoint.log";
  // That is 16384 bytes. Each line below is a little over 1000, so one file holds about 16 of them
  // and the loop has to rotate many times.
  constexpr std::size_t kCap = 16 * 1024;
  {
    sp::ScopedLogMute mute;
    sp::DebugLog::Get().AttachFile(file, kCap);
    const std::string line(1000, 'x');
    for (int i = 0; i < 200; ++i) sp::Log("{} {}", i, line); // about 12 caps' worth
    sp::Log("the last line");
    // Detached before the files are inspected; the log outlives this test and must not keep
    // writing into its temporary folder.
    sp::DebugLog::Get().DetachFile();
  }
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
    names.push_back(e.path().filename().string());
    // The cap holds for old and current files alike, so even the line that triggers a rotation may
    // not push a file past it.
    EXPECT_LE(std::filesystem::file_size(e.path()), kCap) << e.path();
  }
  // A directory is listed in no particular order, so the names are sorted before they are
  // compared. Digits sort before letters, which puts the numbered files ahead of
  // "strikepoint.log".
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"strikepoint.1.log", "strikepoint.2.log", "strikepoint.3.log",
                                             "strikepoint.log"}));
  // The newest lines belong in the file without a number; the numbered ones hold older output.
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("the last line"), std::string::npos);
}
} // namespace
