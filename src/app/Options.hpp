#pragma once
// The command line of the strikepoint executable.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace app {

// A screenshot without --seed uses this one, so the same command gives the same picture.
inline constexpr std::uint64_t kScreenshotSeed = 20261222;

struct Options {
  bool headless = false;        // no window
  bool console = false;         // automation commands from standard input (or --script)
  std::string script;           // a file of console commands instead of standard input
  std::optional<int> frames;    // headless: run this many frames, then stop; screenshot: frames before the picture
  std::filesystem::path screenshot;  // render into a window and write the last frame to this PNG, then stop
  int scene = 0;                // the scene the run starts on (0 the menu, 1 the gameplay scene)
  std::filesystem::path dataDir;
  std::filesystem::path cacheDir;
  std::filesystem::path contentDir;  // the game's data files (levels, animator graphs, settings); empty: the shipped ones
  std::optional<std::uint64_t> seed;
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool help = false;
};

// Parse the arguments (without the program name); answers the options or an error message.
std::variant<Options, std::string> ParseOptions(const std::vector<std::string>& args);
// The usage text printed by --help.
std::string Usage();
// Where settings and progress live by default: $XDG_DATA_HOME/strikepoint or ~/.local/share/strikepoint.
std::filesystem::path DefaultDataDir();
// Where caches live by default: $XDG_CACHE_HOME/strikepoint or ~/.cache/strikepoint.
std::filesystem::path DefaultCacheDir();

} // namespace app
