// strikepoint: parse options, set the game up, run it (console, screenshot, window or
// headless), shut down.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include "app/Autoplay.hpp"
#include "app/BuildPaths.hpp"
#include "app/CrashHandler.hpp"
#include "app/DemoFile.hpp"
#include "app/Game.hpp"
#include "app/GlWindow.hpp"
#include "app/Options.hpp"
#include "app/Replay.hpp"
#include "app/Runners.hpp"
#include "audio/AudioSystem.hpp"
#include "core/Engine.hpp"

namespace {
// A headless run without --frames shows this many frames (ten seconds of game time).
constexpr int kDefaultHeadlessFrames = 600;
} // namespace

int main(int argc, char** argv) {
  app::InstallCrashHandler(app::DefaultCrashDir());
  const auto parsed = app::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (const auto* error = std::get_if<std::string>(&parsed)) {
    std::cerr << "strikepoint: " << *error << '\n';
    return 2;
  }
  app::Options options = std::get<app::Options>(parsed);
  if (options.scratchData) options.dataDir = app::ScratchDataDir();
  if (options.help) {
    std::cout << app::Usage();
    return 0;
  }
  if (options.version) {
    std::cout << app::VersionText();
    return 0;
  }

  // A script is checked before the game starts, so a wrong path costs no start-up.
  std::ifstream script;
  if (!options.script.empty()) {
    // Opening a folder as a stream succeeds and reads as empty: refuse it first.
    std::error_code ec;
    if (std::filesystem::is_directory(options.script, ec)) {
      std::cerr << "strikepoint: the script " << options.script << " is a folder, not a file\n";
      return 2;
    }
    script.open(options.script);
    if (!script) {
      std::cerr << "strikepoint: cannot read the script " << options.script << '\n';
      return 2;
    }
  }

  // A demo is read before the game starts: its header says how to start it.
  app::Demo demo;
  if (!options.replay.empty()) {
    auto read = app::ReadDemo(options.replay);
    if (const auto* error = std::get_if<std::string>(&read)) {
      std::cerr << "strikepoint: " << *error << '\n';
      return 2;
    }
    demo = std::move(std::get<app::Demo>(read));
    if (const auto refused = app::RefuseDemo(demo.header, app::GameVersion(), app::ContentHash(options.contentDir))) {
      std::cerr << "strikepoint: " << *refused << '\n';
      return 2;
    }
    options.seed = demo.header.seed;
    options.botSkill = demo.header.skill;
    // The game is set up as the recorded one was (its device services answer the same way);
    // a window, when asked for, only shows it.
    options.replayInWindow = !options.headless;
    if (!demo.header.headless && !options.replayInWindow) {
      std::cerr << "strikepoint: the demo was recorded in a window and replays only in one (leave out --headless)\n";
      return 2;
    }
    options.headless = demo.header.headless;
    // The screen the recorded run's UI was laid out on.
    options.width = demo.header.width;
    options.height = demo.header.height;
  }

  // Declared before the game so it is destroyed after it: the game's renderer frees its GL
  // objects on the way out and needs the window's context for that.
  std::unique_ptr<app::GlWindow> window;
  app::Game game(options);
  // A windowed start makes its sounds on worker threads while the menu comes up; a headless
  // one too (a sound asked for before it is ready waits for that sound alone, so every run
  // hears the same clips on the same frames).
  if (options.headless)
    if (auto* audio = game.engine().System<sp::AudioSystem>()) audio->library().Preload();

  if (options.console) {
    std::istream& in = options.script.empty() ? std::cin : script;
    if (options.windowed) return app::RunConsoleWindowed(game, options, window, in, std::cout, std::cerr);
    return app::RunConsole(game, in, std::cout);
  }
  if (!options.replay.empty()) return app::RunReplay(game, options, demo, window, std::cout, std::cerr);
  if (options.autoplay) {
    if (!options.shots.empty()) return app::RunAutoplayShots(game, options, window, std::cout, std::cerr);
    if (!options.headless) {
      // A demo anyone can watch: the bot plays in the window on the real clock.
      const int code = app::RunWindow(game, options, window, [&](const app::FrameStep& step) {
        return app::RunAutoplay(game, options, std::cout, step);
      });
      if (code >= 0) return code;
      std::cout << "no display found; the bot plays headless instead\n";
    }
    sp::Engine& engine = game.engine();
    return app::RunAutoplay(game, options, std::cout, [&engine] {
      engine.Step(app::kVirtualFrame);
      return true;
    });
  }
  if (!options.screenshot.empty()) return app::RunScreenshot(game, options, window, std::cout, std::cerr);
  if (!options.headless) {
    const int code = app::RunWindow(game, options, window);
    if (code >= 0) return code;
    std::cout << "no display found; running headless instead\n";
  }
  return app::RunHeadless(game, options.frames.value_or(kDefaultHeadlessFrames), std::cout, options.scene);
}
