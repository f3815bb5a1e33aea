// Navigation costs: baking a 300x300 level with 200 obstacles cold and loading it from the
// cache, and the per-frame cost of moving 60 and 240 agents at time scales 1, 2 and 4.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BenchWorld.hpp"
#include "core/DebugLog.hpp"
#include "core/Engine.hpp"
#include "core/Scene.hpp"
#include "core/Transform.hpp"
#include "nav/NavMeshAgent.hpp"
#include "nav/NavMeshBuilder.hpp"
#include "nav/NavMeshCache.hpp"
#include "nav/NavigationSystem.hpp"

namespace {

constexpr float kSide = 300.0f;
constexpr int kObstacles = 200;

// The benchmark level: a 300x300 floor with crates and buildings (200 unless a scaling run
// asks for more), the same every run.
const sp::NavGeometry& Level(int obstacles = kObstacles) {
  static std::map<int, sp::NavGeometry> levels;
  auto it = levels.find(obstacles);
  if (it != levels.end()) return it->second;
  sp::NavGeometry g;
  g.AddFloor({0, 0, 0}, {kSide, 0, kSide});
  std::mt19937 rng(1234);
  std::uniform_real_distribution<float> pos(10.0f, kSide - 10.0f), size(2.0f, 8.0f), tall(1.5f, 6.0f);
  for (int i = 0; i < obstacles; ++i) {
    const float x = pos(rng), z = pos(rng), w = size(rng), d = size(rng);
    g.AddObstacle({x, 0, z}, {x + w, tall(rng), z + d});
  }
  return levels.emplace(obstacles, std::move(g)).first->second;
}

std::filesystem::path TempFolder(const char* name) {
  auto p =
      std::filesystem::temp_directory_path() / (std::string("sp-bench-nav-") + name + "-" + std::to_string(::getpid()));
  std::filesystem::create_directories(p);
  return p;
}

void BM_NavBakeCold(benchmark::State& state) {
  sp::NavBuildResult r;
  const sp::NavGeometry& level = Level(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    r = sp::NavMeshBuilder::Build(level, sp::NavBuildSettings{});
    benchmark::DoNotOptimize(r.data.data());
  }
  if (!r.ok()) state.SkipWithError(r.error.c_str());
  state.counters["tiles"] = r.tileCount;
  state.counters["polys"] = r.polyCount;
  state.counters["KiB"] = static_cast<double>(r.data.size()) / 1024.0;
}
// Tiles bake on several threads, so wall time is what a loading screen waits.
BENCHMARK(BM_NavBakeCold)
    ->ArgName("obstacles")
    ->Arg(kObstacles)
    ->Arg(2 * kObstacles)
    ->Arg(4 * kObstacles)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();

// Reading the cache file (header, checksum, parse) and installing the mesh with its crowd.
void BM_NavLoadFromCache(benchmark::State& state) {
  sp::ScopedLogMute mute;
  const auto folder = TempFolder("cache");
  {
    sp::NavMeshCache warm(folder);
    (void)warm.GetOrBuild(Level(), sp::NavBuildSettings{});
  }
  sp::NavigationSystem nav;
  for (auto _ : state) {
    sp::NavMeshCache cache(folder);
    const auto r = cache.GetOrBuild(Level(), sp::NavBuildSettings{});
    if (!r.fromCache || !nav.SetNavMesh(r.data)) state.SkipWithError("the cache missed");
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_NavLoadFromCache)->Unit(benchmark::kMillisecond);

// One game frame with only agents in the scene: each walks to a random point and gets a new
// one when it arrives (the path search for that is counted too).
void BM_NavAgentsFrame(benchmark::State& state) {
  sp::ScopedLogMute mute;
  const int count = static_cast<int>(state.range(0));
  const float timeScale = static_cast<float>(state.range(1));
  std::vector<std::uint8_t> blob;
  sp::NavigationSystem* nav = nullptr;
  std::vector<sp::NavMeshAgent*> agents;
  std::mt19937 rng(99);
  // Agents start in the middle third so they meet each other on the way.
  std::uniform_real_distribution<float> start(100.0f, 200.0f), goal(5.0f, kSide - 5.0f);
  sp::bench::BenchWorld world(
      [&](sp::Scene& s) {
        nav->SetNavMesh(blob);
        for (int i = 0; i < count; ++i) {
          // Starts inside an obstacle are drawn again.
          glm::vec3 p{start(rng), 0, start(rng)}, onMesh;
          while (!nav->SamplePosition(p, 0.5f, onMesh)) p = {start(rng), 0, start(rng)};
          sp::GameObject& o = s.CreateObject("Agent");
          o.transform().SetPosition(onMesh);
          agents.push_back(&o.AddComponent<sp::NavMeshAgent>());
        }
      },
      [&](sp::Engine& e) {
        blob = sp::NavigationSystem::PrepareNavMesh(Level(), sp::NavBuildSettings{}, e.config().cacheDir);
        nav = &static_cast<sp::NavigationSystem&>(e.AddSystem(std::make_unique<sp::NavigationSystem>()));
      });
  sp::Engine& engine = world.engine();
  engine.time().SetTimeScale(timeScale);
  for (auto* a : agents) a->SetDestination({goal(rng), 0, goal(rng)});
  for (int i = 0; i < 30; ++i) engine.Step(1.0 / 60.0); // past the first path plans
  for (auto _ : state) {
    engine.Step(1.0 / 60.0);
    for (auto* a : agents)
      if (a->arrived() || !a->hasPath()) a->SetDestination({goal(rng), 0, goal(rng)});
  }
  state.counters["placed"] = nav->PlacedAgentCount();
}
BENCHMARK(BM_NavAgentsFrame)
    ->ArgNames({"agents", "timeScale"})
    ->Args({60, 1})
    ->Args({60, 2})
    ->Args({60, 4})
    ->Args({240, 1})
    ->Args({240, 2})
    ->Args({240, 4})
    ->Args({120, 1}) // the 60-agent frame at 2x and 4x the count
    ->Args({480, 1}) // the 240-agent frame at 2x and 4x the count
    ->Args({960, 1})
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
