// Same seed, same game: the bot's level gives the same state hash at every frame in one
// process and in another, with a cold or a warm cache; the kept demos replay to their hashes;
// a changed input is caught at its frame with the systems named; a demo of other content or
// another version is refused; the file format reads back what it wrote and names damage.

#include <fcntl.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Autoplay.hpp"
#include "app/BuildPaths.hpp"
#include "app/CrashHandler.hpp"
#include "app/DemoFile.hpp"
#include "app/DemoRecorder.hpp"
#include "app/Game.hpp"
#include "app/Options.hpp"
#include "app/Replay.hpp"
#include "app/Runners.hpp"
#include "core/DebugLog.hpp"
#include "core/Engine.hpp"
#include "core/StateHash.hpp"
#include "input/InputSystem.hpp"
#include "support/EngineFixture.hpp"
#include "support/SourcePaths.hpp"

namespace apptest {
namespace {

constexpr int kLevel = 12;
// A seed whose game of level 12 lasts well over a minute (the hashes are compared over 60 s).
constexpr std::uint64_t kSeed = 8;
// Sixty seconds of play; a third of that under the sanitizers, which run it some ten times
// slower (four runs of a minute there outlast the test's time limit on a busy machine).
#if defined(__SANITIZE_ADDRESS__)
constexpr int kPlayFrames = 1200;
#else
constexpr int kPlayFrames = 3600;
#endif

std::filesystem::path DemoDir() {
  return std::filesystem::path(sptest::ShippedContentDir()).parent_path() / "tests" / "app" / "demos";
}

std::string ReadText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs the game binary with `args`; answers its exit status.
int RunGame(const std::string& args, const std::filesystem::path& out, const std::filesystem::path& err) {
  const std::string cmd = fmt::format("'{}' {} > '{}' 2> '{}'", app::GameBinary(), args, out.string(), err.string());
  const int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

app::Options HeadlessOptions(const std::filesystem::path& data, const std::filesystem::path& cache,
                             std::uint64_t seed) {
  app::Options o;
  o.headless = true;
  o.dataDir = data;
  o.cacheDir = cache;
  o.seed = seed;
  return o;
}

// The bot plays the first `frames` frames of the level as --autoplay does; every frame's
// combined hash, as --hash-log writes it.
std::vector<std::string> BotHashes(const app::Options& options, int level, int frames) {
  app::Game game(options);
  sp::Engine& engine = game.engine();
  app::PinAutoplayClock(engine, app::kAutoplayClock);
  std::vector<std::string> out;
  (void)app::PlayLevelWithBot(game, level, options.botSkill, kSeed, [&] {
    if (static_cast<int>(out.size()) >= frames) return false;
    engine.Step(app::kVirtualFrame);
    out.push_back(fmt::format("{:016x}", sp::CombinedHash(sp::HashState(engine))));
    return true;
  });
  return out;
}

app::Demo LoadDemo(const std::filesystem::path& p) {
  auto read = app::ReadDemo(p);
  if (const auto* error = std::get_if<std::string>(&read)) {
    ADD_FAILURE() << *error;
    return {};
  }
  return std::get<app::Demo>(std::move(read));
}

// Replays `demo` as --replay --headless does, in a fresh save.
app::ReplayReport Replay(const app::Demo& demo, const sptest::TempDir& dir) {
  app::Game game(HeadlessOptions(dir.path() / "data", dir.path() / "cache", demo.header.seed));
  sp::Engine& engine = game.engine();
  return app::ReplayLevel(game, demo, [&engine](double dt) {
    engine.Step(dt);
    return true;
  });
}

std::vector<std::filesystem::path> KeptDemos() {
  std::vector<std::filesystem::path> out;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(DemoDir(), ec))
    if (e.path().extension() == ".demo") out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

TEST(DeterminismTest, TheSameSeedGivesTheSameHashAtEveryFrameInOneProcessAndAnother) {
  sp::ScopedLogMute mute;
  sptest::TempDir dir;
  const auto cache = dir.path() / "cache";
  // First with a cold cache (the navigation mesh is baked), then warm (it is loaded).
  const auto cold = BotHashes(HeadlessOptions(dir.path() / "a", cache, kSeed), kLevel, kPlayFrames);
  const auto warm = BotHashes(HeadlessOptions(dir.path() / "b", cache, kSeed), kLevel, kPlayFrames);
  ASSERT_EQ(cold.size(), static_cast<std::size_t>(kPlayFrames));
  ASSERT_EQ(warm.size(), cold.size());
  for (std::size_t i = 0; i < cold.size(); ++i) ASSERT_EQ(warm[i], cold[i]) << "frame " << i + 1;
  // Another seed is another game, so the hashes do see the play.
  const auto other = BotHashes(HeadlessOptions(dir.path() / "c", cache, kSeed + 1), kLevel, 600);
  EXPECT_NE(other.back(), cold[599]);

  // Another process, warm cache: the same line for every frame.
  const auto log = dir.path() / "hashes.log";
  ASSERT_EQ(RunGame(fmt::format("--headless --autoplay --level {} --seed {} --frames {} --data-dir '{}' --cache-dir "
                                "'{}' --hash-log '{}'",
                                kLevel, kSeed, kPlayFrames, (dir.path() / "d").string(), cache.string(), log.string()),
                    dir.path() / "out.txt", dir.path() / "err.txt"),
            1)
      << "a level cut short is not won: " << ReadText(dir.path() / "err.txt");
  std::istringstream lines(ReadText(log));
  std::string line;
  std::size_t n = 0;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    long frame = 0;
    std::string combined;
    words >> frame >> combined;
    ASSERT_LT(n, cold.size());
    ASSERT_EQ(combined, cold[n]) << "frame " << n + 1;
    ++n;
  }
  EXPECT_EQ(n, cold.size());
}

TEST(DemoReplayTest, TheKeptDemosReplayToTheirRecordedHashes) {
  sp::ScopedLogMute mute;
  const auto demos = KeptDemos();
  ASSERT_EQ(demos.size(), 3u) << "three kept demos in " << DemoDir();
  for (const auto& path : demos) {
    const app::Demo demo = LoadDemo(path);
    ASSERT_FALSE(demo.frames.empty()) << path;
    const auto refused = app::RefuseDemo(demo.header, app::GameVersion(), app::ContentHash(app::ContentDir()));
    ASSERT_FALSE(refused) << path << ": " << *refused << " (scripts/record-test-demos records them again)";
    sptest::TempDir dir;
    const app::ReplayReport r = Replay(demo, dir);
    EXPECT_EQ(r.firstDiff, 0) << path << "\n" << app::ReplaySummary(r);
    EXPECT_EQ(r.frames, static_cast<long>(demo.frames.size())) << path;
    EXPECT_EQ(r.checked, r.frames) << path;
  }
}

TEST(DemoReplayTest, AKeptDemoReplaysInAWindowToItsHashes) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  const auto demos = KeptDemos();
  ASSERT_FALSE(demos.empty());
  sptest::TempDir dir;
  // The game's own status goes to a file: xvfb-run may answer for its own cleaning up.
  const auto script = dir.path() / "run.sh";
  const auto code = dir.path() / "code.txt";
  std::ofstream(script) << fmt::format(
      "'{}' --replay '{}' --data-dir '{}' > '{}' 2> '{}'\n"
      "echo $? > '{}'\n",
      app::GameBinary(), demos.front().string(), (dir.path() / "data").string(), (dir.path() / "out.txt").string(),
      (dir.path() / "err.txt").string(), code.string());
  const std::string cmd = fmt::format(
      "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s \"-screen 0 1280x720x24\" sh '{}' </dev/null", script.string());
  (void)std::system(cmd.c_str());
  const std::string out = ReadText(dir.path() / "out.txt");
  EXPECT_EQ(ReadText(code), "0\n") << out << ReadText(dir.path() / "err.txt");
  EXPECT_NE(out.find("frames, every hash matched"), std::string::npos) << out;
}

TEST(DemoReplayTest, AChangedInputIsCaughtAtItsFrameAndTheSystemsAreNamed) {
  sp::ScopedLogMute mute;
  const auto demos = KeptDemos();
  ASSERT_FALSE(demos.empty());
  app::Demo demo = LoadDemo(demos.back());
  // The first turn of the look stick after the first two seconds turns further.
  long changed = 0;
  for (std::size_t f = 120; f < demo.frames.size() && !changed; ++f)
    for (sp::InputRecord& r : demo.frames[f].inputs)
      if (r.kind == sp::InputRecordKind::VirtualAxis && r.a == 2) {
        r.x = r.x > 0.0f ? r.x - 0.5f : r.x + 0.5f;
        changed = static_cast<long>(f) + 1;
        break;
      }
  ASSERT_GT(changed, 0) << "the bot turned in its demo";
  sptest::TempDir dir;
  const app::ReplayReport r = Replay(demo, dir);
  EXPECT_EQ(r.firstDiff, changed) << app::ReplaySummary(r);
  EXPECT_EQ(r.checked, changed - 1);
  EXPECT_EQ(r.namedAt, (changed + app::kDemoTableEvery - 1) / app::kDemoTableEvery * app::kDemoTableEvery);
  EXPECT_NE(std::find(r.systems.begin(), r.systems.end(), "objects"), r.systems.end())
      << "the player turned: " << app::ReplaySummary(r);
  EXPECT_LT(r.frames, static_cast<long>(demo.frames.size())) << "the replay stopped there";
}

TEST(DemoReplayTest, ADemoOfAnotherVersionOrOtherContentIsRefused) {
  app::DemoHeader h;
  h.version = "0.1";
  h.content = "00112233445566778899";
  EXPECT_FALSE(app::RefuseDemo(h, "0.1", h.content));
  const auto otherVersion = app::RefuseDemo(h, "0.2", h.content);
  ASSERT_TRUE(otherVersion);
  EXPECT_NE(otherVersion->find("0.1"), std::string::npos) << *otherVersion;
  EXPECT_NE(otherVersion->find("0.2"), std::string::npos) << *otherVersion;
  const auto otherContent = app::RefuseDemo(h, "0.1", "ffffffffffffffff");
  ASSERT_TRUE(otherContent);
  EXPECT_NE(otherContent->find("other content"), std::string::npos) << *otherContent;

  // The game itself: a kept demo whose header names other content is refused before it starts.
  const auto demos = KeptDemos();
  ASSERT_FALSE(demos.empty());
  sptest::TempDir dir;
  std::string bytes = ReadText(demos.front());
  const auto at = bytes.find("\"content\":\"");
  ASSERT_NE(at, std::string::npos);
  bytes[at + 11] = bytes[at + 11] == '0' ? '1' : '0';
  const auto tampered = dir.path() / "other-content.demo";
  std::ofstream(tampered, std::ios::binary) << bytes;
  EXPECT_EQ(RunGame(fmt::format("--replay '{}' --headless", tampered.string()), dir.path() / "out.txt",
                    dir.path() / "err.txt"),
            2);
  EXPECT_NE(ReadText(dir.path() / "err.txt").find("recorded on other content"), std::string::npos)
      << ReadText(dir.path() / "err.txt");

  // A demo recorded in a window (its device services answered as a window's do) does not
  // replay headless.
  std::string windowed = ReadText(demos.front());
  const auto flag = windowed.find("\"headless\":true");
  ASSERT_NE(flag, std::string::npos);
  windowed.replace(flag, 15, "\"headless\":false");
  const auto inWindow = dir.path() / "window.demo";
  std::ofstream(inWindow, std::ios::binary) << windowed;
  EXPECT_EQ(RunGame(fmt::format("--replay '{}' --headless", inWindow.string()), dir.path() / "out.txt",
                    dir.path() / "err.txt"),
            2);
  EXPECT_NE(ReadText(dir.path() / "err.txt").find("recorded in a window"), std::string::npos)
      << ReadText(dir.path() / "err.txt");
}

TEST(DemoFileTest, FramesReadBackAsWrittenAndDamageIsNamed) {
  sptest::TempDir dir;
  app::DemoHeader h;
  h.version = "9.9";
  h.content = "abcdef0123456789";
  h.seed = 1234567890123ull;
  h.level = 29;
  h.skill = 0.3f;
  h.clock = app::kAutoplayClock;
  h.headless = false;
  h.width = 800;
  h.height = 600;
  std::vector<app::DemoFrame> frames(130);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    app::DemoFrame& f = frames[i];
    f.hash = static_cast<std::uint32_t>(i * 2654435761u);
    if (i % 7 == 0) f.dt = 0.031;
    if (i % 3 == 0) {
      sp::InputRecord r;
      r.kind = sp::InputRecordKind::Finger;
      r.a = 2;
      r.id = -0x7b07;
      r.id2 = 1;
      r.x = 0.25f;
      r.y = -0.0f;
      f.inputs.push_back(r);
      f.inputs.push_back({sp::InputRecordKind::ReleaseAll});
      f.inputs.push_back({sp::InputRecordKind::PadAxis, 3, -32768, 0x7b07});
    }
    if ((i + 1) % app::kDemoTableEvery == 0 || i + 1 == frames.size()) {
      f.all = sp::StateHashes{{"clock", i}, {"objects", ~i}};
      if (i > 100) f.all->push_back({"physics", 7});
    }
  }
  const auto path = dir.path() / "a.demo";
  {
    app::DemoWriter w(path, h);
    ASSERT_TRUE(w.ok());
    for (const auto& f : frames) w.Write(f);
  }
  const app::Demo back = LoadDemo(path);
  EXPECT_EQ(back.header.version, h.version);
  EXPECT_EQ(back.header.content, h.content);
  EXPECT_EQ(back.header.seed, h.seed);
  EXPECT_EQ(back.header.level, h.level);
  EXPECT_EQ(back.header.skill, h.skill);
  EXPECT_EQ(back.header.clock, h.clock);
  EXPECT_EQ(back.header.headless, h.headless);
  EXPECT_EQ(back.header.width, h.width);
  EXPECT_EQ(back.header.height, h.height);
  ASSERT_EQ(back.frames.size(), frames.size());
  for (std::size_t i = 0; i < frames.size(); ++i) {
    EXPECT_EQ(back.frames[i].dt, frames[i].dt) << i;
    EXPECT_EQ(back.frames[i].inputs, frames[i].inputs) << i;
    EXPECT_EQ(back.frames[i].hash, frames[i].hash) << i;
    EXPECT_EQ(back.frames[i].all, frames[i].all) << i;
  }

  // A file cut short, one that is something else, a header that does not parse: each named.
  const std::string bytes = ReadText(path);
  struct Case {
    std::string name, bytes, expect;
  };
  const std::vector<Case> cases = {
      {"cut.demo", bytes.substr(0, bytes.size() - 3), "damaged at frame 130"},
      {"other.demo", "PNG\n{}\n", "is not a strikepoint demo"},
      {"header.demo", "strikepoint-demo 1\n{\"version\":1}\n", "damaged header"},
      {"level.demo",
       "strikepoint-demo 1\n" + std::string(R"({"version":"1","content":"x","seed":1,"level":31,)") +
           R"("skill":0.5,"frame":0.0166,"clock":0,"headless":true})" + "\n",
       "names level 31"},
      {"noheader.demo", "strikepoint-demo 1\n{", "ends inside its header"},
  };
  for (const Case& c : cases) {
    const auto p = dir.path() / c.name;
    std::ofstream(p, std::ios::binary) << c.bytes;
    const auto read = app::ReadDemo(p);
    ASSERT_TRUE(std::holds_alternative<std::string>(read)) << c.name;
    EXPECT_NE(std::get<std::string>(read).find(c.expect), std::string::npos) << std::get<std::string>(read);
  }
  EXPECT_TRUE(std::holds_alternative<std::string>(app::ReadDemo(dir.path() / "missing.demo")));
}

TEST(DemoRecorderTest, TheDemoBeingRecordedIsNamedUntilItIsFinished) {
  sp::ScopedLogMute mute;
  sptest::TempDir dir;
  app::Game game(HeadlessOptions(dir.path() / "data", dir.path() / "cache", kSeed));
  sp::Engine& engine = game.engine();
  auto& input = app::GameInput(engine);
  const auto path = dir.path() / "run.demo";
  app::DemoWriter writer(path, {});
  ASSERT_TRUE(writer.ok());
  EXPECT_EQ(app::RecordingDemoPath(), nullptr);
  {
    app::DemoRecorder recorder(engine, input, writer, app::kVirtualFrame);
    ASSERT_NE(app::RecordingDemoPath(), nullptr);
    EXPECT_EQ(std::string(app::RecordingDemoPath()), path.string());
    for (int i = 0; i < 3; ++i) {
      input.SetVirtualAxis("MoveY", 1.0f); // the same value again is not recorded again
      engine.Step(app::kVirtualFrame);
      recorder.EndFrame();
    }
    recorder.Finish();
    EXPECT_EQ(app::RecordingDemoPath(), nullptr) << "a finished demo is no longer the running one";
  }
  const app::Demo demo = LoadDemo(path);
  ASSERT_EQ(demo.frames.size(), 3u);
  EXPECT_EQ(demo.frames[0].inputs.size(), 1u);
  EXPECT_TRUE(demo.frames[1].inputs.empty());
  EXPECT_TRUE(demo.frames[2].all) << "the last frame carries every system's hash";
}

TEST(DemoOptionsTest, RecordGoesWithOneBotLevelAndReplayStandsAlone) {
  auto rec = app::ParseOptions({"--autoplay", "--level", "4", "--record", "/tmp/a.demo", "--headless"});
  ASSERT_TRUE(std::holds_alternative<app::Options>(rec));
  EXPECT_EQ(std::get<app::Options>(rec).record, "/tmp/a.demo");
  auto rep = app::ParseOptions({"--replay", "/tmp/a.demo"});
  ASSERT_TRUE(std::holds_alternative<app::Options>(rep));
  EXPECT_TRUE(std::get<app::Options>(rep).scratchData) << "a replay plays on a fresh save";
  const std::vector<std::vector<std::string>> refused = {
      {"--record", "/tmp/a.demo"},                               // a recording of what?
      {"--autoplay", "campaign", "--record", "/tmp/a.demo"},     // one level a demo
      {"--autoplay", "--level", "4", "--record"},                // where?
      {"--replay", "/tmp/a.demo", "--seed", "4"},                // the demo has its seed
      {"--replay", "/tmp/a.demo", "--autoplay", "--level", "3"}, // the bot or the demo
      {"--replay", "/tmp/a.demo", "--console"},
      {"--hash-log", "/tmp/h.log", "--headless"},    // frames of the bot only
      {"--replay", "/tmp/a.demo", "--width", "800"}, // the demo's own window
  };
  for (const auto& args : refused) {
    std::string joined;
    for (const auto& a : args) joined += a + " ";
    EXPECT_TRUE(std::holds_alternative<std::string>(app::ParseOptions(args))) << joined;
  }
}

} // namespace
} // namespace apptest

namespace apptest {
namespace {

// A crash while a demo is recorded keeps the demo so far beside the report, and the report
// names it, so the crash can be replayed.
TEST(DemoRecorderTest, ACrashKeepsTheDemoSoFarBesideTheReportAndNamesIt) {
  sptest::TempDir dir;
  const auto folder = dir.path() / "crashes";
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    sp::ScopedLogMute mute;
    const int quiet = ::open("/dev/null", O_WRONLY);
    ::dup2(quiet, 2);
    app::Game game(HeadlessOptions(dir.path() / "data", dir.path() / "cache", kSeed));
    sp::Engine& engine = game.engine();
    auto& input = app::GameInput(engine);
    app::DemoWriter writer(dir.path() / "run.demo", {});
    app::DemoRecorder recorder(engine, input, writer, app::kVirtualFrame);
    for (int i = 0; i < 90; ++i) { // past the first second, so some of it is on disk
      engine.Step(app::kVirtualFrame);
      recorder.EndFrame();
    }
    app::InstallCrashHandler(folder);
    ::raise(SIGSEGV);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  std::filesystem::path report, kept;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    (e.path().extension() == ".demo" ? kept : report) = e.path();
  ASSERT_FALSE(report.empty());
  ASSERT_FALSE(kept.empty()) << "the demo so far is kept";
  EXPECT_EQ(kept.stem(), report.stem()) << "under the report's name";
  EXPECT_GT(std::filesystem::file_size(kept), 0u);
  EXPECT_NE(ReadText(report).find("demo: " + kept.string()), std::string::npos) << ReadText(report);
}

} // namespace
} // namespace apptest
