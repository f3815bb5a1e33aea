#include "app/Game.hpp"

#include <chrono>

#include "ads/AdMediation.hpp"
#include "ads/MobileAnalytics.hpp"
#include "anim/AnimationSystem.hpp"
#include "app/BuildPaths.hpp"
#include "audio/AudioSystem.hpp"
#include "core/DebugLog.hpp"
#include "frontend/GameSettings.hpp"
#include "input/InputSystem.hpp"
#include "native/AnalyticsChannel.hpp"
#include "native/BillingClient.hpp"
#include "native/CloudMessaging.hpp"
#include "native/DeviceClock.hpp"
#include "native/DeviceServices.hpp"
#include "native/LocalNotifications.hpp"
#include "native/NativePopup.hpp"
#include "native/ShareSheet.hpp"
#include "nav/NavigationSystem.hpp"
#include "physics/PhysicsWorld.hpp"
#include "scenes/Scenes.hpp"
#include "store/PrefsStore.hpp"
#include "ui/UiSystem.hpp"
#include "web/AssetBundleCache.hpp"
#include "web/WebClient.hpp"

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
  config.contentDir = options.contentDir.empty() ? std::filesystem::path(ContentDir()) : options.contentDir;
  // Runs that must repeat (headless ones, pictures, demos recorded or replayed) take the work
  // of other threads (background loads, downloads) at frames the simulation fixes, never when
  // a thread happens to finish.
  const bool virtualClock = options.headless || !options.screenshot.empty() || !options.shots.empty() ||
                            !options.record.empty() || !options.replay.empty();
  config.headless = options.headless;
  config.waitForLoads = virtualClock;
  config.seed = options.seed.value_or(
      options.headless ? kHeadlessSeed
                       : static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
  engine_ = std::make_unique<sp::Engine>(config);
  engine_->AddSystem(std::make_unique<sp::PhysicsWorld>());
  engine_->AddSystem(std::make_unique<sp::NavigationSystem>());
  engine_->AddSystem(std::make_unique<sp::InputSystem>(config.dataDir));
  engine_->AddSystem(std::make_unique<sp::ui::UiSystem>());
  engine_->AddSystem(std::make_unique<sp::AnimationSystem>(config.contentDir));
  engine_->AddSystem(std::make_unique<sp::AudioSystem>(*engine_));
  auto ads = std::make_unique<sp::ads::AdMediation>(options.headless, config.contentDir);
  // Banners on the desktop advertise the game itself: short enough for the rectangle's block.
  ads->SetHouseAds({"ROCKET LAUNCHER IN THE STORE", "NO MORE ADS: REMOVE ADS", "COIN PACKS: SUPPLY DROP",
                    "SIX MISSIONS. THIRTY LEVELS."});
  engine_->AddSystem(std::move(ads));
  engine_->AddSystem(std::make_unique<sp::ads::MobileAnalytics>());
  engine_->AddSystem(std::make_unique<sp::native::AnalyticsChannel>());
  engine_->AddSystem(std::make_unique<sp::native::DeviceServices>(options.headless));
  // The cache hands over its downloads after the client has handed over the transfers.
  // Virtual-clock runs wait for their transfers so they replay exactly.
  auto web = std::make_unique<sp::web::WebClient>(BuiltContentDir(), sp::web::WebLimits{}, virtualClock);
  sp::web::WebClient& client = *web;
  engine_->AddSystem(std::move(web));
  engine_->AddSystem(std::make_unique<sp::web::AssetBundleCache>(client, config.cacheDir));
  engine_->AddSystem(std::make_unique<sp::native::DeviceClock>());
  engine_->AddSystem(std::make_unique<sp::native::BillingClient>(options.headless, config.contentDir));
  engine_->AddSystem(std::make_unique<sp::native::ShareSheet>(options.headless));
  engine_->AddSystem(std::make_unique<sp::native::CloudMessaging>());
  engine_->AddSystem(std::make_unique<sp::native::LocalNotifications>());
  // Last, so the message box is drawn over every other layer the services keep.
  engine_->AddSystem(std::make_unique<sp::native::NativePopup>(options.headless));
  // After input and audio, which it sets up; it applies itself again at every scene load.
  auto& settings =
      static_cast<frontend::GameSettings&>(engine_->AddSystem(std::make_unique<frontend::GameSettings>(*engine_)));
  settings.SetQualityOverride(options.quality);
  settings.Apply();
  scenes::RegisterScenes(*engine_);
  sp::Log("strikepoint: data {}, cache {}, content {}, seed {}", config.dataDir.string(), config.cacheDir.string(),
          config.contentDir.string(), config.seed);
}

} // namespace app
