// remote.json from outside: numbers beyond their range or no number at all keep the built-in
// value and name their place; a file over its cap is not read.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/DebugLog.hpp"
#include "remote/RemoteSettings.hpp"
#include "support/EngineFixture.hpp"
#include "support/SourcePaths.hpp"

namespace {

using remote::RemoteSettings;

TEST(RemoteSettingsTest, NumbersOutOfRangeKeepTheBuiltInValuesAndNameTheirPlace) {
  const RemoteSettings builtIn;
  struct Case {
    const char* levelPacks;
    const char* logged;
  };
  const Case cases[] = {
      // 1e300 once became infinity as a float, and overflowed the ray grid's cell count.
      {R"("Positions": [[0, 0, 0], [1e300, 0, 0]])", "levelPacks.Positions[1][0] is 1e+300"},
      {R"("Positions": [[0, 0, -20000]])", "levelPacks.Positions[0][2] is -20000"},
      {R"("version": 1e300)", "\"version\" is not a whole number"},
      {R"("version": 4294967296)", "\"version\" is not a whole number"},
      {R"("version": 2.5)", "\"version\" is not a whole number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.levelPacks);
    sptest::TempDir dir;
    const auto file = dir.path() / "remote.json";
    std::ofstream(file) << "{\"levelPacks\": {" << c.levelPacks << "}}";
    sp::ScopedLogMute mute;
    sp::DebugLog::Get().ClearHistory();
    const RemoteSettings s = RemoteSettings::LoadFile(file);
    EXPECT_EQ(s.Positions, builtIn.Positions);
    EXPECT_EQ(s.version, builtIn.version);
    EXPECT_EQ(sp::DebugLog::Get().CountContaining(c.logged), 1u);
  }
  // In range, they are taken.
  sptest::TempDir dir;
  std::ofstream(dir.path() / "remote.json") << R"({"levelPacks": {"version": 7, "Positions": [[1, 2, -3]]}})";
  const RemoteSettings s = RemoteSettings::LoadFile(dir.path() / "remote.json");
  EXPECT_EQ(s.version, 7);
  ASSERT_EQ(s.Positions.size(), 1u);
  EXPECT_EQ(s.Positions[0], glm::vec3(1, 2, -3));
}

TEST(RemoteSettingsTest, AFileOverItsCapIsNotRead) {
  sptest::TempDir dir;
  const auto file = dir.path() / "remote.json";
  std::ofstream(file) << R"({"moreGames": {"feed": "file:elsewhere.xml"}})" << std::string(70 * 1024, ' ');
  sp::ScopedLogMute mute;
  sp::DebugLog::Get().ClearHistory();
  EXPECT_EQ(RemoteSettings::LoadFile(file).feed, RemoteSettings().feed);
  EXPECT_EQ(sp::DebugLog::Get().CountContaining("is larger than the 65536 bytes allowed"), 1u);
}

TEST(RemoteSettingsTest, TextsThatEndedTheGameInFuzzingKeepTheBuiltInValues) {
  // The first: a number too large for a double, which the parser refuses with an exception of
  // its own kind that was not caught.
  const auto folder =
      std::filesystem::path(sptest::ShippedContentDir()).parent_path() / "tests/fuzz/crashes/fuzz_remote_settings";
  int seen = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    SCOPED_TRACE(entry.path().filename().string());
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    sp::ScopedLogMute mute;
    const RemoteSettings s = RemoteSettings::Parse(text, entry.path().string());
    EXPECT_EQ(s.Positions, RemoteSettings().Positions);
    ++seen;
  }
  EXPECT_GE(seen, 1);
}

} // namespace
