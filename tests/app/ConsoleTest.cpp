// The console's line form (one answer line per command, nothing for blanks and comments,
// errors never end it), its tokenizer, reading a stream until quit or end of input, and the
// scene and time commands.

#include <gtest/gtest.h>

#include <sstream>

#include "app/ConsoleFixture.hpp"

namespace apptest {
namespace {

// Sends command lines to a console and checks the answers, then feeds token cases straight to the
// tokenizer. Rows of one table run in order against the same console, so a later row depends on
// the state that earlier rows left. Tests that need objects first load scene 7, whose
// Console_Probe serves as the measuring device: its Ticks count updates and its FixedTicks count
// fixed steps. The Run tests swap single commands for string streams and compare the whole output.
class ConsoleTest : public ConsoleFixture {};

// A trailing carriage return counts as white space, so "\t \r" is a blank line and "frames 1\r"
// still parses its number. A "#" opens a comment even when a valid command follows it directly.
TEST_F(ConsoleTest, BlankLinesAndCommentsAnswerNothingAndEveryOtherLineAnswersOnce) {
  Expect({
      {"", ""},
      {"   ", ""},
      {"\t \r", ""},
      {"# a comment", ""},
      {"   # an indented comment", ""},
      {"#scene 7", ""},
      {"fly", "error"},
      {"fly to the moon", "error"},
      {"Scene 7", "error"}, // command names are case-sensitive
      {"scene 7", "ok"},
      {"frames 1\r", "ok"}, // a script saved with CRLF line ends
      {"  frames   1  ", "ok"},
  });
}

// Good commands are mixed in between the failures to show that a rejected line leaves the console
// usable; the unclosed string and list fail without changing Life, which still reads 100.
TEST_F(ConsoleTest, ErrorsOfEveryKindDoNotStopTheNextCommand) {
  LoadScene();
  Expect({
      {"nonsense", "error"},
      {"frames 1", "ok"},
      {"get Nobody.Life", "error"},           // unknown type
      {"get Console_Probe.Nobody", "error"},  // unknown field
      {"get Console_Probe", "error"},         // no field at all
      {"active /Nobody", "error"},            // unknown object
      {"call Console_Probe.Nobody", "error"}, // unknown operation
      {"set Console_Probe.Label \"unclosed", "error"},
      {"set Console_Probe.Scores [1, 2", "error"},
      {"get Console_Probe.Life", "ok 100"},
      {"frames", "error"},
      {"frames 1", "ok"},
  });
}

// Queries that can have an empty result answer ok with 0 or [] before a scene exists, while
// commands that need a particular object answer an error.
TEST_F(ConsoleTest, NothingIsLoadedUntilSceneIsGiven) {
  Expect({
      {"count.name Player", "ok 0"},
      {"objects Console_Probe", "ok []"},
      {"active /Player", "error"},
      {"get Console_Probe.Life", "error"},
      {"scene 7", "ok"},
      {"count.name Player", "ok 1"},
      {"get Console_Probe.Life", "ok 100"},
  });
}

// The scene number must be a single whole number of a known scene. Life is set to 5 before the
// second load so that its return to 100 proves the objects were rebuilt rather than reused.
TEST_F(ConsoleTest, SceneLoadsNowAndRunsItsFirstFrame) {
  Expect({
      {"scene 99", "error"},
      {"scene -1", "error"},
      {"scene x", "error"},
      {"scene 7.5", "error"},
      {"scene", "error"},
      {"scene 7 8", "error"},
      {"scene 7", "ok"},
      // Start and the first Update ran inside the scene command.
      {"get Console_Probe.Ticks", "ok 1"},
      {"set Console_Probe.Life 5", "ok"},
      // Loading again builds a fresh scene.
      {"scene 7", "ok"},
      {"get Console_Probe.Life", "ok 100"},
      {"get Console_Probe.Ticks", "ok 1"},
  });
}

// Ticks starts at 1 from the load: 3 frames make 4, one second adds 60 for 64, 0.01 s rounds up to
// one frame for 65, and half a second adds 30 for 95. The refused commands at the end must leave
// it at 95.
TEST_F(ConsoleTest, FramesAndAdvanceMoveTheVirtualClockOnly) {
  LoadScene();
  Expect({
      {"get Console_Probe.Ticks", "ok 1"},
      {"get Console_Probe.Ticks", "ok 1"}, // nothing moves between commands
      {"frames 0", "ok"},
      {"get Console_Probe.Ticks", "ok 1"},
      {"frames 3", "ok"},
      {"get Console_Probe.Ticks", "ok 4"},
      {"advance 1", "ok"}, // 60 frames of 1/60 s
      {"get Console_Probe.Ticks", "ok 64"},
      {"advance 0.01", "ok"}, // a part of a frame still runs one
      {"get Console_Probe.Ticks", "ok 65"},
      {"advance 0.5", "ok"},
      {"get Console_Probe.Ticks", "ok 95"},
      {"advance 0", "ok"},
      {"get Console_Probe.Ticks", "ok 95"},
      {"frames -1", "error"},
      {"frames 2.5", "error"},
      {"frames two", "error"},
      {"advance -1", "error"},
      {"advance soon", "error"},
      {"advance", "error"},
      {"get Console_Probe.Ticks", "ok 95"},
  });
}

// At half speed, one second still means 60 frames, so Ticks goes from 1 to 61. A refused scale
// keeps the previous one, which is why the last query still answers 2.
TEST_F(ConsoleTest, AdvanceCountsUnscaledTimeWhateverTheTimeScale) {
  LoadScene();
  Expect({
      {"timescale", "ok 1"},
      {"timescale 0.5", "ok 0.5"},
      {"timescale", "ok 0.5"},
      {"advance 1", "ok"},
      {"get Console_Probe.Ticks", "ok 61"},
      {"timescale 0.39999986", "ok 0.39999986"},
      {"timescale 2", "ok 2"},
      {"timescale -1", "error"},
      {"timescale fast", "error"},
      {"timescale 1 2", "error"},
      {"timescale 1e39", "error"}, // beyond a float: would make game time infinite
      {"timescale", "ok 2"},
  });
}

TEST_F(ConsoleTest, TimeScaleZeroStopsFixedStepsButNotUpdates) {
  LoadScene();
  ASSERT_EQ(Ask("advance 1"), "ok");
  const long fixedBefore = GetInt("Console_Probe.FixedTicks");
  // One second over 0.02 s is 50 steps; 49 leaves room for a step that falls just past the end of
  // the interval.
  EXPECT_GE(fixedBefore, 49) << "one second of fixed steps of 0.02 s at time scale 1";
  ASSERT_EQ(Ask("timescale 0"), "ok 0");
  const long ticksBefore = GetInt("Console_Probe.Ticks");
  ASSERT_EQ(Ask("advance 1"), "ok");
  EXPECT_EQ(GetInt("Console_Probe.FixedTicks"), fixedBefore);
  EXPECT_EQ(GetInt("Console_Probe.Ticks"), ticksBefore + 60);
  ASSERT_EQ(Ask("timescale 1"), "ok 1");
  ASSERT_EQ(Ask("advance 1"), "ok");
  // Counting from fixedBefore also covers the second spent at scale 0. The upper bound of 51 would
  // fail if those stopped steps were made up later, as that would give about 100.
  const long fixedAfter = GetInt("Console_Probe.FixedTicks") - fixedBefore;
  EXPECT_GE(fixedAfter, 49);
  EXPECT_LE(fixedAfter, 51);
}

// Eight input lines give four answers: the blank and the comment are silent, quit itself answers
// ok, and the two lines after it are never run. Ticks is 1 from the load plus 1 from the first
// command.
TEST_F(ConsoleTest, RunAnswersEachCommandOnItsOwnLineUntilQuit) {
  LoadScene();
  std::istringstream in(
      "frames 1\n"
      "\n"
      "# comment\n"
      "bogus\n"
      "get Console_Probe.Ticks\n"
      "quit\n"
      "frames 1\n"
      "get Console_Probe.Ticks\n");
  std::ostringstream out;
  console_->Run(in, out);
  EXPECT_TRUE(console_->QuitRequested());
  std::istringstream lines(out.str());
  std::vector<std::string> got;
  for (std::string line; std::getline(lines, line);) got.push_back(line);
  ASSERT_EQ(got.size(), 4u) << out.str();
  EXPECT_EQ(got[0], "ok");
  // Searching backwards from position 0 can match at the very start alone, so this is a prefix
  // test.
  EXPECT_EQ(got[1].rfind("error ", 0), 0u) << got[1];
  EXPECT_EQ(got[2], "ok 2");
  EXPECT_EQ(got[3], "ok");
  EXPECT_EQ(GetInt("Console_Probe.Ticks"), 2) << "lines after quit must not run";
}

// The last command must run even though no line break ends it, and its answer still gets one.
// Ticks reads 3: one from the load and two from the frames.
TEST_F(ConsoleTest, RunStopsAtEndOfInputWithoutQuit) {
  LoadScene();
  std::istringstream in("frames 2\nget Console_Probe.Ticks"); // no line break at the end
  std::ostringstream out;
  console_->Run(in, out);
  EXPECT_FALSE(console_->QuitRequested());
  EXPECT_EQ(out.str(), "ok\nok 3\n");
}

// --- the tokenizer ---

struct TokenCase {
  std::string line;
  // Expected texts are raw slices of the line: quotes, backslashes and inner spaces stay in, since
  // unescaping is not the tokenizer's job.
  std::vector<std::string> tokens;
};

TEST(ConsoleTokenizeTest, StringsAndBracketsStayWhole) {
  const std::vector<TokenCase> cases = {
      {"set A.b 1", {"set", "A.b", "1"}},
      {"  frames\t 3  ", {"frames", "3"}},
      {"set A.b \"two words\"", {"set", "A.b", "\"two words\""}},
      {"set A.b \"quote \\\" and [bracket\"", {"set", "A.b", "\"quote \\\" and [bracket\""}},
      {"set A.b [1, 2, 3]", {"set", "A.b", "[1, 2, 3]"}},
      {"set A.b [[1, 2], [3]]", {"set", "A.b", "[[1, 2], [3]]"}},
      {"set A.b [\"x ]\", 1]", {"set", "A.b", "[\"x ]\", 1]"}},
      {"pref.get \"a key\"", {"pref.get", "\"a key\""}},
      {"", {}},
  };
  for (const auto& c : cases) {
    std::vector<app::Token> out;
    std::string error;
    ASSERT_TRUE(app::Tokenize(c.line, out, error)) << c.line << ": " << error;
    std::vector<std::string> texts;
    for (const auto& t : out) {
      texts.push_back(t.text);
      // The offset is an index into the original line, so cutting the token's length from there
      // must give the same text, even after leading blanks.
      EXPECT_EQ(c.line.substr(t.offset, t.text.size()), t.text) << "offset of " << t.text << " in " << c.line;
    }
    EXPECT_EQ(texts, c.tokens) << c.line;
  }
}

TEST(ConsoleTokenizeTest, UnclosedStringsAndBracketsAreErrors) {
  // In the third line the backslash escapes the final quote, so the string never closes; in the
  // last, one of two brackets is still open.
  for (const std::string line : {"set A.b \"open", "set A.b [1, 2", "set A.b \"ends with escape\\\"", "x [[1]"}) {
    std::vector<app::Token> out;
    std::string error;
    EXPECT_FALSE(app::Tokenize(line, out, error)) << line;
    EXPECT_FALSE(error.empty()) << line;
  }
}

} // namespace
} // namespace apptest
