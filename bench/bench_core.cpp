// Engine core costs that grow with the scene: the frame loop per updated component, finds by
// tag, and routine resumes. Targets: under 50 ns of engine overhead per updated component;
// a find by tag with 10 matches among 10 000 objects under 1 us.

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BenchWorld.hpp"
#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "core/Scene.hpp"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kMatches = 10;

// One frame of trivial game work, so the measured cost is the engine's.
class BenchTicker : public sp::ComponentOf<BenchTicker> {
public:
  static constexpr const char* kTypeName = "BenchTicker";
  static void Reflect(sp::TypeBuilder<BenchTicker>&) {}
  void Update() override { ++ticks; }
  int ticks = 0;
};

// A component with no per-frame hooks: the baseline frame walks no list for it.
class BenchIdle : public sp::ComponentOf<BenchIdle> {
public:
  static constexpr const char* kTypeName = "BenchIdle";
  static void Reflect(sp::TypeBuilder<BenchIdle>&) {}
};

// Owns routines that wait one frame at a time, forever.
class BenchWaiter : public sp::ComponentOf<BenchWaiter> {
public:
  static constexpr const char* kTypeName = "BenchWaiter";
  static void Reflect(sp::TypeBuilder<BenchWaiter>&) {}
  sp::Routine Loop() {
    for (;;) {
      ++resumes;
      co_await sp::NextFrame{};
    }
  }
  long resumes = 0;
};

using sp::bench::BenchWorld;

// Benchmark functions run several times while the library sizes the loop; the world of the
// last (benchmark, size) pair is kept so each large scene is built and torn down only once.
std::unique_ptr<BenchWorld>& CachedWorld() {
  static std::unique_ptr<BenchWorld> world;
  return world;
}
std::string& CachedKey() {
  static std::string key;
  return key;
}
BenchWorld& World(const std::string& key, const std::function<void(sp::Scene&)>& build) {
  if (!CachedWorld() || CachedKey() != key) {
    CachedWorld().reset(); // one engine at a time
    CachedWorld() = std::make_unique<BenchWorld>(build);
    CachedWorld()->engine().Step(kFrame); // pending starts run once, outside the timed loop
    CachedKey() = key;
  }
  return *CachedWorld();
}

// Reports the time per item as a counter shown in ns (or whatever unit fits).
void PerItem(benchmark::State& state, const char* name, std::int64_t itemsPerIteration) {
  state.SetItemsProcessed(state.iterations() * itemsPerIteration);
  state.counters[name] = benchmark::Counter(static_cast<double>(state.iterations() * itemsPerIteration),
                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// (a) One frame with N objects, each with one component that overrides Update.
void BM_FrameUpdate(benchmark::State& state) {
  const auto n = state.range(0);
  BenchWorld& world = World("update" + std::to_string(n), [n](sp::Scene& s) {
    for (std::int64_t i = 0; i < n; ++i) s.CreateObject("Ticker").AddComponent<BenchTicker>();
  });
  for (auto _ : state) world.engine().Step(kFrame);
  PerItem(state, "per_component", n);
}
BENCHMARK(BM_FrameUpdate)->Arg(10000)->Arg(100000);

// The same scene size with components that update nothing: what a frame costs by itself.
void BM_FrameIdle(benchmark::State& state) {
  const auto n = state.range(0);
  BenchWorld& world = World("idle" + std::to_string(n), [n](sp::Scene& s) {
    for (std::int64_t i = 0; i < n; ++i) s.CreateObject("Idle").AddComponent<BenchIdle>();
  });
  for (auto _ : state) world.engine().Step(kFrame);
  PerItem(state, "per_object", n);
}
BENCHMARK(BM_FrameIdle)->Arg(10000)->Arg(100000);

// N objects with varied tags, kMatches of them tagged Enemy and spread through the scene.
void BuildTagged(sp::Scene& s, std::int64_t n) {
  const std::int64_t every = n / kMatches;
  for (std::int64_t i = 0; i < n; ++i) {
    sp::GameObject& o = s.CreateObject("Object");
    if (i % every == every / 2) o.SetTag("Enemy");
    else o.SetTag(i % 3 == 0 ? "Pickup" : (i % 3 == 1 ? "Cover" : "Untagged"));
  }
}

// (b) All objects with the tag, as a list.
void BM_FindGameObjectsWithTag(benchmark::State& state) {
  const auto n = state.range(0);
  BenchWorld& world = World("tagged" + std::to_string(n), [n](sp::Scene& s) { BuildTagged(s, n); });
  if (world.scene().FindGameObjectsWithTag("Enemy").size() != kMatches) state.SkipWithError("wrong number of matches");
  for (auto _ : state) {
    auto found = world.scene().FindGameObjectsWithTag("Enemy");
    benchmark::DoNotOptimize(found.data());
  }
  state.counters["matches"] = kMatches;
}
BENCHMARK(BM_FindGameObjectsWithTag)->Arg(1000)->Arg(10000)->Arg(100000);

// (b) The first object with the tag.
void BM_FindWithTag(benchmark::State& state) {
  const auto n = state.range(0);
  BenchWorld& world = World("tagged" + std::to_string(n), [n](sp::Scene& s) { BuildTagged(s, n); });
  if (!world.scene().FindWithTag("Enemy")) state.SkipWithError("no match");
  for (auto _ : state) benchmark::DoNotOptimize(world.scene().FindWithTag("Enemy"));
}
BENCHMARK(BM_FindWithTag)->Arg(1000)->Arg(10000)->Arg(100000);

// (b) The first live object with the tag after N switched-off ones, as soldiers find muzzle
// flashes: each hides the one it takes, so later finds pass every hidden one.
void BM_FindWithTagPastSwitchedOff(benchmark::State& state) {
  const auto n = state.range(0);
  BenchWorld& world = World("switchedoff" + std::to_string(n), [n](sp::Scene& s) {
    for (std::int64_t i = 0; i < n; ++i) {
      sp::GameObject& o = s.CreateObject("Flash");
      o.SetTag("Enemy_MuzzleFlash");
      o.SetActive(false);
    }
    s.CreateObject("Live").SetTag("Enemy_MuzzleFlash");
  });
  if (!world.scene().FindWithTag("Enemy_MuzzleFlash")) state.SkipWithError("no match");
  for (auto _ : state) benchmark::DoNotOptimize(world.scene().FindWithTag("Enemy_MuzzleFlash"));
}
BENCHMARK(BM_FindWithTagPastSwitchedOff)->Arg(1000)->Arg(10000)->Arg(100000);

// (c) N routines that each wait one frame in a loop; one frame resumes every one of them.
void BM_RoutineResume(benchmark::State& state) {
  const auto n = state.range(0);
  BenchWorld& world = World("routines" + std::to_string(n), [n](sp::Scene& s) {
    for (std::int64_t i = 0; i < n / 10; ++i) s.CreateObject("Waiter").AddComponent<BenchWaiter>();
  });
  std::vector<BenchWaiter*> waiters = world.scene().FindObjectsOfType<BenchWaiter>();
  // Ten routines per component, as a busy enemy might run.
  if (world.engine().scheduler().RoutineCount() == 0)
    for (BenchWaiter* w : waiters)
      for (int r = 0; r < 10; ++r) w->StartRoutine(w->Loop());
  if (world.engine().scheduler().RoutineCount() != static_cast<std::size_t>(n)) state.SkipWithError("routines missing");
  world.engine().Step(kFrame);
  const long before = waiters.front()->resumes;
  for (auto _ : state) world.engine().Step(kFrame);
  if (waiters.front()->resumes - before != static_cast<long>(state.iterations()) * 10)
    state.SkipWithError("not every routine resumed every frame");
  PerItem(state, "per_resume", n);
}
BENCHMARK(BM_RoutineResume)->Arg(1000)->Arg(10000);

// Loading a scene of N objects over one of the same size: unload, build, wake, first frame.
// Objects share their name and tag, as clones of one template do.
void BM_SceneReload(benchmark::State& state) {
  const auto n = state.range(0);
  BenchWorld& world = World("reload" + std::to_string(n), [n](sp::Scene& s) {
    for (std::int64_t i = 0; i < n; ++i) s.CreateObject("Soldier").AddComponent<BenchIdle>();
  });
  for (auto _ : state) {
    world.engine().LoadSceneNow(0);
    world.engine().Step(kFrame);
  }
  PerItem(state, "per_object", n);
}
BENCHMARK(BM_SceneReload)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond);

// The same with a name of its own for every object, to tell the name index's share apart.
void BM_SceneReloadUniqueNames(benchmark::State& state) {
  const auto n = state.range(0);
  BenchWorld& world = World("reload-unique" + std::to_string(n), [n](sp::Scene& s) {
    for (std::int64_t i = 0; i < n; ++i) s.CreateObject("Soldier" + std::to_string(i)).AddComponent<BenchIdle>();
  });
  for (auto _ : state) {
    world.engine().LoadSceneNow(0);
    world.engine().Step(kFrame);
  }
  PerItem(state, "per_object", n);
}
BENCHMARK(BM_SceneReloadUniqueNames)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  CachedWorld().reset(); // before static destruction takes the log and handle table away
  return 0;
}
