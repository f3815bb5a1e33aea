// The console's line and reference parser on the real menu scene: each input is one line
// (tokens, JSON values, object paths, field references). Commands that load scenes, run
// time, press buttons, call operations or leave the process are not run, so every input
// meets the same scene; the line is still split and answered in the console's form.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/Console.hpp"
#include "app/Game.hpp"
#include "app/Options.hpp"
#include "core/DebugLog.hpp"

namespace {
// Commands that only read or set fields, positions and flags of the loaded scene.
constexpr std::string_view kCommands[] = {"get",        "set",         "pos",           "move",       "scale",
                                          "active",     "active.self", "text",          "fill",       "count.tag",
                                          "count.name", "objects",     "pref.get",      "pref.has",   "log.count",
                                          "timescale",  "log.last",    "player.weapon", "player.bank"};

struct World {
  std::unique_ptr<app::Game> game;
  std::unique_ptr<app::Console> console;
};

World& TheWorld() {
  static World world = [] {
    sp::DebugLog::Get().SetStderr(false);
    const auto dir = std::filesystem::temp_directory_path() / ("sp-fuzz-console-" + std::to_string(::getpid()));
    app::Options options;
    options.headless = true;
    options.dataDir = dir / "data";
    options.cacheDir = dir / "cache";
    World w;
    w.game = std::make_unique<app::Game>(options);
    w.console = std::make_unique<app::Console>(w.game->engine());
    if (w.console->Execute("scene 0").value_or("") != "ok") std::abort();
    return w;
  }();
  return world;
}
} // namespace

// The world is made before the first input: painting the menu's textures into an empty cache
// takes longer under the sanitizers than the time one input may take.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  (void)TheWorld();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  World& w = TheWorld();
  const std::string line(reinterpret_cast<const char*>(data), size);
  if (line.find('\n') != std::string::npos) return 0; // the console reads one line at a time
  std::vector<app::Token> tokens;
  std::string error;
  if (!app::Tokenize(line, tokens, error) || tokens.empty()) return 0;
  bool allowed = false;
  for (std::string_view c : kCommands) allowed = allowed || tokens[0].text == c;
  if (!allowed) return 0;
  const auto answer = w.console->Execute(line);
  if (answer && answer->rfind("ok", 0) != 0 && answer->rfind("error ", 0) != 0) std::abort();
  if (answer && answer->find('\n') != std::string::npos) std::abort();
  return 0;
}
