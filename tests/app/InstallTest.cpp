// cmake --install into a fresh prefix: the binary runs from there with the data it finds next to
// itself, and the desktop entry, metainfo, icons and man page are in place (and pass the
// desktop's own validators when they are installed).

#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/BuildPaths.hpp"
#include "support/EngineFixture.hpp"

namespace {

// Installs the build into a temporary prefix, runs the installed binary there and then inspects
// the files around it. All external commands go through Shell, which writes to one log file that
// each call overwrites, so `out` holds the output of the latest command. The install has to
// succeed before anything else is worth checking, hence the fatal assertion on it. This id is the
// base name of the desktop entry, the metainfo and the icons.
constexpr const char* kAppId = "io.github.strikepoint.Strikepoint";

// The shell's own lookup decides, by exit code 0. The name is pasted in unquoted, so it must be
// one plain word.
bool Have(const std::string& tool) { return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0; }

// A file that cannot be opened gives an empty string, which makes a later search in it fail rather
// than throw.
std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Run a shell command; answers its exit code, with its output in `out`.
int Shell(const std::string& cmd, const std::filesystem::path& outFile, std::string& out) {
  // Standard input comes from /dev/null so that a tool asking a question gets end of input instead
  // of hanging the test.
  const int status = std::system((cmd + " >'" + outFile.string() + "' 2>&1 </dev/null").c_str());
  out = ReadAll(outFile);
  // std::system returns a wait status, not the exit code, so it has to be unpacked; -1 marks a
  // shell that did not exit normally and never equals an expected 0.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(InstallTest, TheInstalledTreeRunsAndPassesTheValidators) {
  sptest::TempDir dir;
  const auto prefix = dir.path() / "prefix";
  // cmake --install wants the build directory, taken here as the folder that holds the game
  // binary.
  const auto buildDir = std::filesystem::path(app::GameBinary()).parent_path();
  const auto log = dir.path() / "out.txt";
  std::string out;
  ASSERT_EQ(Shell("cmake --install '" + buildDir.string() + "' --prefix '" + prefix.string() + "'", log, out), 0)
      << out;

  const auto binary = prefix / "bin" / "strikepoint";
  ASSERT_TRUE(std::filesystem::exists(binary));
  // Leak detection is switched off because a leak report in a sanitizer build would change the
  // exit code. The data and cache folders point into the temporary directory, which keeps the run
  // away from the user's own.
  ASSERT_EQ(Shell("ASAN_OPTIONS=detect_leaks=0 '" + binary.string() + "' --headless --frames 3 --scene 1 --data-dir '" +
                      (dir.path() / "data").string() + "' --cache-dir '" + (dir.path() / "cache").string() + "'",
                  log, out),
            0)
      << out;
  const auto content = prefix / "share" / "strikepoint" / "content";
  EXPECT_TRUE(std::filesystem::exists(content / "levels.json"));
  // The existence of levels.json does not show that it is used; the content path in the log does.
  EXPECT_NE(ReadAll(dir.path() / "data" / "strikepoint.log").find("content " + content.string()), std::string::npos)
      << "the installed binary reads the installed data";

  const auto desktop = prefix / "share" / "applications" / (std::string(kAppId) + ".desktop");
  const auto metainfo = prefix / "share" / "metainfo" / (std::string(kAppId) + ".metainfo.xml");
  ASSERT_TRUE(std::filesystem::exists(desktop));
  ASSERT_TRUE(std::filesystem::exists(metainfo));
  EXPECT_GT(std::filesystem::file_size(prefix / "share" / "man" / "man6" / "strikepoint.6"), 200u);
  for (int size : {64, 128, 256}) {
    const auto icon = prefix / "share" / "icons" / "hicolor" / (std::to_string(size) + "x" + std::to_string(size)) /
                      "apps" / (std::string(kAppId) + ".png");
    int w = 0, h = 0, channels = 0;
    // Reads the image header without decoding the pixels, and returns 1 on success.
    ASSERT_EQ(stbi_info(icon.string().c_str(), &w, &h, &channels), 1) << icon;
    EXPECT_EQ(w, size);
    EXPECT_EQ(h, size);
    EXPECT_EQ(channels, 4) << "the emblem has a transparent rim";
  }

  // Validators are optional: without the tool the check is skipped and the test still passes.
  if (Have("desktop-file-validate")) {
    EXPECT_EQ(Shell("desktop-file-validate '" + desktop.string() + "'", log, out), 0) << out;
  }
  if (Have("appstreamcli")) {
    EXPECT_EQ(Shell("appstreamcli validate --no-net '" + metainfo.string() + "'", log, out), 0) << out;
  }
}

} // namespace
