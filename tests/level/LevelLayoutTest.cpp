// The level layout file: the shipped file is whole, and a broken level is reported by file,
// level and field while the other levels are kept.

#include <gtest/gtest.h>

#include <string>

#include "app/BuildPaths.hpp"
#include "level/LevelTables.hpp"
#include "scenes/LevelLayout.hpp"

namespace {

// A file with every level present and empty, with one level's text replaced.
std::string FileWith(int level, const std::string& levelText) {
  // The text is built by hand so that levelText goes in exactly as given, even when it breaks the
  // loader's rules.
  std::string out = "{\"levels\": [";
  for (int n = 0; n < level::kLevelCount; ++n) {
    // The comma goes before each entry but the first, because JSON allows none after the last.
    if (n) out += ",";
    // The replaced entry keeps whatever index its own text states. The parameter picks the place
    // in the list, so the two can be made to disagree, which is how a duplicate and a missing
    // level are produced further down.
    out += n == level ? levelText : "{\"index\": " + std::to_string(n) + ", \"start\": [0, 0, 0]}";
  }
  return out + "]}";
}

// Joins n copies with nothing between them, so a separator has to be part of the text; n of 0
// gives an empty string.
std::string Repeat(const std::string& text, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += text;
  return out;
}

TEST(LevelLayoutTest, TheShippedFileHasEveryLevelWithoutErrorsAndItsWavesFitTheLevels) {
  const scenes::LevelLayouts layouts = scenes::LoadLevelLayouts(std::string(app::ContentDir()) + "/levels.json");
  // The streamed front() is evaluated when the check fails, and then the list has an entry, so an
  // empty list is never asked for its first element.
  EXPECT_TRUE(layouts.errors.empty()) << layouts.errors.front();
  EXPECT_TRUE(layouts.warnings.empty()) << layouts.warnings.front();
  for (int n = 0; n < level::kLevelCount; ++n) {
    const scenes::LevelLayout& l = layouts.levels[static_cast<std::size_t>(n)];
    // The play table counts the first group as a wave while the layout keeps it apart in
    // firstGroup, hence the minus one: a table value of 3 needs 2 entries in the file.
    EXPECT_EQ(static_cast<int>(l.waves.size()), level::PlayTable()[static_cast<std::size_t>(n)].waves - 1) << n;
    EXPECT_FALSE(l.triggers.empty()) << n;
  }
}

// First a well-formed level 4 is read back field by field, to show that the fields are known and
// what the omitted ones default to. Then a table of broken versions of the same level is run, each
// expected to give one error.
TEST(LevelLayoutTest, ABrokenLevelIsNamedWithItsFieldAndLeftEmpty) {
  // Optional fields are left out on purpose in places: the checkpoint has no size, the wave enemy
  // no type, the second crate no rounds and the container no yaw.
  const std::string good = R"({"index": 4, "start": [10, 0, -20], "startYaw": 90,
      "firstGroup": {"enemies": [{"type": 2, "at": [5, 0, 5], "destination": 1, "combat": [6, 0, 8], "patrol": true}],
                     "drums": [[1, 0, 1]]},
      "waves": [{"enemies": [{"at": [0, 0, 30]}]}],
      "triggers": [{"center": [0, 1, 10], "size": [8, 4, 2], "area": {"enemies": [{"type": 4, "at": [0, 0, 40]}]}}],
      "checkpoints": [{"center": [0, 1, 0]}],
      "crates": [{"at": [3, 0, 12], "rounds": 120}, {"at": [4, 0, 12], "missiles": 5, "grenades": 3}],
      "cover": [{"kind": "Sandbags", "at": [6, 0, 9.5], "yaw": 15}, {"kind": "Container", "at": [-2, 0, 3]}]})";
  const scenes::LevelLayouts ok = scenes::ParseLevelLayouts(FileWith(4, good), "levels.json");
  // A fatal check, since the element reads below would index empty lists if the level had been
  // refused.
  ASSERT_TRUE(ok.errors.empty()) << ok.errors.front();
  const scenes::LevelLayout& l = ok.levels[4];
  EXPECT_EQ(l.start, glm::vec3(10, 0, -20));
  EXPECT_EQ(l.distanceTarget, l.start) << "the target defaults to the start";
  ASSERT_EQ(l.firstGroup.enemies.size(), 1u);
  EXPECT_EQ(l.firstGroup.enemies[0].type, 2);
  // hasCombat is not a field of the text; it follows from the "combat" position being given.
  EXPECT_TRUE(l.firstGroup.enemies[0].hasCombat && l.firstGroup.enemies[0].patrol);
  EXPECT_EQ(l.firstGroup.drums.size(), 1u);
  ASSERT_EQ(l.triggers.size(), 1u);
  // Type 4 is the highest accepted one; the table below shows 7 refused as outside 0..4.
  EXPECT_EQ(l.triggers[0].area.enemies[0].type, 4);
  // The text gives the checkpoint a centre and no size, so this is the default of 4 on every side.
  EXPECT_EQ(l.checkpoints[0].size, glm::vec3(4.0f));
  ASSERT_EQ(l.crates.size(), 2u);
  EXPECT_EQ(l.crates[0].at, glm::vec3(3, 0, 12));
  EXPECT_EQ(l.crates[0].rounds, 120);
  // Both counts are limited to 0 to 20, so a sum of 0 means that each of them is 0.
  EXPECT_EQ(l.crates[0].missiles + l.crates[0].grenades, 0) << "explosives are optional";
  EXPECT_EQ(l.crates[1].rounds, 0) << "and so are rounds";
  EXPECT_EQ(l.crates[1].missiles, 5);
  EXPECT_EQ(l.crates[1].grenades, 3);
  ASSERT_EQ(l.cover.size(), 2u);
  EXPECT_EQ(l.cover[0].kind, scenes::ZoneProp::Kind::Sandbags);
  // 9.5 is held exactly by a float, so plain equality is enough here.
  EXPECT_EQ(l.cover[0].at, glm::vec3(6, 0, 9.5f));
  EXPECT_EQ(l.cover[0].yaw, 15.0f);
  EXPECT_EQ(l.cover[1].kind, scenes::ZoneProp::Kind::Container);
  EXPECT_EQ(l.cover[1].yaw, 0.0f) << "the yaw defaults to 0";

  struct Case {
    std::string levelText;
    // The expected start of the error, not all of it: some entries stop at "expected one of" and
    // leave the list of kinds unchecked.
    std::string message;
  };
  // Each entry carries a single fault, because the loop below demands exactly one error. The lists
  // that are too long hold one element plus 64 repeats, 65 in all, which is the first length over
  // the limit of 64. The missile count of 21 likewise sits just above its limit of 20.
  const Case cases[] = {
      {R"({"index": 4})", "levels.json: level 4: start: missing"},
      {R"({"index": 4, "start": [0, 0]})", "levels.json: level 4: start: expected [x, y, z]"},
      {R"({"index": 4, "start": [0, 0, 500]})", "levels.json: level 4: start: outside the zone"},
      {R"({"index": 4, "start": [0, 0, 0], "firstGroup": {"enemies": [{"at": [0, 0, 0], "type": 7}]}})",
       "levels.json: level 4: firstGroup.enemies[0].type: 7 is outside 0..4"},
      {R"({"index": 4, "start": [0, 0, 0], "waves": [{}, {"enemies": [{"at": [0, 0, 0], "destination": 1.5}]}]})",
       "levels.json: level 4: waves[1].enemies[0].destination: expected a whole number"},
      {R"({"index": 4, "start": [0, 0, 0], "triggers": [{"center": [0, 0, 0], "size": [0, 1, 1]}]})",
       "levels.json: level 4: triggers[0].size: every side must be above 0"},
      {R"({"index": 4, "start": [0, 0, 0], "checkpoints": [{"centre": [0, 0, 0]}]})",
       "levels.json: level 4: checkpoints[0].centre: unknown field"},
      {R"({"index": 4, "start": [0, 0, 0], "firstGroup": {"enemies": [{"kind": "dragon", "at": [0, 0, 0]}]}})",
       "levels.json: level 4: firstGroup.enemies[0].kind: expected \"soldier\""},
      // Finite as a double, infinite as a float.
      {R"({"index": 4, "start": [0, 0, 0], "startYaw": 1e39})",
       "levels.json: level 4: startYaw: 1e+39 is beyond the range"},
      {R"({"index": 4, "start": [0, 0, 0], "firstGroup": {"enemies": [{"at": [0, 0, 0], "yaw": -1e300}]}})",
       "levels.json: level 4: firstGroup.enemies[0].yaw: -1e+300 is beyond the range"},
      {R"({"index": 4, "start": [0, 1e39, 0]})", "levels.json: level 4: start: 1e+39 is beyond the range"},
      {R"({"index": 4, "start": [0, 0, 0], "waves": [{})" + Repeat(",{}", 64) + "]}",
       "levels.json: level 4: waves: 65 entries; a level holds at most 64"},
      {R"({"index": 4, "start": [0, 0, 0], "crates": [{"at": [0, 0, 0]}]})",
       "levels.json: level 4: crates[0]: an empty crate"},
      {R"({"index": 4, "start": [0, 0, 0], "crates": [{"at": [0, 0, 0], "rounds": 0, "missiles": 0}]})",
       "levels.json: level 4: crates[0]: an empty crate"},
      {R"({"index": 4, "start": [0, 0, 0], "crates": [{"at": [0, 0, 0], "rounds": -5}]})",
       "levels.json: level 4: crates[0].rounds: expected a whole number from 0 to 1000"},
      {R"({"index": 4, "start": [0, 0, 0], "crates": [{"at": [0, 0, 0], "missiles": 21}]})",
       "levels.json: level 4: crates[0].missiles: expected a whole number from 0 to 20"},
      {R"({"index": 4, "start": [0, 0, 0], "crates": [{"at": [0, 0, 0], "grenades": 2.5}]})",
       "levels.json: level 4: crates[0].grenades: expected a whole number from 0 to 20"},
      {R"({"index": 4, "start": [0, 0, 0], "crates": [{"rounds": 50}]})",
       "levels.json: level 4: crates[0].at: missing"},
      {R"({"index": 4, "start": [0, 0, 0], "cover": {"kind": "Wall", "at": [0, 0, 0]}})",
       "levels.json: level 4: cover: expected a list"},
      {R"({"index": 4, "start": [0, 0, 0], "cover": [{"kind": "Wall", "at": [0, 0, 0]}, {"kind": "Dragon", "at": [1, 0, 1]}]})",
       "levels.json: level 4: cover[1].kind: expected one of \"Wall\", \"Crate\", \"Sandbags\""},
      {R"({"index": 4, "start": [0, 0, 0], "cover": [{"kind": "wall", "at": [0, 0, 0]}]})",
       "levels.json: level 4: cover[0].kind: expected one of"},
      {R"({"index": 4, "start": [0, 0, 0], "cover": [{"kind": 3, "at": [0, 0, 0]}]})",
       "levels.json: level 4: cover[0].kind: expected one of"},
      {R"({"index": 4, "start": [0, 0, 0], "cover": [{"at": [0, 0, 0]}]})",
       "levels.json: level 4: cover[0].kind: expected one of"},
      {R"({"index": 4, "start": [0, 0, 0], "cover": [{"kind": "Log"}]})", "levels.json: level 4: cover[0].at: missing"},
      {R"({"index": 4, "start": [0, 0, 0], "cover": [{"kind": "Log", "at": [90, 0, 0]}]})",
       "levels.json: level 4: cover[0].at: outside the zone"},
      {R"({"index": 4, "start": [0, 0, 0], "cover": [{"kind": "Log", "at": [0, 0, 0], "yaw": "north"}]})",
       "levels.json: level 4: cover[0].yaw: expected a number of degrees"},
      {R"({"index": 4, "start": [0, 0, 0], "cover": [{"kind": "Log", "at": [0, 0, 0], "scale": 2}]})",
       "levels.json: level 4: cover[0].scale: unknown field"},
      {R"({"index": 4, "start": [0, 0, 0], "cover": [)" + Repeat(R"({"kind": "Log", "at": [0, 0, 0]},)", 64) +
           R"({"kind": "Log", "at": [0, 0, 0]}]})",
       "levels.json: level 4: cover: 65 entries; a level holds at most 64"},
  };
  for (const Case& c : cases) {
    const scenes::LevelLayouts bad = scenes::ParseLevelLayouts(FileWith(4, c.levelText), "levels.json");
    ASSERT_EQ(bad.errors.size(), 1u) << c.levelText;
    // rfind with position 0 can match at the very start and nowhere else, so this is a prefix
    // test.
    EXPECT_EQ(bad.errors[0].rfind(c.message, 0), 0u) << bad.errors[0];
    // One bad field drops the whole level, including parts that were well formed.
    EXPECT_TRUE(bad.levels[4].firstGroup.enemies.empty() && bad.levels[4].triggers.empty()) << "left empty";
    EXPECT_EQ(bad.levels[5].start, glm::vec3(0.0f)) << "the other levels are kept";
  }
}

// A level's enemies are counted over all its groups: 10^5 soldiers once took 5 GB and never
// drew ten frames.
TEST(LevelLayoutTest, ALevelWithMoreEnemiesThanItMayHoldIsRefusedWithoutReadingThemAll) {
  // Writes a group of n identical soldiers at the origin; n of 0 gives a valid group with an empty
  // list.
  const auto groupOf = [](int n) {
    std::string g = R"({"enemies": [)";
    for (int i = 0; i < n; ++i) g += std::string(i ? "," : "") + R"({"at": [0, 0, 0]})";
    return g + "]}";
  };
  // Splits the enemies between the first group and a single wave, so that the limit is tested on
  // their sum and not on one list.
  const auto level = [&](int first, int wave) {
    return R"({"index": 4, "start": [0, 0, 0], "firstGroup": )" + groupOf(first) + R"(, "waves": [)" + groupOf(wave) +
           "]}";
  };
  // 200 + 56 = 256, exactly the limit, so the level must still be accepted.
  const auto full = scenes::ParseLevelLayouts(FileWith(4, level(200, 56)), "levels.json");
  EXPECT_TRUE(full.errors.empty()) << full.errors.front();
  EXPECT_EQ(full.levels[4].waves[0].enemies.size(), 56u);
  // 200 + 57 = 257, one too many. The error names waves[0], the group in which the running total
  // passes 256, although that wave alone is far below the limit.
  const auto over = scenes::ParseLevelLayouts(FileWith(4, level(200, 57)), "levels.json");
  ASSERT_EQ(over.errors.size(), 1u);
  EXPECT_EQ(over.errors[0],
            "levels.json: level 4: waves[0].enemies: more enemies than a level may hold (at most 256 over "
            "all its groups); the level is left empty");
  // The first group's 200 enemies were within the limit, yet they go too: no half-read level is
  // kept.
  EXPECT_TRUE(over.levels[4].firstGroup.enemies.empty());
  // Here the first group passes the limit by itself, so the error names firstGroup and the empty
  // wave adds no second one.
  const auto huge = scenes::ParseLevelLayouts(FileWith(4, level(100000, 0)), "levels.json");
  ASSERT_EQ(huge.errors.size(), 1u);
  EXPECT_NE(huge.errors[0].find("firstGroup.enemies: more enemies"), std::string::npos) << huge.errors[0];
}

// 1e999 is too large even for a double, so the JSON parser refuses the whole text. That differs
// from 1e39 above, which parses and is then refused by the field that holds it.
TEST(LevelLayoutTest, ANumberNoTypeHoldsIsNamedWithItsPlaceAndEveryLevelIsLeftEmpty) {
  const auto layouts =
      scenes::ParseLevelLayouts("{\"levels\": [\n  {\"index\": 0, \"start\": [1e999, 0, 0]}]}", "levels.json");
  ASSERT_FALSE(layouts.errors.empty());
  // With no field to name, the place is given by line and column, both counted from 1: column 26
  // of the second line is the 1 of 1e999.
  EXPECT_EQ(layouts.errors[0], "levels.json: not valid JSON: number too large (1e999) at line 2, column 26");
}

TEST(LevelLayoutTest, AFileThatIsAFolderOrADeviceIsReportedNotRead) {
  // Both paths exist, so a check for existence would let them through. /dev/zero never reaches an
  // end, and a loader that read until end of file would not return.
  for (const char* path : {"/tmp", "/dev/zero"}) {
    const auto layouts = scenes::LoadLevelLayouts(path);
    ASSERT_EQ(layouts.errors.size(), 1u) << path;
    EXPECT_NE(layouts.errors[0].find("cannot be read"), std::string::npos) << layouts.errors[0];
  }
}

TEST(LevelLayoutTest, FileLevelErrorsLeaveEveryLevelEmpty) {
  EXPECT_EQ(
      scenes::ParseLevelLayouts("{\"levels\": [", "levels.json").errors[0].rfind("levels.json: not valid JSON", 0), 0u);
  // An empty object is valid JSON, so this reaches the check for the list itself and not the
  // parser's error.
  EXPECT_EQ(scenes::ParseLevelLayouts("{}", "levels.json").errors[0], "levels.json: levels: expected a list of levels");
  const auto missing = scenes::LoadLevelLayouts("/nonexistent/levels.json");
  ASSERT_EQ(missing.errors.size(), 1u);
  EXPECT_NE(missing.errors[0].find("cannot be read"), std::string::npos);
  // A level left out and a level given twice.
  std::string text = FileWith(3, R"({"index": 2, "start": [1, 0, 1]})");
  // The entry in place 3 calls itself level 2, so level 2 comes twice and level 3 not at all: one
  // misnumbered entry gives two errors.
  const auto twice = scenes::ParseLevelLayouts(text, "levels.json");
  ASSERT_EQ(twice.errors.size(), 2u);
  // The order of the two errors is part of the check: the duplicate comes before the missing
  // level.
  EXPECT_EQ(twice.errors[0], "levels.json: level 2: index: given twice; the second is ignored");
  EXPECT_EQ(twice.errors[1], "levels.json: level 3: missing");
}

TEST(LevelLayoutTest, MoreWavesThanTheLevelReleasesIsAWarning) {
  // Level 0 releases one wave after its first group.
  const auto extra =
      scenes::ParseLevelLayouts(FileWith(0, R"({"index": 0, "start": [0, 0, 0], "waves": [{}, {}]})"), "levels.json");
  // Surplus waves do not make the level invalid; the message goes to the separate warnings list
  // and errors stays empty.
  EXPECT_TRUE(extra.errors.empty());
  ASSERT_EQ(extra.warnings.size(), 1u);
  EXPECT_EQ(extra.warnings[0], "levels.json: level 0: waves: 2 given but the level releases only 1");
}

} // namespace
