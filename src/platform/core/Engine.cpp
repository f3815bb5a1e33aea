#include "core/Engine.hpp"

#include <algorithm>

#include "core/AssetCache.hpp"
#include "core/DebugLog.hpp"

namespace sp {

namespace {
Engine* gCurrent = nullptr;
// Frames add up doubles; a fixed step within this of due counts as due.
constexpr double kStepEpsilon = 1e-9;
// Share of the progress bar the worker's preparation fills; the switch-over fills the rest.
constexpr float kPrepareShare = 0.9f;
// Where kept procedural assets go inside the cache folder.
constexpr const char* kAssetFolder = "assets";
} // namespace

Engine::Engine(EngineConfig config) : config_(std::move(config)), scheduler_(time_), random_(config_.seed) {
  if (gCurrent) LogWarning("a second engine was created while one is running; it becomes the current one");
  gCurrent = this;
  std::error_code ec;
  if (!config_.dataDir.empty()) std::filesystem::create_directories(config_.dataDir, ec);
  if (!config_.cacheDir.empty()) std::filesystem::create_directories(config_.cacheDir, ec);
  AssetCache::SetFolder(config_.cacheDir.empty() ? std::filesystem::path() : config_.cacheDir / kAssetFolder);
  if (config_.logToFile && !config_.dataDir.empty()) DebugLog::Get().AttachFile(config_.dataDir / "strikepoint.log");
  if (config_.openStore) store_ = config_.openStore(config_.dataDir);
  scene_ = std::make_unique<Scene>(*this, -1, "");
}

Engine::~Engine() {
  JoinWorker();
  for (auto& s : systems_) s->SceneUnloading(*scene_);
  // Everything goes, persistent objects included.
  auto kept = scene_->TearDown();
  Scene last(*this, -2, "");
  last.Adopt(std::move(kept));
  last.TearDown();
  scheduler_.Clear();
  scene_.reset();
  systems_.clear();
  store_.reset();
  if (config_.logToFile) DebugLog::Get().DetachFile();
  if (gCurrent == this) {
    gCurrent = nullptr;
    AssetCache::SetFolder({});
  }
}

Random& Engine::random(std::string_view stream) {
  auto it = streams_.find(stream);
  if (it != streams_.end()) return it->second;
  StateHasher h;
  h.Add(config_.seed);
  h.Add(stream);
  return streams_.emplace(std::string(stream), Random(h.value())).first->second;
}

void Engine::HashRandomStreams(StateHasher& h) const {
  h.Add(random_.Peek());
  for (const auto& [name, r] : streams_) {
    h.Add(name);
    h.Add(r.Peek());
  }
}

void Engine::HashSystems(const std::function<StateHasher&(std::string_view)>& part) const {
  for (const auto& s : systems_)
    if (const char* name = s->StateName()) s->HashState(part(name));
}

Engine& Engine::Current() { return *gCurrent; }
Engine* Engine::CurrentOrNull() { return gCurrent; }

EngineSystem& Engine::AddSystem(std::unique_ptr<EngineSystem> system) {
  systems_.push_back(std::move(system));
  return *systems_.back();
}

void Engine::RegisterScene(int index, std::string name, SceneFactory factory) {
  factories_[index] = {std::move(name), std::move(factory)};
}

void Engine::LoadScene(int index) {
  if (!HasScene(index)) {
    LogError("scene {} does not exist", index);
    return;
  }
  requestedScene_ = index;
}

bool Engine::LoadSceneNow(int index) {
  if (inFrame_) {
    // The frame's loops still walk the current scene; switch at its end instead.
    LoadScene(index);
    return HasScene(index);
  }
  auto it = factories_.find(index);
  if (it == factories_.end()) {
    LogError("scene {} does not exist", index);
    return false;
  }
  if (pending_.async) {
    JoinWorker();
    pending_.async->failed_ = true;
    pending_.async->done_ = true;
    pending_ = {};
  }
  std::unique_ptr<SceneBuilder> builder = it->second.factory();
  builder->Prepare([](float) {});
  SwitchScene(index, *builder);
  return true;
}

std::shared_ptr<AsyncLoad> Engine::LoadSceneAsync(int index) {
  auto async = std::make_shared<AsyncLoad>(index);
  auto it = factories_.find(index);
  if (it == factories_.end()) {
    LogError("scene {} does not exist", index);
    async->failed_ = true;
    async->done_ = true;
    return async;
  }
  if (pending_.async) {
    LogWarning("scene {} is already loading; the load of scene {} waits for nothing", pending_.index, index);
    return pending_.async;
  }
  pending_.index = index;
  pending_.builder = it->second.factory();
  pending_.async = async;
  auto prepare = [builder = pending_.builder.get(), async] {
    try {
      builder->Prepare([&async](float p) { async->progress_ = std::clamp(p, 0.0f, 1.0f) * kPrepareShare; });
    } catch (const std::exception& e) {
      LogError("loading scene {} failed: {}", async->sceneIndex(), e.what());
      async->failed_ = true;
    }
    async->progress_ = std::max(async->progress_.load(), kPrepareShare);
    async->prepared_ = true;
  };
#if defined(__EMSCRIPTEN__)
  // A page that is not cross-origin isolated has no threads: the heavy part runs here, and
  // the scene switches over at the end of the frame as after a worker's.
  prepare();
#else
  pending_.worker = std::thread(std::move(prepare));
#endif
  return async;
}

void Engine::JoinWorker() {
  if (pending_.worker.joinable()) pending_.worker.join();
}

void Engine::SwitchScene(int index, SceneBuilder& builder) {
  for (auto& s : systems_) s->SceneUnloading(*scene_);
  std::vector<std::unique_ptr<GameObject>> keptTemplates = scene_->TakePersistentTemplates();
  std::vector<std::unique_ptr<GameObject>> kept = scene_->TearDown();
  scene_ = std::make_unique<Scene>(*this, index, factories_.at(index).name);
  scene_->Adopt(std::move(kept));
  scene_->AdoptTemplates(std::move(keptTemplates));
  // Builders create everything first; Awake and OnEnable follow in creation order.
  scene_->BeginBatch();
  builder.Build(*scene_);
  scene_->EndBatch();
  for (auto& s : systems_) s->SceneLoaded(*scene_);
  Log("scene {} ({}) loaded", index, scene_->name());
}

void Engine::FinishLoads() {
  if (requestedScene_ >= 0) {
    const int index = std::exchange(requestedScene_, -1);
    LoadSceneNow(index);
  }
  if (pending_.async && config_.waitForLoads) JoinWorker();
  if (pending_.async && pending_.async->prepared_) {
    JoinWorker();
    Pending done = std::move(pending_);
    pending_ = {};
    if (!done.async->failed_) {
      SwitchScene(done.index, *done.builder);
      done.async->progress_ = 1.0f;
    }
    done.async->done_ = true;
  }
}

void Engine::SetApplicationPaused(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  scene_->BroadcastPause(paused);
}

// One frame. The order is fixed and every frame runs all of it:
//  1. advance time (the time scale is applied here and nowhere else)
//  2. pending Starts (components enabled during the previous frame)
//  3. fixed steps of 0.02 s scaled time: FixedUpdate, then each system's physics step and
//     contact callbacks; none while the time scale is 0
//  4. input and UI events
//  5. Update
//  6. delayed calls and routines that are due
//  7. LateUpdate
//  8. animation and its clip events
//  9. removals, then scene loads
// 10. render
void Engine::Step(double dt) {
  dt = std::max(0.0, dt);
  inFrame_ = true;
  ++time_.frameCount_;
  time_.frameStep_ = dt;
  time_.unscaledDeltaTime_ = static_cast<float>(dt);
  time_.unscaledTime_ += dt;
  const double scaled = dt * time_.timeScale_;
  time_.deltaTime_ = static_cast<float>(scaled);
  time_.time_ += scaled;

  scene_->RunPendingStarts();

  time_.fixedAccumulator_ += scaled;
  int steps = 0;
  while (time_.fixedAccumulator_ + kStepEpsilon >= Time::kFixedDeltaTime && steps < Time::kMaxFixedStepsPerFrame) {
    time_.fixedAccumulator_ -= Time::kFixedDeltaTime;
    time_.fixedTime_ += Time::kFixedDeltaTime;
    time_.inFixedStep_ = true;
    scene_->RunFixedUpdate();
    for (auto& s : systems_) s->FixedStep(Time::kFixedDeltaTime);
    time_.inFixedStep_ = false;
    ++steps;
  }
  // A long stall is not caught up: what is left beyond the cap is dropped.
  if (steps == Time::kMaxFixedStepsPerFrame)
    time_.fixedAccumulator_ = std::min(time_.fixedAccumulator_, Time::kFixedDeltaTime);

  for (auto& s : systems_) s->Input();
  scene_->RunUpdate();
  scheduler_.RunDue();
  scene_->RunLateUpdate();
  for (auto& s : systems_) s->Animate(scaled);
  scene_->FlushDestroys();
  inFrame_ = false;
  FinishLoads();
  for (auto& s : systems_) s->Render();
}

} // namespace sp
