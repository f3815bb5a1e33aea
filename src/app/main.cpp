// strikepoint: parse options, set the game up, run it (console, headless or window), shut down.

#include <fstream>
#include <iostream>

#include "app/Game.hpp"
#include "app/Options.hpp"
#include "app/Runners.hpp"

namespace {
// A headless run without --frames shows this many frames (ten seconds of game time).
constexpr int kDefaultHeadlessFrames = 600;
} // namespace

int main(int argc, char** argv) {
  const auto parsed = app::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (const auto* error = std::get_if<std::string>(&parsed)) {
    std::cerr << "strikepoint: " << *error << '\n';
    return 2;
  }
  const app::Options& options = std::get<app::Options>(parsed);
  if (options.help) {
    std::cout << app::Usage();
    return 0;
  }

  app::Game game(options);

  if (options.console) {
    if (options.script.empty()) return app::RunConsole(game, std::cin, std::cout);
    std::ifstream script(options.script);
    if (!script) {
      std::cerr << "strikepoint: cannot read the script " << options.script << '\n';
      return 2;
    }
    return app::RunConsole(game, script, std::cout);
  }
  if (!options.headless) {
    const int code = app::RunWindow(game, options);
    if (code >= 0) return code;
    std::cout << "no display found; running headless instead\n";
  }
  return app::RunHeadless(game, options.frames.value_or(kDefaultHeadlessFrames), std::cout);
}
