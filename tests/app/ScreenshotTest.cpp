// --screenshot end to end: the real binary under Xvfb renders scenes 0 and 1 and writes a PNG
// of the asked size. Once the game draws something (the binary reports what the renderer
// drew), the picture must not be one flat colour.

#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "app/BuildPaths.hpp"
#include "support/EngineFixture.hpp"

namespace {

constexpr const char* kXvfb = "xvfb-run -a -s \"-screen 0 1280x720x24\" ";

bool HaveXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct GameRun {
  int code = -1;
  std::string out; // standard output
  std::string err; // standard error
};

// Run the game binary with `args` through the shell, `prefix` before it (xvfb-run, env).
GameRun RunGame(const sptest::TempDir& dir, const std::string& prefix, const std::string& args) {
  const auto out = dir.path() / "stdout.txt";
  const auto err = dir.path() / "stderr.txt";
  // Sanitized builds: the GL driver and the session bus keep one-time allocations until exit
  // that only full (slow) stacks could attribute; leaks are checked by the in-process tests,
  // so the child runs without the leak check.
  const std::string lsan = "ASAN_OPTIONS=detect_leaks=0 ";
  // The game's own exit code goes to a file: xvfb-run may report a problem of its own while
  // cleaning up after many parallel runs, which says nothing about the game.
  const auto script = dir.path() / "run.sh";
  const auto codeFile = dir.path() / "code.txt";
  std::ofstream(script) << "'" << app::GameBinary() << "' " << args << " --data-dir '" << (dir.path() / "data").string()
                        << "' --cache-dir '" << (dir.path() / "cache").string() << "' >'" << out.string() << "' 2>'"
                        << err.string() << "' </dev/null\necho $? >'" << codeFile.string() << "'\n";
  const std::string cmd = lsan + prefix + "sh '" + script.string() + "' </dev/null";
  const int status = std::system(cmd.c_str());
  GameRun r;
  const std::string code = ReadAll(codeFile);
  r.code = !code.empty() ? std::stoi(code) : WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = ReadAll(out);
  r.err = ReadAll(err);
  return r;
}

TEST(ScreenshotTest, EachSceneRendersToAPngOfTheAskedSize) {
  if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  for (int scene : {0, 1}) {
    SCOPED_TRACE("scene " + std::to_string(scene));
    sptest::TempDir dir;
    const auto png = dir.path() / "shot.png";
    const GameRun r = RunGame(dir, kXvfb,
                              "--screenshot '" + png.string() + "' --frames 10 --scene " + std::to_string(scene) +
                                  " --width 320 --height 200");
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("screenshot: " + png.string() + " (320x200), scene " + std::to_string(scene)),
              std::string::npos)
        << r.out;

    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load(png.string().c_str(), &w, &h, &channels, 4);
    ASSERT_NE(pixels, nullptr) << "not a readable PNG";
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 200);
    std::set<std::uint32_t> colours;
    bool opaque = true;
    for (int i = 0; i < w * h; ++i) {
      const stbi_uc* p = pixels + static_cast<std::ptrdiff_t>(i) * 4;
      colours.insert(static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2]);
      opaque = opaque && p[3] == 255;
    }
    stbi_image_free(pixels);
    EXPECT_TRUE(opaque) << "a screenshot has no transparency";

    // "renderer: on (M meshes, P particles, B UI batches)" or "renderer: off (...)".
    const std::size_t at = r.out.find("renderer: ");
    ASSERT_NE(at, std::string::npos) << r.out;
    unsigned meshes = 0, particles = 0, batches = 0;
    const bool on = std::sscanf(r.out.c_str() + at, "renderer: on (%u meshes, %u particles, %u UI batches)", &meshes,
                                &particles, &batches) == 3;
    if (on && meshes + particles + batches > 0) {
      EXPECT_GT(colours.size(), 1u) << "the renderer drew " << meshes << " meshes, " << particles << " particles and "
                                    << batches << " UI batches, yet the picture is one colour";
    } else {
      // Nothing was drawn: the frame is the clear colour alone, which must still fill the picture.
      EXPECT_EQ(colours.size(), 1u) << r.out;
    }
  }
}

// The bot's play pictured: the short last level played in a window, a picture every five
// seconds of game time, and the level's line printed as in a headless run.
TEST(ScreenshotTest, AutoplayShotsPictureThePlayEveryFiveSeconds) {
  if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  sptest::TempDir dir;
  const auto shots = dir.path() / "shots";
  const GameRun r =
      RunGame(dir, kXvfb, "--autoplay --level 29 --seed 3 --width 320 --height 200 --shots '" + shots.string() + "'");
  ASSERT_NE(r.out.find("{\"level\":29,"), std::string::npos) << r.out << r.err;
  EXPECT_EQ(r.code, r.out.find("\"outcome\":\"won\"") != std::string::npos ? 0 : 1) << r.out;
  int pictures = 0;
  for (const auto& entry : std::filesystem::directory_iterator(shots)) {
    const std::string name = entry.path().filename().string();
    EXPECT_EQ(name.rfind("level-29-", 0), 0u) << name;
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load(entry.path().string().c_str(), &w, &h, &channels, 4);
    ASSERT_NE(pixels, nullptr) << name << " is not a readable PNG";
    stbi_image_free(pixels);
    EXPECT_EQ(w, 320);
    ++pictures;
  }
  EXPECT_GE(pictures, 2) << "a level of ten seconds or more gives a picture every five";
  EXPECT_TRUE(std::filesystem::exists(shots / "level-29-005s.png"));
}

TEST(ScreenshotTest, WithoutADisplayItSaysSoAndExitsWithOne) {
  sptest::TempDir dir;
  const auto png = dir.path() / "shot.png";
  const GameRun r = RunGame(dir, "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 ",
                            "--screenshot '" + png.string() + "' --frames 2");
  EXPECT_EQ(r.code, 1) << r.out << r.err;
  EXPECT_NE(r.err.find("cannot take a screenshot: no display"), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists(png));
}

TEST(ScreenshotTest, AnUnknownSceneOrUnwritableFileFailsWithOne) {
  if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  sptest::TempDir dir;
  const GameRun noScene = RunGame(dir, kXvfb, "--screenshot '" + (dir.path() / "a.png").string() + "' --scene 7");
  EXPECT_EQ(noScene.code, 1) << noScene.out << noScene.err;
  EXPECT_NE(noScene.err.find("there is no scene 7"), std::string::npos) << noScene.err;

  const GameRun noFolder = RunGame(dir, kXvfb, "--screenshot '" + (dir.path() / "missing" / "a.png").string() + "'");
  EXPECT_EQ(noFolder.code, 1) << noFolder.out << noFolder.err;
  EXPECT_NE(noFolder.err.find("cannot write the screenshot"), std::string::npos) << noFolder.err;
}

} // namespace
