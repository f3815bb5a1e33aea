#pragma once
// The headless engine every benchmark program runs its scenes in. Each world gets a scratch
// folder of its own so a run never touches a player's settings, cache or log, and so worlds
// built one after another never see each other's cached files.

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <utility>

#include "core/DebugLog.hpp"
#include "core/Engine.hpp"
#include "core/Scene.hpp"
#include "core/SceneBuilder.hpp"
#include "store/PrefsStore.hpp"

namespace sp::bench {

class LambdaBuilder final : public SceneBuilder {
public:
  explicit LambdaBuilder(std::function<void(Scene&)> build) : build_(std::move(build)) {}
  // An empty function stands for a scene the benchmark fills after loading.
  void Build(Scene& scene) override {
    if (build_) build_(scene);
  }

private:
  std::function<void(Scene&)> build_;
};

// Scene 0 is loaded from `build` before the constructor returns. No frame is stepped: how many
// frames settle the world before timing differs from benchmark to benchmark.
class BenchWorld {
public:
  // `beforeLoad` adds the systems the scene needs (physics, UI, rendering...), which must exist
  // when its components wake.
  explicit BenchWorld(std::function<void(Scene&)> build = {}, const std::function<void(Engine&)>& beforeLoad = {})
      : dir_(ScratchFolder()) {
    DebugLog::Get().SetStderr(false); // engine chatter would interleave with the results table
    EngineConfig config;
    config.openStore = PrefsStore::Open;
    config.dataDir = dir_ / "data";
    config.cacheDir = dir_ / "cache";
    config.logToFile = false;
    engine_ = std::make_unique<Engine>(config);
    if (beforeLoad) beforeLoad(*engine_);
    // Copied into every builder: benchmarks reload the scene, and each load asks for a fresh one.
    engine_->RegisterScene(0, "Bench", [build = std::move(build)] { return std::make_unique<LambdaBuilder>(build); });
    engine_->LoadSceneNow(0);
  }
  ~BenchWorld() {
    engine_.reset(); // before its folder goes
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
    // The log keeps its lines in memory, and one program builds many worlds.
    DebugLog::Get().ClearHistory();
  }
  BenchWorld(const BenchWorld&) = delete;
  BenchWorld& operator=(const BenchWorld&) = delete;

  Engine& engine() { return *engine_; }
  Scene& scene() { return engine_->scene(); }

private:
  static std::filesystem::path ScratchFolder() {
    static std::atomic<int> counter{0};
    return std::filesystem::temp_directory_path() /
           ("sp-bench-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  }

  std::filesystem::path dir_;
  std::unique_ptr<Engine> engine_;
};

} // namespace sp::bench
