/*
 * Turns the command line into an Options value or one error message. ParseOptions first reads the
 * arguments in order, then checks which options go together, and last fills in the folders that
 * were not given and tests their path lengths. The order matters: the checks rely on what was
 * asked for explicitly, and the folder defaults depend on whether the run uses a scratch save.
 * XdgDir finds the default folders and answers an empty path when there is none, which
 * FolderProblem turns into a message.
 */
#include "app/Options.hpp"

#include <fmt/format.h>

#include <cstdlib>

#include "app/BuildPaths.hpp"
#include "core/Charconv.hpp"
#include "store/KeyValueStore.hpp"

namespace app {

namespace {
// Bounds --level to 0..29. The usage text and the error message for --level spell out 29
// themselves, so they must change along with this number.
constexpr int kAutoplayLevels = 30;

// Accepts the text only when all of it is a number: for "12x" the conversion stops at the x, ptr
// falls short of the end and the answer is false. On failure out should not be relied on.
template <class T>
bool ParseNumber(const std::string& s, T& out) {
  const char* end = s.data() + s.size();
  auto [ptr, ec] = sp::FromChars(s.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// The XDG base-directory rules: a variable that is unset, empty or not an absolute path is
// ignored, and the folder under HOME is used. Without an absolute HOME there is no folder of
// ours to use (a name in the shared temporary folder could be taken by anyone first).
std::filesystem::path XdgDir(const char* var, const char* fallback) {
  // The first character decides: an unset variable fails the null test, and an empty or relative
  // one does not start with a slash.
  if (const char* v = std::getenv(var); v && *v == '/') return std::filesystem::path(v) / "strikepoint";
  if (const char* home = std::getenv("HOME"); home && *home == '/')
    return std::filesystem::path(home) / fallback / "strikepoint";
  return {};
}

// Files the game keeps in the cache folder have names of at most this many bytes.
constexpr std::size_t kCacheNameRoom = 256;
// Longest path the system takes for a file.
constexpr std::size_t kMaxPathBytes = 4096;

// Why the folder cannot be used, or empty.
std::string FolderProblem(const std::filesystem::path& folder, const char* what, const char* option,
                          const char* variable, std::size_t limit, const char* because) {
  // Empty here means XdgDir found no folder, since the parser refuses an empty DIR on the command
  // line.
  if (folder.empty())
    return fmt::format(
        "no {} folder: HOME is not set to an absolute path and {} names no absolute path; "
        "pass {} DIR",
        what, variable, option);
  std::error_code ec;
  // The length is measured on the absolute path, because a relative DIR grows by the current
  // folder. If that cannot be worked out, the path is measured as given.
  const std::filesystem::path absolute = std::filesystem::absolute(folder, ec);
  const std::size_t size = (ec ? folder : absolute).string().size();
  if (size > limit)
    return fmt::format("the {} folder's path is {} bytes long; at most {} fit ({}); pass {} DIR with a shorter one",
                       what, size, limit, because, option);
  return {};
}
} // namespace

std::filesystem::path DefaultDataDir() { return XdgDir("XDG_DATA_HOME", ".local/share"); }
std::filesystem::path DefaultCacheDir() { return XdgDir("XDG_CACHE_HOME", ".cache"); }

// The numbers in this text are kept by hand: the level range follows kAutoplayLevels, and the
// defaults follow the initial values in Options.
std::string Usage() {
  return "usage: strikepoint [options]\n"
         "  --headless            run without a window\n"
         "  --frames N            headless: run N frames, then stop\n"
         "  --scene I             start on scene I (0 the menu, 1 the gameplay scene)\n"
         "  --screenshot FILE     render --frames N frames (default 1) on the virtual clock in a\n"
         "                        window, write the last one to FILE as PNG, then stop\n"
         "  --prepare FILE        with --screenshot: console commands from FILE run in the\n"
         "                        window first (open a pop-up, buy, share), then the frames\n"
         "  --console             read automation commands from standard input\n"
         "  --script FILE         read automation commands from FILE (with --screenshot: run\n"
         "                        them in the window before the rendered frames)\n"
         "  --windowed            with --console or --script: draw the frames in a window (for shot)\n"
         "  --data-dir DIR        settings, progress and log (default: XDG data folder)\n"
         "  --cache-dir DIR       caches (default: XDG cache folder)\n"
         "  --content-dir DIR     the game's data files: levels, animator graphs, settings\n"
         "                        (default: the shipped content folder)\n"
         "  --seed N              seed of the random generator\n"
         "  --width W --height H  window size\n"
         "  --fullscreen          start in fullscreen\n"
         "  --quality Q           graphics quality for this run: low, medium or high (over the\n"
         "                        saved setting, until it is changed in the settings)\n"
         "  --version             print the version and build\n"
         "  --autoplay [campaign] a bot plays --level N (or every level in order on one save)\n"
         "                        and prints a JSON line per level; exit 0 when all were won\n"
         "  --level N             with --autoplay: the level (0..29); --frames N ends each level\n"
         "                        after N frames (a timeout)\n"
         "  --bot-skill S         with --autoplay: the bot's skill, 0..1 (default 0.5)\n"
         "  --shots DIR           with --autoplay: play in a window on the virtual clock and\n"
         "                        save a picture of the play into DIR every 5 s of game time\n"
         "  --record FILE         with --autoplay --level N and --headless or --shots: write the\n"
         "                        level's demo (the inputs and the state hashes) to FILE\n"
         "  --replay FILE         play a demo back (headless or in a window; in the window Space\n"
         "                        pauses, + and - play faster and slower) and check its hashes:\n"
         "                        exit 0 when every hash matched, 3 at the first frame that differs\n"
         "  --hash-log FILE       with --autoplay: write every frame's state hashes (per system)\n"
         "  --audio-out FILE      with --autoplay: write what the player hears as a WAV file\n"
         "                        to FILE\n"
         "  --help                this text\n";
}

std::string VersionText() { return std::string("strikepoint ") + GameVersion() + " (" + GameBuild() + ")\n"; }

// Works in two stages so that options may come in any order: the loop only records and checks
// single values, and the rules about combinations run after it. The first problem found is the
// answer. A repeated option with a value keeps the last one.
std::variant<Options, std::string> ParseOptions(const std::vector<std::string>& args) {
  Options o;
  // Separate from o.headless, which --frames and --script also set. Only --headless and --console
  // count as asking for a run without a window, so --screenshot can refuse those and still accept
  // --frames.
  bool askedHeadless = false;
  // Needed because autoplayLevel starts at 0, which looks the same as --level 0.
  bool askedLevel = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument and moves i past it, so the loop does not read it as an option. It
    // takes whatever stands there: in "--shots --headless" the folder is named "--headless". At
    // the end of the list it answers false and leaves out alone.
    auto value = [&](std::string& out) -> bool {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") o.headless = askedHeadless = true;
    else if (a == "--console") o.console = o.headless = askedHeadless = true;
    else if (a == "--fullscreen") o.fullscreen = true;
    else if (a == "--help" || a == "-h") o.help = true;
    else if (a == "--version") o.version = true;
    else if (a == "--windowed") o.windowed = true;
    else if (a == "--script") {
      if (!value(o.script)) return "--script needs a file";
      // Leaves askedHeadless alone, so a script can also prepare a --screenshot.
      o.console = o.headless = true;
    } else if (a == "--frames") {
      int n = 0;
      if (!value(v) || !ParseNumber(v, n) || n < 0) return "--frames needs a whole number of frames (0 or more)";
      // Being optional, frames keeps "not given" apart from 0, and the screenshot check below
      // needs that difference.
      o.frames = n;
      o.headless = true;
    } else if (a == "--scene") {
      int n = 0;
      if (!value(v) || !ParseNumber(v, n) || n < 0) return "--scene needs a scene number (0 or more)";
      o.scene = n;
    } else if (a == "--shots") {
      // An empty path stands for "not given" in the checks after the loop, so an empty value is
      // refused here and for the other path options that follow.
      if (!value(v) || v.empty()) return "--shots needs a folder";
      o.shots = v;
    } else if (a == "--screenshot") {
      if (!value(v) || v.empty()) return "--screenshot needs a file";
      o.screenshot = v;
    } else if (a == "--prepare") {
      if (!value(v) || v.empty()) return "--prepare needs a file of console commands";
      o.prepare = v;
    } else if (a == "--data-dir") {
      if (!value(v) || v.empty()) return "--data-dir needs a folder";
      o.dataDir = v;
    } else if (a == "--cache-dir") {
      if (!value(v) || v.empty()) return "--cache-dir needs a folder";
      o.cacheDir = v;
    } else if (a == "--content-dir") {
      if (!value(v) || v.empty()) return "--content-dir needs a folder";
      o.contentDir = v;
    } else if (a == "--seed") {
      std::uint64_t s = 0;
      if (!value(v) || !ParseNumber(v, s)) return "--seed needs a whole number";
      o.seed = s;
    } else if (a == "--width" || a == "--height") {
      int n = 0;
      if (!value(v) || !ParseNumber(v, n) || n < 64 || n > 16384) return a + " needs a size in pixels (64 to 16384)";
      (a == "--width" ? o.width : o.height) = n;
      // Either option sets this, and the other dimension keeps its default: --width 800 alone
      // gives 800 by 720.
      o.sizeGiven = true;
    } else if (a == "--quality") {
      // A missing value and an unknown name both end as an empty optional and share one message.
      const auto q = value(v) ? sp::ParseQuality(v) : std::nullopt;
      if (!q) return "--quality needs low, medium or high";
      o.quality = q;
    } else if (a == "--audio-out") {
      if (!value(v) || v.empty()) return "--audio-out needs a file";
      o.audioOut = v;
    } else if (a == "--hash-log") {
      if (!value(v) || v.empty()) return "--hash-log needs a file";
      o.hashLog = v;
    } else if (a == "--record") {
      if (!value(v) || v.empty()) return "--record needs a file";
      o.record = v;
    } else if (a == "--replay") {
      if (!value(v) || v.empty()) return "--replay needs a demo file";
      o.replay = v;
    } else if (a == "--autoplay") {
      o.autoplay = true;
      // The word is optional, so it is looked at before it is taken. In "--autoplay --level 3" the
      // next argument is not "campaign" and stays for the loop.
      if (i + 1 < args.size() && args[i + 1] == "campaign") {
        o.autoplayCampaign = true;
        ++i;
      }
    } else if (a == "--level") {
      int n = 0;
      if (!value(v) || !ParseNumber(v, n) || n < 0 || n >= kAutoplayLevels)
        return "--level needs a level number (0 to 29)";
      o.autoplayLevel = n;
      askedLevel = true;
    } else if (a == "--bot-skill") {
      float s = 0;
      // Written as a negated range so that NaN is refused too: both comparisons are false for it,
      // while a test for s < 0 or s > 1 would let it through.
      if (!value(v) || !ParseNumber(v, s) || !(s >= 0.0f && s <= 1.0f)) return "--bot-skill needs a number from 0 to 1";
      o.botSkill = s;
    } else {
      return "unknown option " + a + " (try --help)";
    }
  }
  if (!o.prepare.empty() && o.screenshot.empty()) return "--prepare goes with --screenshot";
  // Must come before the screenshot block, which clears o.console: --screenshot with --script and
  // --windowed passes here only because console is still set.
  if (o.windowed && !o.console) return "--windowed draws the console's frames; it needs --console or --script";
  if (!o.screenshot.empty()) {
    // A picture needs a window, so --frames here counts frames to render, not a headless run.
    // A script sets the scene up first (console commands in the window); it is not a console run.
    o.console = false;
    if (askedHeadless) return "--screenshot renders in a window; it cannot be combined with --headless or --console";
    // An optional without a value does not equal 0, so this catches only an explicit --frames 0; a
    // missing --frames becomes 1 below.
    if (o.frames == 0) return "--screenshot needs --frames 1 or more";
    // Undoes the headless flag that --frames or --script set in the loop.
    o.headless = false;
    if (!o.frames) o.frames = 1;
    if (!o.seed) o.seed = kScreenshotSeed;
  }
  // A demo holds a single level, so a campaign is refused. For the check after this one --frames
  // is not enough, because it sets o.headless but not askedHeadless.
  if (!o.record.empty() && (!o.autoplay || o.autoplayCampaign))
    return "--record goes with --autoplay --level N (one level)";
  // A demo repeats a run on the virtual clock; the window's real clock and its menu are not
  // part of what it keeps.
  if (!o.record.empty() && !askedHeadless && o.shots.empty())
    return "--record needs a run on the virtual clock: add --headless (or --shots DIR to picture it)";
  if (!o.audioOut.empty() && !o.autoplay) return "--audio-out goes with --autoplay (it records the bot's level)";
  if (!o.hashLog.empty() && !o.autoplay) return "--hash-log goes with --autoplay (the bot's frames are what it logs)";
  if (!o.replay.empty()) {
    if (o.autoplay || o.console || !o.screenshot.empty())
      return "--replay plays a demo on its own; leave out --autoplay, --console and --screenshot";
    if (o.seed) return "--replay takes the seed from the demo; leave out --seed";
    if (o.sizeGiven) return "--replay opens the window the demo was recorded in; leave out --width and --height";
    // Without --data-dir the run is marked for a scratch save, which keeps it away from the
    // player's default data folder.
    o.scratchData = o.dataDir.empty();
  }
  if (o.autoplay) {
    // The screenshot is tested by itself because its block has already cleared o.console; --script
    // is caught through console, which it sets.
    if (!o.screenshot.empty() || o.console)
      return "--autoplay cannot be combined with --screenshot, --console or --script";
    if (!o.autoplayCampaign && !askedLevel) return "--autoplay needs --level N or campaign";
    if (o.autoplayCampaign && askedLevel) return "--autoplay campaign plays every level; leave out --level";
    o.scratchData = o.dataDir.empty();
    // Tests the explicit request, so --shots together with --frames 300 is accepted although
    // --frames set o.headless.
    if (!o.shots.empty() && askedHeadless) return "--shots pictures the play in a window; leave out --headless";
  } else if (!o.shots.empty()) {
    return "--shots goes with --autoplay";
  } else if (askedLevel) {
    return "--level goes with --autoplay";
  }
  // A scratch run leaves dataDir empty here; the cache folder below gets its default in either
  // case.
  if (o.dataDir.empty() && !o.scratchData) o.dataDir = DefaultDataDir();
  if (o.cacheDir.empty()) o.cacheDir = DefaultCacheDir();
  // Checked at start: a folder the files cannot be made in would only fail at the first save.
  if (!o.scratchData) {
    // Skipped for scratch runs, whose empty dataDir would be reported as a missing folder.
    const std::string problem =
        FolderProblem(o.dataDir, "data", "--data-dir", "XDG_DATA_HOME", sp::KeyValueStore::MaxFolderBytes(),
                      "the saved-progress database takes a full path of its own below a fixed length");
    if (!problem.empty()) return problem;
  }
  // Checked for scratch runs as well. The limit is 4096 - 256 = 3840 bytes: a path of 3840 passes,
  // one of 3841 is refused.
  const std::string cacheProblem =
      FolderProblem(o.cacheDir, "cache", "--cache-dir", "XDG_CACHE_HOME", kMaxPathBytes - kCacheNameRoom,
                    "the cached files need room for their names");
  if (!cacheProblem.empty()) return cacheProblem;
  if (o.contentDir.empty()) o.contentDir = ContentDir();
  return o;
}

} // namespace app
