#pragma once
// The command line of the strikepoint executable.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "render/RenderQuality.hpp"

namespace app {

// A screenshot without --seed uses this one, so the same command gives the same picture.
inline constexpr std::uint64_t kScreenshotSeed = 20261222;

struct Options {
  bool headless = false;            // no window
  bool console = false;             // automation commands from standard input (or --script)
  std::string script;               // a file of console commands instead of standard input
  bool windowed = false;            // console: draw its frames in a window (so `shot` can take pictures)
  std::optional<int> frames;        // headless: run this many frames, then stop; screenshot: frames before the picture
  std::filesystem::path screenshot; // render into a window and write the last frame to this PNG, then stop
  std::filesystem::path prepare;    // screenshot: console commands run in the window before the frames
  std::filesystem::path shots;      // autoplay: play in a window on the virtual clock, a PNG here every few seconds
  int scene = 0;                    // the scene the run starts on (0 the menu, 1 the gameplay scene)
  std::filesystem::path dataDir;    // settings, progress and the log
  std::filesystem::path cacheDir;   // baked navigation meshes and downloads
  std::filesystem::path
      contentDir; // the game's data files (levels, animator graphs, settings); empty: the shipped ones
  std::optional<std::uint64_t> seed;        // the random seed (none: varied in a window, fixed headless)
  int width = 1280;                         // window width
  int height = 720;                         // window height
  bool fullscreen = false;                  // start in full screen
  std::optional<sp::RenderQuality> quality; // --quality: this run's graphics quality, over the saved one
  bool sizeGiven = false;                   // --width or --height was given: it wins over the saved window size
  bool help = false;                        // print the usage and stop
  bool version = false;                     // print the version and build, then stop
  bool autoplay = false;                    // the bot plays (--autoplay)
  bool autoplayCampaign = false;            // --autoplay campaign: every level in order on one save
  int autoplayLevel = 0;                    // --level N: the level the bot plays
  float botSkill = 0.5f;                    // --bot-skill S: 0 a beginner .. 1 a sharpshooter
  bool scratchData = false;                 // no --data-dir with --autoplay: a fresh save in a new folder
  std::filesystem::path audioOut;           // the mix of a bot level as a 16-bit stereo WAV file
  std::filesystem::path hashLog;            // every frame's state hashes, one line a frame, for comparing runs
  std::filesystem::path record;             // autoplay: write the level's demo (inputs and state hashes) here
  std::filesystem::path replay;             // play this demo back and check its hashes
  bool replayInWindow = false;              // --replay without --headless: watch it in a window
};

// Parse the arguments (without the program name); answers the options or an error message.
std::variant<Options, std::string> ParseOptions(const std::vector<std::string>& args);
// The usage text printed by --help.
std::string Usage();
// The text printed by --version: "strikepoint 0.1 (git 1a2b3c4, Release)".
std::string VersionText();
// Where settings and progress live by default: $XDG_DATA_HOME/strikepoint or ~/.local/share/strikepoint
// (a relative XDG_DATA_HOME is ignored); empty without an absolute HOME.
std::filesystem::path DefaultDataDir();
// Where caches live by default: $XDG_CACHE_HOME/strikepoint or ~/.cache/strikepoint (as above).
std::filesystem::path DefaultCacheDir();

} // namespace app
