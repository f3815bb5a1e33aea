// strikepoint in the browser: the page's address stands for the command line, the saved
// progress and the caches live in folders kept in the browser's IndexedDB, and the browser
// drives the frames (one per animation frame) instead of a loop of ours.
//
// URL parameters: ?autoplay=N (the bot plays level N and prints its JSON line to the
// browser's console), &seed=S, &skill=X (the bot's skill, 0..1); ?script=FILE runs the
// console commands of FILE (an address on the page's own site) and prints their answers.

#if defined(__EMSCRIPTEN__)

#include <emscripten.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/Autoplay.hpp"
#include "app/Console.hpp"
#include "app/Game.hpp"
#include "app/GlWindow.hpp"
#include "app/Options.hpp"
#include "app/Runners.hpp"
#include "core/DebugLog.hpp"

namespace {
// The folders of the page's file system that IndexedDB keeps across loads.
constexpr const char* kDataDir = "/data";
constexpr const char* kCacheDir = "/cache";
// Where the page puts the script it fetched for ?script=FILE.
constexpr const char* kScriptFile = "/tmp/console-script.txt";

// What the game needs for as long as the page is open: main() returns before the first frame.
struct WebRun {
  app::Options options;
  std::unique_ptr<app::GlWindow> window;
  std::unique_ptr<app::Game> game;
};
std::unique_ptr<WebRun> gRun;
// The frame the browser calls (RunWindow's, which keeps its state on the heap).
app::FrameStep gFrame;

// A console script in the page: a line per browser frame, and a long "frames N" in slices, so
// what the browser does between its frames (a fetch's answer, a save) reaches the game in the
// middle of a script as it does on the desktop. The answers are the same lines.
class ScriptRun {
public:
  ScriptRun(sp::Engine& engine, const std::string& file) : console_(engine), in_(file) {}
  // One browser frame's share; false once the script has ended.
  bool Step() {
    if (framesLeft_ > 0) {
      const long n = std::min(framesLeft_, kSlice);
      (void)console_.Execute("frames " + std::to_string(n));
      framesLeft_ -= n;
      if (framesLeft_ == 0) std::cout << "ok" << std::endl;
      return true;
    }
    std::string line;
    while (!console_.QuitRequested() && std::getline(in_, line)) {
      if (const long n = LongFrames(line); n > 0) {
        framesLeft_ = n;
        return true;
      }
      if (auto answer = console_.Execute(line)) {
        std::cout << *answer << std::endl;
        return true;
      }
    }
    return false;
  }

private:
  static constexpr long kSlice = 10;
  // N of a well-formed "frames N" longer than a slice, else 0 (the console answers the rest).
  static long LongFrames(const std::string& line) {
    std::istringstream words(line);
    std::string command, rest;
    long n = 0;
    if (!(words >> command) || command != "frames" || !(words >> n) || (words >> rest)) return 0;
    return n > kSlice ? n : 0;
  }

  app::Console console_;
  std::ifstream in_;
  long framesLeft_ = 0;
};
std::unique_ptr<ScriptRun> gScript;

// The command line that the page's URL parameters stand for.
std::vector<std::string> UrlArguments() {
  char* text = reinterpret_cast<char*>(
      EM_ASM_INT({ return stringToNewUTF8(Module.spUrlArguments(UTF8ToString($0))); }, kScriptFile));
  std::vector<std::string> args;
  std::string line;
  for (const char* c = text; *c; ++c) {
    if (*c == '\n') {
      args.push_back(line);
      line.clear();
    } else {
      line += *c;
    }
  }
  if (*text) args.push_back(line);
  std::free(text);
  return args;
}

// Tells the page the game has started, or why not (the page shows it).
void Report(bool ok, const std::string& message) {
  EM_ASM(
      {
        if (Module.onGameStatus) Module.onGameStatus($0, UTF8ToString($1));
      },
      ok, message.c_str());
}
} // namespace

// Called by the page once the folders are read back from IndexedDB.
extern "C" EMSCRIPTEN_KEEPALIVE void sp_web_start() {
  std::vector<std::string> args{"--data-dir", kDataDir, "--cache-dir", kCacheDir};
  for (std::string& a : UrlArguments()) args.push_back(std::move(a));
  auto parsed = app::ParseOptions(args);
  if (const auto* error = std::get_if<std::string>(&parsed)) {
    std::cerr << "strikepoint: " << *error << '\n';
    Report(false, *error);
    return;
  }
  gRun = std::make_unique<WebRun>(WebRun{std::get<app::Options>(parsed), nullptr, nullptr});
  gRun->game = std::make_unique<app::Game>(gRun->options);

  if (gRun->options.console) {
    // The commands run on the virtual clock, a line per browser frame; each answer is a line
    // of the console.
    Report(true, "console");
    gScript = std::make_unique<ScriptRun>(gRun->game->engine(), gRun->options.script);
    emscripten_set_main_loop(
        [] {
          if (gScript->Step()) return;
          std::cout << "strikepoint: script done" << std::endl;
          emscripten_cancel_main_loop();
        },
        0, 1);
    return;
  }
  if (gRun->options.autoplay) {
    // The bot plays on the virtual clock in one go, as headless; its line goes to the console.
    sp::Engine& engine = gRun->game->engine();
    Report(true, "autoplay");
    const int code = app::RunAutoplay(*gRun->game, gRun->options, std::cout, [&engine] {
      engine.Step(app::kVirtualFrame);
      return true;
    });
    std::cout << "autoplay exit " << code << std::endl;
    return;
  }

  const int code = app::RunWindow(*gRun->game, gRun->options, gRun->window, [](const app::FrameStep& step) {
    Report(true, "running");
    // The browser calls the frame at its display rate from here on. The call does not return:
    // it unwinds to the browser (RunWindow's clean-up is for a closed window, which a page
    // never has), so the frame and all it uses live outside its stack.
    gFrame = step;
    emscripten_set_main_loop(
        [] {
          if (!gFrame()) emscripten_cancel_main_loop();
        },
        0, 1);
    return 0;
  });
  if (code < 0) Report(false, "no WebGL 2");
}

int main() {
  // The saved folders are read back from IndexedDB first; then the page starts the game (at
  // once for test runs, after a tap or click for a player, which also unlocks sound). See
  // packaging/web/strikepoint-pre.js.
  EM_ASM(
      {
        Module.spMountFolders([ UTF8ToString($0), UTF8ToString($1) ], UTF8ToString($2));
      },
      kDataDir, kCacheDir, kScriptFile);
  return 0;
}

#endif
