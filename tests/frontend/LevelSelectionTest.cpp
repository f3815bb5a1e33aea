// The mission list, the level stepper and the older grid, through the real menu scene.

#include <array>

#include "frontend/MenuFixture.hpp"

namespace {

using fetest::MenuTest;
using fetest::Script;

// The descriptions as players read them: coins, spaces up to column 24, gold.
const std::array<std::string, 30> kDescriptions{
    "600                     2", "650                     2", "800                     2", "1000                    2",
    "1300                    4", "1450                    3", "1550                    3", "1700                    3",
    "1850                    3", "2000                    5", "2150                    4", "2300                    4",
    "2500                    4", "2625                    4", "2750                    6", "2875                    5",
    "3000                   5",  "3225                    5", "3450                    5", "3675                    7",
    "3800                   6",  "4025                    6", "4250                    6", "4475                    6",
    "4600                    8", "4725                    7", "4800                   7",  "4875                    7",
    "4900                    7", "5000                    8",
};
// Stands in for the description whenever the stepper is past the highest unlocked level.
// ExpectStepper compares whole strings, so the spacing between the two words counts as well.
const std::string kLocked = "Locked                Locked";

// Puts text into the form the console answers for a string: 01 becomes ok "01", quotes included.
// Nothing is escaped here, so it suits only text without quotes or backslashes.
std::string Quoted(const std::string& s) { return "ok \"" + s + "\""; }

// Drives the menu scene through console commands and compares the answers as text. A test stores
// its preferences, calls StartMenu, reaches the selection through Play or ChooseMission, and then
// alternates Step with ExpectStepper. The game keeps its state between calls, so each step builds
// on the one before.
class LevelSelectionTest : public MenuTest {
protected:
  // The stepper as the player sees it: level number, description, whether Play is covered.
  void ExpectStepper(const std::string& number, const std::string& description, bool covered, int level,
                     const std::string& where) {
    // EXPECT rather than ASSERT, so one wrong step reports all four values together, each tagged
    // with `where`.
    EXPECT_EQ(Ask("text /Canvas/LevelSelection/LevelNo_Selection/Level_D_No"), Quoted(number)) << where;
    EXPECT_EQ(Ask("text /Canvas/LevelSelection/LevelNo_Selection/Level_Description"), Quoted(description)) << where;
    EXPECT_EQ(Ask("active /Canvas/LevelSelection/PlayOff"), covered ? "ok true" : "ok false") << where;
    // `level` counts from 0 over the whole game while `number` counts from 1 inside the mission:
    // level 12 is "03" of mission 3. On a locked level the two part, as the number moves on and
    // Level stays at the last open one.
    EXPECT_EQ(Ask("get MainMenu.Level"), "ok " + std::to_string(level)) << where;
  }
  // `side` is the button's name, R_Btn or L_Btn. A failed ASSERT leaves only this helper, so the
  // calling test goes on and its next ExpectStepper reports the step that was not made.
  void Step(const char* side) {
    ASSERT_EQ(Ask(std::string("press /Canvas/LevelSelection/LevelNo_Selection/") + side), "ok");
  }
  // Choose a mission on the mission list and go on to the level selection.
  void ChooseMission(int mission) {
    // Has to start from the open main menu. Pressing a mission only selects it; the list's own
    // Play then opens the selection at level 5 * (mission - 1), so mission 4 opens at 15. At least
    // that many levels must be unlocked, or the scene keeps the mission's button inactive.
    Run({{"press /Canvas/Menu/Missions", "ok"},
         {"press /Canvas/GameMode/Mission" + std::to_string(mission), "ok"},
         {"press /Canvas/GameMode/Play", "ok"}});
  }
};

// Reads the table the scene holds rather than the text on screen. The whole string has to match,
// so a change of spacing fails here as surely as a change of price.
TEST_F(LevelSelectionTest, EveryLevelHasItsDescriptionWithTheGoldInItsColumn) {
  StartMenu();
  for (int k = 0; k < 30; ++k)
    EXPECT_EQ(Ask("get MainMenu.Descriptions[" + std::to_string(k) + "]"), Quoted(kDescriptions[k])) << k;
  // rfind with position 0 can match only at the start, so 0 means the answer begins with "error";
  // the words after it are left open. Index 30 is the first one past 0 to 29.
  EXPECT_EQ(Ask("get MainMenu.Descriptions[30]").rfind("error", 0), 0u) << "there is no 31st level";
}

// With U levels unlocked the selection opens at level min(U, 29), shown as level % 5 + 1 under the
// title of mission level / 5 + 1. So 17 is "03" of mission 4, and 30 is held at 29, "05" of
// mission 6.
TEST_F(LevelSelectionTest, MainMenuPlayOpensTheSelectionAtTheHighestUnlockedLevel) {
  struct Case {
    // Levels 0 up to and including this one are open, so 0 still leaves the first level playable.
    int unlocked;
    const char* title;
    const char* number;
    // num runs from 1 to 5 inside the mission, level from 0 to 29 over the whole game.
    int num, level;
  };
  // The number shown is the level Play loads: a mission's first level reads "01".
  const Case cases[] = {
      {0, "Enemy's Den", "01", 1, 0},
      {5, "Boulder Trail", "01", 1, 5},
      {7, "Boulder Trail", "03", 3, 7},
      {12, "Antarctic Wars", "03", 3, 12},
      {17, "The Dying Forest", "03", 3, 17},
      {24, "Nuclear Dump", "05", 5, 24},
      // Every level done: the last level stays selected with its own description.
      {30, "Civil Defence", "05", 5, 29},
  };
  for (const Case& c : cases) {
    // Stored before StartMenu because the selection is already prepared while the scene starts,
    // not when Play is pressed.
    SetPref("UnlockedLevels", c.unlocked);
    StartMenu();
    const std::string where = "U = " + std::to_string(c.unlocked);
    Run({{"press /Canvas/Menu/Play", "ok"}, {"active /Canvas/LevelSelection", "ok true"}});
    EXPECT_EQ(Ask("text /Canvas/LevelSelection/MissionTitle"), Quoted(c.title)) << where;
    EXPECT_EQ(Ask("get MainMenu.num"), "ok " + std::to_string(c.num)) << where;
    ExpectStepper(c.number, kDescriptions[static_cast<std::size_t>(c.level)], false, c.level, where);
    // Only the screen's name is looked for in the last analytics entry, so its other fields may
    // change without breaking this.
    EXPECT_NE(Ask("analytics.last 1").find("LevelSelection"), std::string::npos) << where;
    // Missions open by fives; the locked look gives way to the live button.
    for (int mission = 2; mission <= 6; ++mission) {
      // With 12 unlocked, missions 2 (from 5) and 3 (from 10) are open and 4 (from 15) is locked.
      // Mission 1 would need 0, so the loop starts at 2.
      const bool open = c.unlocked >= 5 * (mission - 1);
      // The object's own flag is asked for, as the mission list is not the open screen at this
      // point.
      EXPECT_EQ(Ask("active.self /Canvas/GameMode/Mission" + std::to_string(mission)), open ? "ok true" : "ok false")
          << where;
      EXPECT_EQ(Ask("active.self /Canvas/GameMode/Mission" + std::to_string(mission) + "Locked"),
                open ? "ok false" : "ok true")
          << where;
    }
  }
}

// U = 10 is the first level of mission 3, so the very first Right already goes past what is
// unlocked. The number moves to "02" while Level stays at 10, and Left has to land on 10 again and
// not on 9, which belongs to mission 2.
TEST_F(LevelSelectionTest, AtAMissionsFirstLevelTheStepperStandsAtOneAndStepsAsItShows) {
  SetPref("UnlockedLevels", 10);
  StartMenu();
  Run({{"press /Canvas/Menu/Play", "ok"}});
  ExpectStepper("01", kDescriptions[10], false, 10, "opened");
  Step("R_Btn");
  ExpectStepper("02", kLocked, true, 10, "one beyond the unlocked level");
  Step("L_Btn");
  ExpectStepper("01", kDescriptions[10], false, 10, "back");
  EXPECT_EQ(Ask("pref.get LevelNo"), "ok {\"int\":10}") << "what Play will load";
}

// U = 3 opens levels 0 to 3, so four levels of mission 1 are playable and the fifth is locked.
// Three Rights each store their level; the fourth changes only the number, the description and the
// cover. A single Left then makes level 3 playable again.
TEST_F(LevelSelectionTest, SteppingIntoALockedLevelCoversPlayAndKeepsTheLastOpenLevel) {
  SetPref("UnlockedLevels", 3);
  StartMenu();
  ChooseMission(1);
  // LevelMode holds the mission counted from 1, unlike the level, which counts from 0.
  EXPECT_EQ(PrefInt("LevelMode"), Int(1));
  ExpectStepper("01", kDescriptions[0], false, 0, "the mission list opens its first level playable");
  // level + 1 stays below 10 here, so the leading zero can be written as plain text.
  for (int level = 1; level <= 3; ++level) {
    Step("R_Btn");
    ExpectStepper("0" + std::to_string(level + 1), kDescriptions[static_cast<std::size_t>(level)], false, level,
                  "Right to level " + std::to_string(level));
    EXPECT_EQ(PrefInt("LevelNo"), Int(level));
  }
  Step("R_Btn");
  ExpectStepper("05", kLocked, true, 3, "into the locked level");
  EXPECT_EQ(PrefInt("LevelNo"), Int(3));
  Step("L_Btn");
  ExpectStepper("04", kDescriptions[3], false, 3, "back from the locked level");
}

// A press at either end moves nothing, yet it still clicks and writes LevelNo. To make the write
// visible, a wrong LevelNo is planted before each press, 17 and then 2, and the level on the
// stepper, 5 or 9, has to replace it.
TEST_F(LevelSelectionTest, TheStepperStopsAtItsEndsButStillClicksAndStoresTheLevel) {
  SetPref("UnlockedLevels", 30);
  StartMenu();
  ChooseMission(2);
  Step("R_Btn"); // level 6, Play uncovered
  Step("L_Btn"); // back to level 5 at "01"
  ExpectStepper("01", kDescriptions[5], false, 5, "at 01");
  // Mission 2 holds levels 5 to 9, so 17 cannot be mistaken for a value the stepper stored
  // earlier.
  SetPref("LevelNo", 17);
  ASSERT_EQ(Ask("frames 1"), "ok");
  Step("L_Btn");
  ASSERT_EQ(Ask("frames 1"), "ok");
  ExpectStepper("01", kDescriptions[5], false, 5, "Left at 01");
  EXPECT_EQ(PrefInt("LevelNo"), Int(5));
  EXPECT_EQ(Ask("audio.last 1"), "ok [\"ui_click\"]");
  // Four Rights from "01" reach "05", which is level 5 + 4 = 9, the last of mission 2.
  for (int k = 0; k < 4; ++k) Step("R_Btn");
  ExpectStepper("05", kDescriptions[9], false, 9, "at 05");
  SetPref("LevelNo", 2);
  Step("R_Btn");
  ExpectStepper("05", kDescriptions[9], false, 9, "Right at 05");
  EXPECT_EQ(PrefInt("LevelNo"), Int(9));
  // A side the handler does not know is accepted with ok and leaves the position alone.
  EXPECT_EQ(Ask("call MainMenu.Buttons_LR \"Up\""), "ok");
  EXPECT_EQ(Ask("get MainMenu.num"), "ok 5");
}

// Tries both ends of the whole game, where a step too far would give level 30 or -1. At U = 30 the
// selection opens at 29, so the first Left must give 28; at U = 0 a Left has to leave level 0 as
// it is.
TEST_F(LevelSelectionTest, TheStepperNeverLeavesTheThirtyLevels) {
  // A finished game: stepping down from the last level reads level 28, never a 31st level.
  SetPref("UnlockedLevels", 30);
  StartMenu();
  ASSERT_EQ(Ask("press /Canvas/Menu/Play"), "ok");
  Step("L_Btn");
  ExpectStepper("04", kDescriptions[28], false, 28, "U = 30, one step down");
  // 28 - 3 = 25, and the number falls from "04" to "01" with it.
  for (int k = 0; k < 3; ++k) Step("L_Btn");
  ExpectStepper("01", kDescriptions[25], false, 25, "U = 30, the mission's first level");

  // A fresh install opens at "01", level 0; there is no step below it.
  SetPref("UnlockedLevels", 0);
  StartMenu();
  ASSERT_EQ(Ask("press /Canvas/Menu/Play"), "ok");
  ExpectStepper("01", kDescriptions[0], false, 0, "fresh install");
  Step("L_Btn");
  ExpectStepper("01", kDescriptions[0], false, 0, "fresh install, a step down");
  EXPECT_EQ(Ask("get MainMenu.num2"), "ok 0");
  EXPECT_EQ(PrefInt("LevelNo"), Int(0));
}

// The same mission has two titles: the scene start writes one and the choice on the mission list
// the other, with an "s" at the end. Both are pinned, so making the texts alike breaks this test.
TEST_F(LevelSelectionTest, MissionFourReadsDifferentlyOnItsButtonAndInThePreparedSelection) {
  SetPref("UnlockedLevels", 15);
  StartMenu();
  // Read before any button is pressed, so this is the title the scene start prepared from U = 15.
  EXPECT_EQ(Ask("text /Canvas/LevelSelection/MissionTitle"), Quoted("The Dying Forest"));
  ChooseMission(4);
  EXPECT_EQ(Ask("text /Canvas/LevelSelection/MissionTitle"), Quoted("The Dying Forests"));
  ExpectStepper("01", kDescriptions[15], false, 15, "mission 4");
  EXPECT_EQ(PrefInt("LevelMode"), Int(4));
  EXPECT_EQ(Ask("active /Canvas/GameMode"), "ok false");
  // The mission choice does not look at what is unlocked; only the scene keeps missions out.
  ASSERT_EQ(Ask("call MainMenu.GameModeSelection_Btn 6"), "ok");
  // Mission 6 gives 5 * (6 - 1) = 25 although only 15 is unlocked, because the handler is called
  // past its button.
  EXPECT_EQ(Ask("get MainMenu.Level"), "ok 25");
  // Comes after the call for mission 6 on purpose: Level still being 25 shows that 9 changed
  // nothing.
  ASSERT_EQ(Ask("call MainMenu.GameModeSelection_Btn 9"), "ok");
  EXPECT_EQ(Ask("get MainMenu.Level"), "ok 25") << "no seventh mission";
}

// However the player arrives, the level selection shows an open level with Play available
// and its Back button, and Play leads on to the shop.
TEST_F(LevelSelectionTest, EveryWayInShowsAPlayableLevelAndTheWayBack) {
  // One route to the level selection: the preferences it starts from, the buttons pressed in
  // order, and the stepper expected at its end.
  struct Way {
    const char* name;
    int unlocked;
    // 1 makes the scene start in the level selection by itself, which is why that way needs no
    // presses.
    int levelSelect;
    std::vector<std::string> presses;
    std::string number;
    int level;
  };
  // Routes through the menu's buttons or the shop's Back open at the highest unlocked level, so U
  // = 3 gives "04". Routes through the mission list open at the first level of the mission pressed
  // last, even when more is open: U = 7 with mission 2 gives 5, not 7.
  const std::vector<Way> ways = {
      {"menu Play, fresh install", 0, 0, {"/Canvas/Menu/Play"}, "01", 0},
      {"menu Play, level 8 open", 8, 0, {"/Canvas/Menu/Play"}, "04", 8},
      {"first-play button", 0, 0, {"/Canvas/Menu/FirstTimePlay"}, "01", 0},
      {"mission 1 from the list",
       0,
       0,
       {"/Canvas/Menu/Missions", "/Canvas/GameMode/Mission1", "/Canvas/GameMode/Play"},
       "01",
       0},
      {"mission 2 from the list",
       7,
       0,
       {"/Canvas/Menu/Missions", "/Canvas/GameMode/Mission2", "/Canvas/GameMode/Play"},
       "01",
       5},
      {"mission list after a change of mind",
       7,
       0,
       {"/Canvas/Menu/Missions", "/Canvas/GameMode/Mission2", "/Canvas/GameMode/Mission1", "/Canvas/GameMode/Play"},
       "01",
       0},
      {"back out and in through the list",
       3,
       0,
       {"/Canvas/Menu/Play", "/Canvas/LevelSelection/Back", "/Canvas/Menu/Missions", "/Canvas/GameMode/Mission1",
        "/Canvas/GameMode/Play"},
       "01",
       0},
      {"list, back, then menu Play",
       3,
       0,
       {"/Canvas/Menu/Missions", "/Canvas/GameMode/Back", "/Canvas/Menu/Play"},
       "04",
       3},
      {"the shop's Back", 3, 0, {"/Canvas/Menu/Play", "/Canvas/LevelSelection/Play", "/Canvas/Shop/Back"}, "04", 3},
      {"Store, then the shop's Back", 3, 0, {"/Canvas/Menu/Store", "/Canvas/Shop/Back"}, "04", 3},
      {"return through Next", 3, 1, {}, "04", 3},
  };
  for (const Way& way : ways) {
    // Gives every way a fresh game, so that no stored preference or open screen carries over.
    // gtest calls these two only once around the whole test, so the loop pairs them by hand: the
    // first TearDown ends gtest's own SetUp, and the last SetUp is ended by gtest.
    TearDown();
    SetUp();
    SetPref("UnlockedLevels", way.unlocked);
    SetPref("LevelSelect", way.levelSelect);
    StartMenu();
    // In the test body itself an ASSERT ends the whole test, so a press that fails here also skips
    // the ways still to come.
    for (const std::string& press : way.presses) ASSERT_EQ(Ask("press " + press), "ok") << way.name << ": " << press;
    EXPECT_EQ(Ask("active /Canvas/LevelSelection"), "ok true") << way.name;
    EXPECT_EQ(Ask("active /Canvas/Menu"), "ok false") << way.name;
    ExpectStepper(way.number, kDescriptions[static_cast<std::size_t>(way.level)], false, way.level, way.name);
    EXPECT_EQ(Ask("active /Canvas/LevelSelection/Back"), "ok true") << way.name;
    // Pressed only after the checks above, since it leaves the screen they read.
    EXPECT_EQ(Ask("press /Canvas/LevelSelection/Play"), "ok") << way.name;
    EXPECT_EQ(Ask("active /Canvas/Shop"), "ok true") << way.name;
    EXPECT_EQ(Ask("active /Canvas/Shop/Back"), "ok true") << way.name << ": the shop has its way back";
  }
}

// Until a mission is chosen the list's Play is held back twice: the button cannot be pressed, and
// its handler, called directly, answers ok but opens nothing. GM_Check turns true with the choice,
// and Back clears it.
TEST_F(LevelSelectionTest, TheMissionScreensPlayNeedsAChoiceAndItsBackForgetsIt) {
  StartMenu();
  Run({
      {"press /Canvas/Menu/Missions", "ok"},
      {"active /Canvas/GameMode", "ok true"},
      {"active /Canvas/Menu", "ok false"},
      {"press /Canvas/GameMode/Play", "error"}, // covered until a mission is chosen
      {"call MainMenu.GameMode_Play", "ok"},
      {"active /Canvas/LevelSelection", "ok false"},
      {"press /Canvas/GameMode/Mission1", "ok"},
      {"active /Canvas/GameMode/WeaponLock", "ok false"},
      {"get MainMenu.GM_Check", "ok true"},
      {"press /Canvas/GameMode/Back", "ok"},
      {"get MainMenu.GM_Check", "ok false"},
      {"active /Canvas/Menu", "ok true"},
      {"active.self /Canvas/LevelSelection/PlayOff", "ok true"},
  });
}

// Going through the mission list locks the grid as a whole, and U = 30 shows that progress plays
// no part in it. The level handler is therefore tried first, while the grid is still open, and the
// mission is chosen afterwards.
TEST_F(LevelSelectionTest, TheGridLocksEveryLevelAndThenIgnoresItsButtons) {
  SetPref("UnlockedLevels", 30);
  StartMenu();
  // Before the grid is locked a level button picks its level.
  Run({
      {"call MainMenu.Level_Btn 7", "ok"},
      {"pref.get LevelNo", Int(7)},
      {"get MainMenu.LS_Check", "ok true"},
      {"text /Canvas/LevelSelection/LevelGrid/M_Description", Quoted(kDescriptions[7])},
      {"active.self /Canvas/LevelSelection/LevelGrid/PlayOff", "ok false"},
      // No 31st level and no level before the first.
      {"call MainMenu.Level_Btn 30", "ok"},
      {"call MainMenu.Level_Btn -1", "ok"},
      {"pref.get LevelNo", Int(7)},
  });
  ChooseMission(6);
  EXPECT_EQ(Ask("get MainMenu.i"), "ok 30");
  for (int k = 0; k < 30; ++k) {
    // The first five entries are mission buttons, not levels: k = 0 is Mission2 and k = 4 is
    // Mission6. From k = 5 on the entry is the level of the same place, Level6 to Level30.
    const std::string path = k < 5 ? "/Canvas/GameMode/Mission" + std::to_string(k + 2)
                                   : "/Canvas/LevelSelection/LevelGrid/Level" + std::to_string(k + 1);
    EXPECT_EQ(Ask("active.self " + path + "/Locked"), "ok true") << path;
    EXPECT_EQ(Ask("get " + path + ":Button.enabled"), "ok false") << path;
    EXPECT_EQ(Ask("active.self " + path + "/Score"), "ok false") << path;
    EXPECT_EQ(Ask("get " + path + "/Score/Star2:Image.enabled"), "ok false") << path;
  }
}

// Leaves by Back, comes in again and leaves by Play, so the second entry also proves that Back
// left the selection usable. The entries of Back_Btns follow the open screen: 0 for the menu, 2
// for the level selection, 3 for the shop.
TEST_F(LevelSelectionTest, LeavingTheSelectionGoesBackToTheMenuOrOnToTheShop) {
  SetPref("UnlockedLevels", 8);
  StartMenu();
  Run({
      {"press /Canvas/Menu/Play", "ok"},
      {"press /Canvas/LevelSelection/Back", "ok"},
      {"active /Canvas/Menu", "ok true"},
      {"active /Canvas/LevelSelection", "ok false"},
      {"get MainMenu.num", "ok 1"},
      {"active.self MainMenu.Back_Btns[0]", "ok true"},
      {"press /Canvas/Menu/Play", "ok"},
      {"press /Canvas/LevelSelection/Play", "ok"},
      {"active /Canvas/Shop", "ok true"},
      {"active /Canvas/LevelSelection", "ok false"},
      {"active.self MainMenu.Back_Btns[3]", "ok true"},
      {"active.self MainMenu.Back_Btns[2]", "ok false"},
      {"active.self /Canvas/LevelSelection/LevelGrid/PlayOff", "ok true"},
      {"analytics.last 1", "ok [{\"screen\":\"Shop\"}]"},
  });
}

// LevelSelect works once: the start that finds 1 opens the selection and stores 0 again.
TEST_F(LevelSelectionTest, ComingBackThroughNextOpensTheSelectionOnce) {
  SetPref("UnlockedLevels", 8);
  SetPref("LevelSelect", 1);
  StartMenu();
  Run({
      {"active /Canvas/LevelSelection", "ok true"},
      {"active /Canvas/Menu", "ok false"},
      {"pref.get LevelSelect", Int(0)},
      {"get MainMenu.Level", "ok 8"},
      {"text /Canvas/LevelSelection/LevelNo_Selection/Level_Description", Quoted(kDescriptions[8])},
      {"active.self MainMenu.Back_Btns[2]", "ok true"},
      {"active /Canvas/LevelSelection/PlayOff", "ok false"},
  });
  // No preference is written between the two starts, so the menu can come up here only because the
  // first start cleared the flag.
  StartMenu();
  EXPECT_EQ(Ask("active /Canvas/Menu"), "ok true");
}

} // namespace
