// `shot FILE`: the real binary under Xvfb with --console --windowed writes the current frame
// as a PNG of the window's size; headless it answers an error and the console goes on. And
// where F12 pictures go.

#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include "app/BuildPaths.hpp"
#include "app/Console.hpp"
#include "app/ScreenshotFiles.hpp"
#include "support/EngineFixture.hpp"
#include "support/GameFixture.hpp"

namespace {

// Set (or with null unset) an environment variable for a scope.
class ScopedEnv {
public:
  // The name is copied and setenv copies the value, so callers may pass c_str() of a temporary, as
  // the folder tests below do.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  // Puts back the old value, or unsets the variable if there was none, so later tests in the
  // process see the environment they would have seen anyway.
  ~ScopedEnv() {
    if (old_) ::setenv(name_.c_str(), old_->c_str(), 1);
    else ::unsetenv(name_.c_str());
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
  std::string name_;
  std::optional<std::string> old_;
};

// The shell's lookup exits with 0 only when the command is found; otherwise the window test is
// skipped rather than failed.
bool HaveXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

// A file that cannot be opened gives an empty string, so a run that wrote nothing shows up as a
// failed comparison.
std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(ShotCommandTest, AWindowedConsoleWritesTheFrameAtTheWindowsSize) {
  if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  sptest::TempDir dir;
  const auto menuPng = dir.path() / "menu.png";
  // Nothing here creates "pics", so the shot command has to make the missing folder itself.
  const auto levelPng = dir.path() / "pics" / "level.png";
  const auto script = dir.path() / "commands.txt";
  // One path is quoted and one is not, to cover both forms. The third shot names a file below
  // menu.png, which is by then a regular file, so that write must fail.
  std::ofstream(script) << "scene 0\nframes 5\nshot \"" << menuPng.string() << "\"\nscene 1\nframes 5\nshot "
                        << levelPng.string() << "\nshot \"" << (menuPng / "under-a-file.png").string() << "\"\nquit\n";
  const auto out = dir.path() / "out.txt";
  // The -a switch lets xvfb-run pick a free display, so parallel runs do not collide. Input comes
  // from /dev/null, leaving the script as the source of commands.
  const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s \"-screen 0 1280x720x24\" '" +
                          std::string(app::GameBinary()) + "' --script '" + script.string() +
                          "' --windowed --width 400 --height 240 --data-dir '" + (dir.path() / "data").string() +
                          "' --cache-dir '" + (dir.path() / "cache").string() + "' >'" + out.string() + "' 2>'" +
                          (dir.path() / "err.txt").string() + "' </dev/null";
  const int status = std::system(cmd.c_str());
  const std::string answers = ReadAll(out);
  // The exit status means something only after a normal exit, hence the order. It must be 0
  // although one shot failed.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << answers << ReadAll(dir.path() / "err.txt");
  // Six commands succeed (scene, frames and shot, twice over) before the seventh answers with the
  // error.
  EXPECT_NE(answers.find("ok\nok\nok\nok\nok\nok\nerror cannot write"), std::string::npos) << answers;
  for (const auto& png : {menuPng, levelPng}) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load(png.string().c_str(), &w, &h, &channels, 4);
    ASSERT_NE(pixels, nullptr) << png << " is not a readable PNG\n" << answers;
    // EXPECT rather than ASSERT, so a wrong size still reaches the call that frees the pixels.
    EXPECT_EQ(w, 400);
    EXPECT_EQ(h, 240);
    stbi_image_free(pixels);
  }
}

class HeadlessShotTest : public sptest::GameFixture {};

TEST_F(HeadlessShotTest, WithoutAWindowShotIsAnErrorAndNothingIsWritten) {
  const auto file = dir_->path() / "x.png";
  Expect({
      {"scene 0", "ok"},
      {"shot \"" + file.string() + "\"", "error"},
      {"shot", "error"},
      {"frames 1", "ok"}, // the console goes on
  });
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(ScreenshotFilesTest, ThePicturesFolderFollowsTheXdgSettings) {
  sptest::TempDir dir;
  const auto config = dir.path() / "config";
  std::filesystem::create_directories(config);
  // The comment line and the desktop entry must be passed over, and $HOME inside the value must be
  // expanded.
  std::ofstream(config / "user-dirs.dirs") << "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                              "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
  struct Case {
    const char* picturesVar; // XDG_PICTURES_DIR, or null for unset
    bool withUserDirs;
    std::filesystem::path expected;
  };
  // The rows go down the order of precedence: the variable beats the user-dirs file, the file
  // beats the default, and Pictures under HOME is used when neither is there.
  const Case cases[] = {
      {"/data/shots", true, "/data/shots"},
      {nullptr, true, dir.path() / "home" / "Bilder"},
      {nullptr, false, dir.path() / "home" / "Pictures"},
  };
  ScopedEnv home("HOME", (dir.path() / "home").string().c_str());
  for (const Case& c : cases) {
    ScopedEnv pictures("XDG_PICTURES_DIR", c.picturesVar);
    // "none" is never created, so that configuration folder holds no user-dirs file.
    ScopedEnv cfg("XDG_CONFIG_HOME", c.withUserDirs ? config.string().c_str() : (dir.path() / "none").string().c_str());
    EXPECT_EQ(app::PicturesDir(), c.expected);
  }
  // A user-dirs file that is endless (a link to a device) is not read: the default stands.
  const auto endless = dir.path() / "endless";
  std::filesystem::create_directories(endless);
  // /dev/zero never reaches an end, so a reader without a bound would hang the test here.
  std::filesystem::create_symlink("/dev/zero", endless / "user-dirs.dirs");
  ScopedEnv pictures("XDG_PICTURES_DIR", nullptr);
  ScopedEnv cfg("XDG_CONFIG_HOME", endless.string().c_str());
  EXPECT_EQ(app::PicturesDir(), dir.path() / "home" / "Pictures");
}

TEST(ScreenshotFilesTest, ATakenNameGetsANumber) {
  sptest::TempDir dir;
  // Both calls get the same fixed time, so they would choose the same name.
  const std::time_t now = 1766613303;
  const auto first = app::NextScreenshotPath(dir.path(), now);
  EXPECT_EQ(first.extension(), ".png");
  EXPECT_EQ(first.filename().string().rfind("strikepoint-", 0), 0u);
  sp::Image picture(4, 3);
  // A name counts as taken once its file exists, so the picture must be written before the second
  // path is asked for.
  ASSERT_TRUE(app::WritePng(first, picture));
  const auto second = app::NextScreenshotPath(dir.path(), now);
  EXPECT_NE(second, first);
  // Numbering starts at 2, the unnumbered file being the first.
  EXPECT_EQ(second.stem().string(), first.stem().string() + "-2");
}

} // namespace
