/*
 * Gives each test its own engine over its own temporary folder, with a fixed seed and no log file.
 * Scenes come from functions wrapped in builders, and time moves only when a test steps frames.
 * The event list is shared by the whole process, so SetUp empties it.
 */
#include "support/EngineFixture.hpp"

#include <unistd.h>

#include <atomic>
#include <chrono>

#include "store/PrefsStore.hpp"

namespace sptest {

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  // The process id separates test processes running at once, and the counter separates folders
  // within one process.
  path_ = std::filesystem::temp_directory_path() /
          ("sp-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
           std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload reports failure without throwing, which a destructor must not do.
  std::filesystem::remove_all(path_, ec);
}

void EngineFixture::SetUp() {
  Events().clear();
  dir_ = std::make_unique<TempDir>();
  sp::EngineConfig config;
  config.openStore = sp::PrefsStore::Open;
  config.dataDir = dir_->path() / "data";
  config.cacheDir = dir_->path() / "cache";
  config.seed = 7;
  config.logToFile = false;
  // Runs last, so an override can replace any setting above.
  Configure(config);
  engine_ = std::make_unique<sp::Engine>(config);
}

void EngineFixture::TearDown() {
  // The engine goes before the folder that holds its data.
  engine_.reset();
  dir_.reset();
}

void EngineFixture::DefineScene(int index, std::function<void(sp::Scene&)> build) {
  engine_->RegisterScene(index, "Scene" + std::to_string(index),
                         [build] { return std::make_unique<LambdaBuilder>(build); });
}

sp::Scene& EngineFixture::Load(std::function<void(sp::Scene&)> build) {
  DefineScene(0, std::move(build));
  engine_->LoadSceneNow(0);
  engine_->Step(kFrame);
  return engine_->scene();
}

void EngineFixture::Frames(int n) {
  for (int i = 0; i < n; ++i) engine_->Step(kFrame);
}

std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  return events;
}

} // namespace sptest
