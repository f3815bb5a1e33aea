#include "app/Game.hpp"

#include "app/BuildPaths.hpp"

#include <chrono>

#include "ads/AdMediation.hpp"
#include "ads/MobileAnalytics.hpp"
#include "anim/AnimationSystem.hpp"
#include "audio/AudioSystem.hpp"
#include "scenes/Scenes.hpp"
#include "core/DebugLog.hpp"
#include "input/InputSystem.hpp"
#include "native/AnalyticsChannel.hpp"
#include "native/DeviceServices.hpp"
#include "nav/NavigationSystem.hpp"
#include "physics/PhysicsWorld.hpp"
#include "store/PrefsStore.hpp"
#include "ui/UiSystem.hpp"

namespace app {

namespace {
// Without --seed a windowed run differs each time; headless runs are reproducible by default.
constexpr std::uint64_t kHeadlessSeed = 20261222;
} // namespace

Game::Game(const Options& options) {
  sp::EngineConfig config;
  config.openStore = sp::PrefsStore::Open;
  config.dataDir = options.dataDir;
  config.cacheDir = options.cacheDir;
  config.contentDir = ContentDir();
  config.headless = options.headless;
  config.waitForLoads = options.headless;
  config.seed = options.seed.value_or(
      options.headless ? kHeadlessSeed : static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
  engine_ = std::make_unique<sp::Engine>(config);
  engine_->AddSystem(std::make_unique<sp::PhysicsWorld>());
  engine_->AddSystem(std::make_unique<sp::NavigationSystem>());
  engine_->AddSystem(std::make_unique<sp::InputSystem>(config.dataDir));
  engine_->AddSystem(std::make_unique<sp::ui::UiSystem>());
  engine_->AddSystem(std::make_unique<sp::AnimationSystem>(ContentDir()));
  engine_->AddSystem(std::make_unique<sp::AudioSystem>(*engine_));
  auto ads = std::make_unique<sp::ads::AdMediation>(options.headless, ContentDir());
  // Banners on the desktop advertise the game itself: short enough for the rectangle's block.
  ads->SetHouseAds({"ROCKET LAUNCHER IN THE STORE", "NO MORE ADS: REMOVE ADS", "COIN PACKS: SUPPLY DROP",
                    "SIX MISSIONS. THIRTY LEVELS."});
  engine_->AddSystem(std::move(ads));
  engine_->AddSystem(std::make_unique<sp::ads::MobileAnalytics>());
  engine_->AddSystem(std::make_unique<sp::native::AnalyticsChannel>());
  engine_->AddSystem(std::make_unique<sp::native::DeviceServices>(options.headless));
  scenes::RegisterScenes(*engine_);
  sp::Log("strikepoint: data {}, cache {}, seed {}", config.dataDir.string(), config.cacheDir.string(), config.seed);
}

} // namespace app
