// The real strikepoint executable driven as scripts drive it: commands on standard input or
// from --script, answers read line by line from standard output, exit codes checked.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/BuildPaths.hpp"
#include "app/ConsoleFixture.hpp"
#include "store/DataFolderLock.hpp"

namespace apptest {
namespace {

// Runs the built game binary as a child process and judges it by its exit code, its standard
// output lines and its standard error text. Game() writes the input to a file, forks, waits and
// packs the result into a GameRun, which ExpectAnswers then compares line by line with the answers
// wanted. The data and cache folders lie in the fixture's dir_, so several runs within one test
// share saved prefs. That is how the restart, lock and damaged content tests carry state from one
// run to the next, and why the order of their runs matters.
struct GameRun {
  int exitCode = -1;            // -1 when it did not exit on its own
  std::vector<std::string> out; // standard output, line by line
  std::string err;
};

// A file that cannot be opened gives an empty string, so a child that died before creating its
// output shows up as no lines rather than as a crash here.
std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class ConsoleEndToEndTest : public ::testing::Test {
protected:
  // Start the game with the arguments and `input` on standard input; wait for it to exit.
  GameRun Game(std::vector<std::string> args, const std::string& input = "") {
    const auto stdinFile = dir_.path() / "stdin.txt";
    const auto stdoutFile = dir_.path() / "stdout.txt";
    const auto stderrFile = dir_.path() / "stderr.txt";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the fork, so the child finds the whole input there.
    std::ofstream(stdinFile, std::ios::binary) << input;
    args.insert(args.begin(), app::GameBinary());
    // These pointers lead into the strings of args, so args must not grow or change between here
    // and execv. The closing nullptr is how execv finds the end of the list.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    const pid_t pid = ::fork();
    // The child leaves through _exit, never by returning: otherwise a second copy of the test
    // runner would go on and flush the same buffers again. Code 126 means a stream file did not
    // open and 127 that execv came back, which it does only on failure. Neither is a code the
    // tests expect.
    if (pid == 0) {
      const int in = ::open(stdinFile.c_str(), O_RDONLY);
      // The file names are the same for every run, so O_TRUNC is what keeps the answers of an
      // earlier run out of this one.
      const int out = ::open(stdoutFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int err = ::open(stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (in < 0 || out < 0 || err < 0) ::_exit(126);
      ::dup2(in, 0);
      ::dup2(out, 1);
      ::dup2(err, 2);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    GameRun run;
    if (pid < 0) {
      ADD_FAILURE() << "fork failed";
      return run;
    }
    // A console that never stops at end of input is a fault; do not hang the suite on it.
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // With WNOHANG, waitpid returns 0 while the child is still running, which leaves room to check
    // the deadline between polls.
    while (::waitpid(pid, &status, WNOHANG) == 0) {
      // SIGKILL cannot be caught, so the blocking waitpid after it returns soon and leaves no
      // zombie. The status then tells of a signal, so exitCode stays -1.
      if (std::chrono::steady_clock::now() > deadline) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        ADD_FAILURE() << "the game did not exit within 60 s";
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A child ended by a signal, such as a crash, has no exit code and keeps the -1 from GameRun.
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    std::istringstream lines(ReadFile(stdoutFile));
    for (std::string line; std::getline(lines, line);) run.out.push_back(line);
    run.err = ReadFile(stderrFile);
    return run;
  }

  // The console with this run's own data and cache folders.
  std::vector<std::string> ConsoleArgs() {
    // The paths are the same on each call within a test, so a second Game() sees the prefs the
    // first one saved.
    return {"--console", "--data-dir", (dir_.path() / "data").string(), "--cache-dir",
            (dir_.path() / "cache").string()};
  }

  // Each answer line against its expectation; "error" stands for any error line.
  static void ExpectAnswers(const GameRun& run, const std::vector<std::string>& expected) {
    // The sizes must match before the loop indexes both lists. ASSERT returns from this helper
    // alone; the calling test goes on.
    ASSERT_EQ(run.out.size(), expected.size()) << ::testing::PrintToString(run.out) << "\nstderr:\n" << run.err;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_TRUE(IsAnswerLine(run.out[i])) << "line " << i + 1 << ": " << run.out[i];
      // Comparing just the "error " prefix leaves the wording of the message free to change.
      if (expected[i] == "error")
        EXPECT_EQ(run.out[i].rfind("error ", 0), 0u) << "line " << i + 1 << ": " << run.out[i];
      else EXPECT_EQ(run.out[i], expected[i]) << "line " << i + 1;
    }
  }

  ScratchDir dir_;
};

// Blank and comment lines get no answer, so the lines up to quit give 14 answers. The two after
// quit must not run: the pref.set would turn Score from 500 into 1, which the restart test would
// notice.
const char* const kSession =
    "# a tester's session\n"
    "\n"
    "count.name Canvas\n"
    "scene 0\n"
    "active /Canvas\n"
    "frames 5\n"
    "advance 0.5\n"
    "timescale\n"
    "fly\n"
    "set Nothing.x \"unclosed\n"
    "scene 99\n"
    "pref.set int Score 500\n"
    "pref.set float Volume 0.39999986\n"
    "pref.set string Name \"Ann Lee\"\n"
    "pref.get Score\n"
    "   # indented comment\n"
    "quit\n"
    "pref.set int Score 1\n"
    "frames 1\n";

// One entry per command, in order. The three errors belong to `fly`, the unclosed quote and `scene
// 99`; the last "ok" is the answer to quit itself.
const std::vector<std::string> kSessionAnswers = {
    "ok 0", // nothing is loaded before `scene`
    "ok",   "ok true", "ok", "ok", "ok 1", "error", "error", "error", "ok", "ok", "ok", "ok {\"int\":500}", "ok",
};

TEST_F(ConsoleEndToEndTest, AScriptOnStandardInputGetsOneAnswerPerCommandUntilQuit) {
  const GameRun run = Game(ConsoleArgs(), kSession);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  ExpectAnswers(run, kSessionAnswers);
}

TEST_F(ConsoleEndToEndTest, AScriptFileAnswersTheSameAsStandardInput) {
  const auto script = dir_.path() / "session.txt";
  std::ofstream(script) << kSession;
  auto args = ConsoleArgs();
  args.insert(args.end(), {"--script", script.string()});
  // If the game read this instead of the script, it would give one answer rather than 14 and the
  // size check would fail.
  const GameRun run = Game(args, "frames 1\n"); // standard input is not read
  EXPECT_EQ(run.exitCode, 0) << run.err;
  ExpectAnswers(run, kSessionAnswers);
}

TEST_F(ConsoleEndToEndTest, AGameOnADataFolderInUseIsToldWhoHoldsItAndPrefSetIsAnError) {
  // Saves a known Score and exits before this process takes the folder, since the lock below can
  // be had only when no game holds it.
  ASSERT_EQ(Game(ConsoleArgs(), "pref.set int Score 500\n").exitCode, 0);
  {
    // This test process owns the folder now, as a running game would.
    sp::DataFolderLock owner(dir_.path() / "data");
    ASSERT_FALSE(owner.Taken());
    const GameRun second = Game(ConsoleArgs(), "pref.get Score\npref.set int Score 7\npref.get Score\n");
    EXPECT_EQ(second.exitCode, 0) << second.err;
    // Reading still works without the lock. The last answer shows that the refused write did not
    // change the value in memory either.
    ExpectAnswers(second, {"ok {\"int\":500}", "error", "ok {\"int\":500}"});
    EXPECT_NE(second.err.find("in use by process " + std::to_string(::getpid())), std::string::npos) << second.err;
  }
  // The block's end destroyed owner and freed the folder, so the kind of write refused above now
  // succeeds.
  const GameRun third = Game(ConsoleArgs(), "pref.set int Score 8\npref.get Score\n");
  ExpectAnswers(third, {"ok", "ok {\"int\":8}"});
}

TEST_F(ConsoleEndToEndTest, PrefsSurviveARestartAndLinesAfterQuitAreNotRun) {
  const GameRun first = Game(ConsoleArgs(), kSession);
  ASSERT_EQ(first.exitCode, 0) << first.err;
  // No quit this time: the end of input ends the console.
  const GameRun second = Game(ConsoleArgs(),
                              "pref.get Score\n"
                              "pref.get Volume\n"
                              "pref.get Name\n"
                              "pref.has Missing\n"
                              "pref.set int Score 501\n");
  EXPECT_EQ(second.exitCode, 0) << second.err;
  // Score is still 500, so the line after quit did not run. Volume comes back to the last digit:
  // saved with six significant digits, 0.39999986 would have become 0.4.
  ExpectAnswers(second,
                {"ok {\"int\":500}", "ok {\"float\":0.39999986}", "ok {\"string\":\"Ann Lee\"}", "ok false", "ok"});
  const GameRun third = Game(ConsoleArgs(), "pref.get Score"); // last line without a line break
  EXPECT_EQ(third.exitCode, 0) << third.err;
  // 501 was written by a run that ended at the end of input, so saving does not depend on quit.
  ExpectAnswers(third, {"ok {\"int\":501}"});
}

TEST_F(ConsoleEndToEndTest, EmptyInputExitsCleanlyWithNoAnswers) {
  const GameRun run = Game(ConsoleArgs(), "");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(run.out.empty()) << ::testing::PrintToString(run.out);
}

TEST_F(ConsoleEndToEndTest, HeadlessFramesPrintsOneSummaryLine) {
  // ConsoleArgs() is not used because it would add --console; the folders are still this test's
  // own.
  const GameRun run = Game({"--headless", "--frames", "5", "--seed", "99", "--data-dir",
                            (dir_.path() / "data").string(), "--cache-dir", (dir_.path() / "cache").string()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(run.out.size(), 1u) << ::testing::PrintToString(run.out);
  EXPECT_EQ(run.out[0].rfind("headless run: scene 0 ", 0), 0u) << run.out[0];
  // The leading space keeps a count such as "15 frames" from matching.
  EXPECT_NE(run.out[0].find(" 5 frames"), std::string::npos) << run.out[0];
  EXPECT_NE(run.out[0].find("seed 99"), std::string::npos) << run.out[0];
}

TEST_F(ConsoleEndToEndTest, BadCommandLinesExitWithTwoAndSayWhyOnStandardError) {
  struct Case {
    std::vector<std::string> args;
    std::string says; // a part of the message on standard error
  };
  // `--seed` and `--content-dir` stand last in their lists and so lack a value. The folder passed
  // as a script does exist, which sets it apart from the missing file.
  const std::vector<Case> cases = {
      {{"--bogus"}, "strikepoint: unknown option --bogus"},
      {{"--frames", "many"}, "strikepoint: --frames"},
      {{"--console", "--seed"}, "strikepoint: --seed"},
      {{"--script", (dir_.path() / "no-such-script.txt").string(), "--data-dir", (dir_.path() / "data").string(),
        "--cache-dir", (dir_.path() / "cache").string()},
       "no-such-script.txt"},
      {{"--script", dir_.path().string()}, "is a folder, not a file"},
      {{"--content-dir"}, "--content-dir needs a folder"},
  };
  for (const auto& c : cases) {
    // A console that started in spite of the bad options would answer this quit with "ok" and exit
    // 0, failing the checks below.
    const GameRun run = Game(c.args, "quit\n");
    EXPECT_EQ(run.exitCode, 2) << ::testing::PrintToString(c.args);
    EXPECT_TRUE(run.out.empty()) << ::testing::PrintToString(c.args) << ": " << ::testing::PrintToString(run.out);
    EXPECT_NE(run.err.find(c.says), std::string::npos) << ::testing::PrintToString(c.args) << ": " << run.err;
  }
}

// The smallest damaged files that once stopped the game at start: a number no type holds in
// the level layouts, the soldier's animator graph and the player's bindings, and settings
// files that are folders. The game names each and goes on.
TEST_F(ConsoleEndToEndTest, ADamagedContentFolderAndBindingsFileNeitherStopTheGameNorLoseProgress) {
  const auto content = dir_.path() / "content";
  std::filesystem::create_directories(content / "anim");
  std::filesystem::create_directories(content / "services.json");
  std::filesystem::create_directories(content / "store_links.json");
  // The layouts stay intact for the first run, so its scenes load while the other files are
  // damaged.
  std::filesystem::copy_file(std::filesystem::path(app::ContentDir()) / "levels.json", content / "levels.json");
  std::ofstream(content / "anim" / "soldier.json") << R"({"states": [{"name": "Idle", "length": 1e999}]})";
  // An ofstream does not create folders, so the data folder must exist before input.json is
  // written into it.
  std::filesystem::create_directories(dir_.path() / "data");
  std::ofstream(dir_.path() / "data" / "input.json") << R"({"settings": {"mouseSensitivity": 1e999}})";
  auto args = ConsoleArgs();
  args.insert(args.end(), {"--content-dir", content.string()});
  // The scenes and frames come before the counts so that the files have been read by then. A count
  // of 1 also shows that each fault is logged once, though two scenes were loaded.
  const GameRun first = Game(args,
                             "pref.set int TotalCoins 1234\n"
                             "scene 0\n"
                             "scene 1\n"
                             "frames 30\n"
                             "log.count \"soldier.json: number too large\"\n"
                             "log.count \"input.json: number too large\"\n"
                             "log.count \"services.json is a folder\"\n"
                             "log.count \"store_links.json is a folder\"\n"
                             "quit\n");
  EXPECT_EQ(first.exitCode, 0) << first.err;
  ExpectAnswers(first, {"ok", "ok", "ok", "ok", "ok 1", "ok 1", "ok 1", "ok 1", "ok"});

  // The message must point at the bad number: counting from 1, the "1" of 1e999 is the 36th
  // character of this line.
  std::ofstream(content / "levels.json", std::ios::trunc) << R"({"levels": [{"index": 0, "start": [1e999, 0, 0]}]})";
  const GameRun second =
      Game(args,
           "scene 1\n"
           "frames 30\n"
           "log.count \"levels.json: not valid JSON: number too large (1e999) at line 1, column 36\"\n"
           "scene 0\n"
           "pref.get TotalCoins\n"
           "quit\n");
  EXPECT_EQ(second.exitCode, 0) << second.err;
  // 1234 was saved by the first run, so progress outlives both damaged starts.
  ExpectAnswers(second, {"ok", "ok", "ok 1", "ok", "ok {\"int\":1234}", "ok"});
}

TEST_F(ConsoleEndToEndTest, PositionsAndValuesBeyondFloatRangeAreRefusedFromTheConsole) {
  // The largest float is about 3.4028e38: 1e39 fits a double but not a float, while -3.4e38 is
  // just inside the range.
  const GameRun run = Game(ConsoleArgs(),
                           "scene 0\n"
                           "move /Canvas 0 1e39 0\n"
                           "pos /Canvas\n"
                           "pref.set float Volume 1e39\n"
                           "pref.set float Volume -3.4e38\n"
                           "pref.has Volume\n"
                           "timescale 1e39\n"
                           "quit\n");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(run.out.size(), 8u) << ::testing::PrintToString(run.out);
  EXPECT_EQ(run.out[1].rfind("error a position lies within the range of a float", 0), 0u) << run.out[1];
  EXPECT_EQ(run.out[2].find("null"), std::string::npos) << "the position stays finite: " << run.out[2];
  EXPECT_EQ(run.out[3], "error a float value lies within the range of a float");
  EXPECT_EQ(run.out[4], "ok");
  // The 1e39 write was refused, so the value found here is the -3.4e38 that followed it.
  EXPECT_EQ(run.out[5], "ok true");
  EXPECT_EQ(run.out[6].rfind("error", 0), 0u);
}

} // namespace
} // namespace apptest
