#pragma once
// The engine: one running game. It owns the time, the scheduler, the random generator, the
// saved-progress store, the current scene and the registered scene builders, and runs the
// frame (Step). One engine exists at a time; Engine::Current() reaches it.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/AsyncLoad.hpp"
#include "core/EngineStore.hpp"
#include "core/EngineSystem.hpp"
#include "core/Random.hpp"
#include "core/Scene.hpp"
#include "core/SceneBuilder.hpp"
#include "core/Scheduler.hpp"
#include "core/StateHash.hpp"
#include "core/Time.hpp"

namespace sp {

// How an engine is set up.
struct EngineConfig {
  std::filesystem::path dataDir;    // settings, progress and the log file
  std::filesystem::path cacheDir;   // caches that can be rebuilt (navigation meshes, downloads)
  std::filesystem::path contentDir; // the game's shipped data files (levels, animator graphs, settings)
  std::uint64_t seed = 1;
  bool headless = true;
  bool logToFile = true;
  // Background loads finish at the end of the frame that started them, whatever the worker's
  // speed, so virtual-clock runs replay exactly. The window leaves this off.
  bool waitForLoads = true;
  // Opens the saved-progress store; empty means no store (reads answer defaults, writes drop).
  StoreOpener openStore;
};

class Engine {
public:
  explicit Engine(EngineConfig config);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The running engine; only valid while one exists.
  [[nodiscard]] static Engine& Current();
  [[nodiscard]] static Engine* CurrentOrNull();

  [[nodiscard]] const EngineConfig& config() const { return config_; }
  [[nodiscard]] Time& time() { return time_; }
  [[nodiscard]] const Time& time() const { return time_; }
  [[nodiscard]] Scheduler& scheduler() { return scheduler_; }
  // The engine's shared stream, for code that belongs to no system of its own.
  [[nodiscard]] Random& random() { return random_; }
  // The stream of one system ("weapons", "enemies", ...), seeded from the run's seed and the
  // name, made on first use: what one system draws never moves another's numbers.
  [[nodiscard]] Random& random(std::string_view stream);
  // Feed every random stream's state into `h`, in name order.
  void HashRandomStreams(StateHasher& h) const;
  // Let each subsystem that keeps simulation state of its own add it to the part it names.
  void HashSystems(const std::function<StateHasher&(std::string_view)>& part) const;
  // The saved-progress store, or null when the configuration opened none.
  [[nodiscard]] EngineStore* store() { return store_.get(); }
  // The current scene (an empty placeholder before the first load).
  [[nodiscard]] Scene& scene() { return *scene_; }

  // --- Subsystems that join the frame ---
  // Add a subsystem; the engine owns it and calls it in the frame order.
  EngineSystem& AddSystem(std::unique_ptr<EngineSystem> system);
  // The first subsystem of type T, or null.
  template <class T>
  [[nodiscard]] T* System() const {
    for (const auto& s : systems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }

  // --- Scenes ---
  void RegisterScene(int index, std::string name, SceneFactory factory);
  [[nodiscard]] bool HasScene(int index) const { return factories_.contains(index); }
  // Replace the scene at the end of this frame.
  void LoadScene(int index);
  // Replace the scene now; only between frames (the console, start-up).
  bool LoadSceneNow(int index);
  // Prepare the scene on a worker thread; it replaces the current one when ready.
  std::shared_ptr<AsyncLoad> LoadSceneAsync(int index);

  // --- The frame ---
  // Run one frame that advances real time by dt seconds.
  void Step(double dt);
  // The application goes to the background (true) or comes back (false).
  void SetApplicationPaused(bool paused);
  [[nodiscard]] bool ApplicationPaused() const { return paused_; }
  // Ask the application to close after this frame (the window loop honours it).
  void RequestQuit() { quitRequested_ = true; }
  [[nodiscard]] bool QuitRequested() const { return quitRequested_; }

private:
  struct Pending {
    int index = -1;
    std::unique_ptr<SceneBuilder> builder;
    std::shared_ptr<AsyncLoad> async;
    std::thread worker;
  };
  void SwitchScene(int index, SceneBuilder& builder);
  void FinishLoads();
  void JoinWorker();

  EngineConfig config_;
  Time time_;
  Scheduler scheduler_;
  Random random_;
  std::map<std::string, Random, std::less<>> streams_;
  std::unique_ptr<EngineStore> store_;
  std::unique_ptr<Scene> scene_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  struct Registered {
    std::string name;
    SceneFactory factory;
  };
  std::map<int, Registered> factories_;
  int requestedScene_ = -1;
  Pending pending_;
  bool paused_ = false;
  bool inFrame_ = false;
  bool quitRequested_ = false;
};

} // namespace sp
