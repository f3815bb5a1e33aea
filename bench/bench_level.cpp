// A whole headless frame of the game's busiest level (the one with the most enemies to kill),
// with every wave released and the fight under way: the game's own scenes, components and
// systems as a player's run builds them, stepped on the virtual clock. Target: under 0.5 ms.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <system_error>

#include "BusiestLevel.hpp"
#include "app/Game.hpp"
#include "app/Options.hpp"
#include "core/DebugLog.hpp"
#include "core/Engine.hpp"
#include "core/Scene.hpp"
#include "level/Game_Manager.hpp"
#include "level/LevelTables.hpp"
#include "player/SoldierHealth.hpp"
#include "store/Prefs.hpp"

namespace {

// Frames after the load before the waves go, and after they go before timing starts.
constexpr int kSettleFrames = 60;
constexpr int kFightFrames = 300;
// The player cannot die while the frame is measured.
constexpr float kEndlessHealth = 1e9f;

using sp::bench::BusiestLevel;

void BM_BusiestLevelFrame(benchmark::State& state) {
  static std::atomic<int> counter{0};
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("sp-bench-level-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  sp::DebugLog::Get().SetStderr(false);
  const int level = BusiestLevel();
  long enemies = 0;
  {
    app::Options options;
    options.headless = true;
    options.dataDir = dir / "data";
    options.cacheDir = dir / "cache";
    options.seed = 7;
    app::Game game(options);
    sp::Engine& engine = game.engine();
    sp::Prefs::SetInt("LevelNo", level);
    if (!engine.LoadSceneNow(1)) {
      state.SkipWithError("the gameplay scene did not load");
      return;
    }
    const auto keepAlive = [&] {
      if (auto* h = engine.scene().FindObjectOfType<player::SoldierHealth>()) h->health = kEndlessHealth;
    };
    for (int f = 0; f < kSettleFrames; ++f) {
      keepAlive();
      engine.Step(app::kVirtualFrame);
    }
    if (level::Game_Manager* manager = level::Game_Manager::Instance.Get())
      for (int w = 0; w < level::PlayTable()[static_cast<std::size_t>(level)].waves; ++w) manager->Call_Next_Wave();
    for (int f = 0; f < kFightFrames; ++f) {
      keepAlive();
      engine.Step(app::kVirtualFrame);
    }
    for (auto _ : state) {
      keepAlive();
      engine.Step(app::kVirtualFrame);
    }
    enemies = static_cast<long>(engine.scene().CountWithTag("EnemyBody"));
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  sp::DebugLog::Get().ClearHistory();
  state.counters["level"] = level;
  state.counters["live_enemies"] = static_cast<double>(enemies);
}
BENCHMARK(BM_BusiestLevelFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
