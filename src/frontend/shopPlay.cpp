// The shop's Play button: store the level, load the gameplay scene in the background with
// the loading bar following it, and the waits for downloadable level packs.

#include <array>

#include "core/DebugLog.hpp"
#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "core/Transform.hpp"
#include "frontend/MainMenu.hpp"
#include "frontend/shop.hpp"
#include "level/LevelTables.hpp"
#include "native/AnalyticsChannel.hpp"
#include "progress/ProgressKeys.hpp"
#include "remote/CachingLoadExample.hpp"
#include "services/AdsManager.hpp"
#include "ui/Image.hpp"

namespace sp {
template <>
const TypeDesc& TypeOf<std::shared_ptr<AsyncLoad>>() {
  static const TypeDesc desc = [] {
    TypeDesc d;
    d.name = "background load";
    d.get = [](const void* p) -> Value {
      const auto& load = *static_cast<const std::shared_ptr<AsyncLoad>*>(p);
      if (!load) return {};
      return Value(load->progress());
    };
    d.set = [](void*, const Value&) -> std::string { return "a background load is started by NowLoadLevel, not set"; };
    return d;
  }();
  return desc;
}
} // namespace sp

namespace frontend {

namespace {
// The waiting routines by pack index, so a wait can start its own successor by name.
constexpr std::array<const char*, remote::CachingLoadExample::kPackCount> kPatchRoutines{
    "Patch1Active", "Patch2Active", "Patch3Active", "Patch4Active", "Patch5Active"};
} // namespace

void shop::ShopPlay_Btn() {
  Btn_Sound();
  MainMenu* menu = Menu();
  if (!progress::Has(progress::GamePlayedForFirstTime) && menu) {
    SetShown(menu->Menu, false);
    SetShown(menu->Shop, true);
  }
  SetShown(TopBar, false);
  // The menu keeps the chosen level inside 0..29, so the level managers get a real level.
  const int chosen = menu ? menu->Level : progress::Read(progress::LevelNo);
  progress::Write(progress::LevelNo, chosen);
  if (auto* analytics = engine().System<sp::native::AnalyticsChannel>())
    analytics->SendScreenView("Level = " + std::to_string(chosen));
  NowLoadLevel();
  if (progress::Read(progress::AddsFree) == 0)
    if (auto* ads = services::AdsManager::Instance()) ads->ShowInterstitals();
}

void shop::NowLoadLevel() {
  if (asyn && !asyn->IsDone()) {
    // A second press while loading would only queue the same scene again.
    sp::Log("shop: the level is already loading");
  } else {
    asyn = engine().LoadSceneAsync(level::kGameplaySceneIndex);
  }
  Load = true;
  SetShown(LoadingScreen, true);
  LoadBar();
}

void shop::LoadBar() {
  MainMenu* menu = Menu();
  if (!menu || !menu->LoadingBar) return;
  menu->LoadingBar->SetFillAmount(asyn ? asyn->progress() : 0.0f);
}

void shop::Update() {
  if (Load) LoadBar();
  if (Downloading_Screen && Loading_Circle) Loading_Circle->Rotate({0.0f, 0.0f, kSpinnerStep});
}

void shop::Call_DownloadingScreen() {
  if (auto* loader = remote::CachingLoadExample::Instance.Get()) loader->MainCall();
  else sp::LogWarning("shop: no level-pack loader in the scene");
  Downloading_Screen = true;
  SetShown(DownloadingBar, true);
}

sp::Routine shop::WaitForPatch(int index) {
  co_await sp::Wait{kPatchPoll};
  auto* loader = remote::CachingLoadExample::Instance.Get();
  if (loader && loader->HasPatch(index)) {
    SetShown(DownloadingBar, false);
    NowLoadLevel();
    co_return;
  }
  StartRoutine(kPatchRoutines[static_cast<std::size_t>(index)]);
}

sp::Routine shop::Patch1Active() { return WaitForPatch(0); }
sp::Routine shop::Patch2Active() { return WaitForPatch(1); }
sp::Routine shop::Patch3Active() { return WaitForPatch(2); }
sp::Routine shop::Patch4Active() { return WaitForPatch(3); }
sp::Routine shop::Patch5Active() { return WaitForPatch(4); }

} // namespace frontend
