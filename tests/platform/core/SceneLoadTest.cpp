// Scene loads: replacement at the end of the frame, persistent objects, background loads.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "core/Scene.hpp"
#include "store/PrefsStore.hpp"
#include "support/EngineFixture.hpp"

namespace {
using sptest::Events;

// Stands for a long-lived manager. It logs its creation and destruction, so a load that rebuilt it
// instead of keeping it would show up as a second "service awake" or a "service destroyed".
class Service : public sp::ComponentOf<Service> {
public:
  static constexpr const char* kTypeName = "SceneLoadService";
  // Registered by name because the test calls it through Invoke with the text "Ping".
  static void Reflect(sp::TypeBuilder<Service>& t) { t.Op("Ping", &Service::Ping); }
  int updates = 0, pings = 0;
  void Awake() override { Events().push_back("service awake"); }
  void Update() override { ++updates; }
  void OnDestroy() override { Events().push_back("service destroyed"); }
  void Ping() { ++pings; }
};

// Requests a scene load from inside the frame.
class Loader : public sp::ComponentOf<Loader> {
public:
  static constexpr const char* kTypeName = "SceneLoadLoader";
  static void Reflect(sp::TypeBuilder<Loader>&) {}
  int target = 1;
  bool sawSwitch = false;
  void Update() override {
    // This only files the request. The rest of Update runs in the old scene, and "requested" is
    // logged before the loader is destroyed.
    engine().LoadScene(target);
    sawSwitch = engine().scene().index() == target;
    Events().push_back("requested");
  }
  void OnDestroy() override { Events().push_back("loader destroyed"); }
};

class SceneLoadTest : public sptest::EngineFixture {};

TEST_F(SceneLoadTest, LoadRequestedDuringAFrameSwitchesAtItsEnd) {
  DefineScene(0, [](sp::Scene& s) { s.CreateObject("Menu").AddComponent<Loader>(); });
  DefineScene(1, [](sp::Scene& s) {
    Events().push_back("building 1");
    s.CreateObject("Level");
  });
  // LoadSceneNow does not run a frame, so the loader's first Update falls into the Frames(1)
  // below, after the list has been cleared.
  engine().LoadSceneNow(0);
  Events().clear();
  Frames(1);
  // The order matters: the requesting frame finishes, the old scene is torn down, and only then
  // does the builder of the new one run.
  EXPECT_EQ(Events(), (std::vector<std::string>{"requested", "loader destroyed", "building 1"}));
  EXPECT_EQ(scene().index(), 1);
  EXPECT_NE(scene().Find("Level"), nullptr);
  EXPECT_EQ(scene().Find("Menu"), nullptr);
}

TEST_F(SceneLoadTest, PersistentObjectsSurviveLoadsWithTheirChildrenRoutinesAndCalls) {
  DefineScene(0, [](sp::Scene& s) {
    sp::GameObject& ads = s.CreateObject("AdsManager");
    ads.AddComponent<Service>();
    s.CreateObject("Banner", &ads.transform());
    // Only the parent is marked; Banner has to survive as its child, while MenuOnly is left to go
    // with the scene.
    s.DontDestroyOnLoad(ads);
    s.CreateObject("MenuOnly");
  });
  DefineScene(1, [](sp::Scene& s) { s.CreateObject("Level"); });
  engine().LoadSceneNow(0);
  Frames(1);
  Service* service = scene().Find("AdsManager")->GetComponent<Service>();
  sp::Handle<Service> handle = service;
  // Scheduled half a second ahead and before the switch, so the call is still pending when the
  // scene changes. The 40 frames that follow are more than the half second needs.
  service->Invoke("Ping", 0.5);
  engine().LoadSceneNow(1);
  Frames(40);
  ASSERT_TRUE(handle);
  EXPECT_EQ(scene().Find("MenuOnly"), nullptr);
  EXPECT_NE(scene().Find("Banner"), nullptr);
  // The component's link to its scene must be moved to the new scene along with it.
  EXPECT_EQ(&handle->scene(), &scene());
  EXPECT_EQ(handle->pings, 1) << "a pending delayed call goes on in the new scene";
  const int updates = handle->updates;
  Frames(1);
  EXPECT_EQ(handle->updates, updates + 1) << "it keeps updating in the new scene";
  // One awake and no destruction show that the same instance was carried over, not a fresh copy.
  EXPECT_EQ(std::count(Events().begin(), Events().end(), "service awake"), 1);
  EXPECT_EQ(std::count(Events().begin(), Events().end(), "service destroyed"), 0);
}

TEST_F(SceneLoadTest, BackgroundLoadReportsProgressAndSwitchesWhenReady) {
  // As in a window: the frame does not wait for the worker.
  engine_.reset();
  // The fixture's engine is replaced because waiting for loads is chosen in the configuration. The
  // new one gets a data folder of its own.
  sp::EngineConfig config;
  config.openStore = sp::PrefsStore::Open;
  config.dataDir = dir_->path() / "data2";
  config.logToFile = false;
  config.waitForLoads = false;
  engine_ = std::make_unique<sp::Engine>(config);
  // Both flags are shared between this thread and the worker that prepares the scene. They live on
  // this stack frame, so the checks made before release is set are EXPECTs: an early return would
  // leave the worker spinning on variables that are gone.
  std::atomic<bool> release{false};
  std::atomic<bool> halfway{false};
  DefineScene(0, [](sp::Scene& s) { s.CreateObject("Menu"); });
  // The first function builds the scene's objects; the second is the preparation step, which runs
  // on the worker and reports how far it has come.
  engine().RegisterScene(1, "Level", [&] {
    return std::make_unique<sptest::LambdaBuilder>([](sp::Scene& s) { s.CreateObject("Level"); },
                                                   [&](const std::function<void(float)>& progress) {
                                                     progress(0.5f);
                                                     // Set after the report, so once the test sees the
                                                     // flag, the value 0.5 has already been passed on.
                                                     halfway = true;
                                                     while (!release) std::this_thread::yield();
                                                     progress(1.0f);
                                                   });
  });
  engine().LoadSceneNow(0);
  auto load = engine().LoadSceneAsync(1);
  while (!halfway) std::this_thread::yield();
  Frames(3);
  EXPECT_EQ(scene().index(), 0) << "the old scene runs on while the new one prepares";
  // Only the bounds are checked, since the load's overall progress need not equal the 0.5 reported
  // by the preparation step.
  EXPECT_GT(load->progress(), 0.0f);
  EXPECT_LT(load->progress(), 1.0f);
  EXPECT_FALSE(load->IsDone());
  release = true;
  // A limit in real time, so a load that never completes fails the test instead of hanging it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!load->IsDone() && std::chrono::steady_clock::now() < deadline) {
    // The switch is carried out by a frame, so frames must keep running until the load is done.
    Frames(1);
    std::this_thread::yield();
  }
  EXPECT_TRUE(load->IsDone());
  EXPECT_FALSE(load->Failed());
  EXPECT_FLOAT_EQ(load->progress(), 1.0f);
  EXPECT_EQ(scene().index(), 1);
  EXPECT_NE(scene().Find("Level"), nullptr);
}

// Awaits the background load the way a loading screen does.
class LoadingScreen : public sp::ComponentOf<LoadingScreen> {
public:
  static constexpr const char* kTypeName = "SceneLoadLoadingScreen";
  static void Reflect(sp::TypeBuilder<LoadingScreen>&) {}
  // Both results are owned by the test and must be set before Watch runs, since it writes through
  // them without a check.
  std::vector<float>* seen = nullptr;
  bool* sawDone = nullptr;
  // The pointer is taken by value, so the suspended routine holds its own share of the load and
  // does not depend on the caller's variable.
  sp::Routine Watch(std::shared_ptr<sp::AsyncLoad> load) {
    while (!load->IsDone()) {
      seen->push_back(load->progress());
      // Gives control back until the next frame; without it the loop would spin forever inside the
      // very frame that has to complete the load.
      co_await sp::NextFrame{};
    }
    *sawDone = true;
    // The loop leaves before sampling the finished state, so the last value is added here.
    seen->push_back(load->progress());
  }
};

TEST_F(SceneLoadTest, BackgroundLoadOfAnUnknownSceneFailsAtOnceAndKeepsTheScene) {
  Load([](sp::Scene& s) { s.CreateObject("Menu"); });
  auto load = engine().LoadSceneAsync(42);
  // No frame is needed for the refusal. A failed load counts as done too, so code that waits on
  // IsDone has to ask Failed as well.
  EXPECT_TRUE(load->IsDone());
  EXPECT_TRUE(load->Failed());
  Frames(1);
  EXPECT_NE(scene().Find("Menu"), nullptr);
}

TEST_F(SceneLoadTest, ARoutineCanWatchTheLoadUntilItIsDone) {
  std::vector<float> seen;
  bool sawDone = false;
  Load([&](sp::Scene& s) {
    // The screen outlives the menu, as a loading screen kept across the switch does.
    sp::GameObject& loading = s.CreateObject("Loading");
    auto& screen = loading.AddComponent<LoadingScreen>();
    screen.seen = &seen;
    screen.sawDone = &sawDone;
    s.DontDestroyOnLoad(loading);
  });
  engine().RegisterScene(1, "Level", [] {
    // Preparation reports no more than 0.3, so the 1.0 seen at the end comes from the load itself
    // completing.
    return std::make_unique<sptest::LambdaBuilder>([](sp::Scene& s) { s.CreateObject("Level"); },
                                                   [](const std::function<void(float)>& p) { p(0.3f); });
  });
  auto* screen = scene().Find("Loading")->GetComponent<LoadingScreen>();
  auto load = engine().LoadSceneAsync(1);
  // The load is requested first, and the routine takes its first sample before the switch, so seen
  // is not empty after one frame.
  screen->StartRoutine(screen->Watch(load));
  Frames(1);
  ASSERT_TRUE(load->IsDone()) << "a virtual-clock run switches at the end of the requesting frame";
  EXPECT_EQ(scene().index(), 1);
  ASSERT_FALSE(seen.empty());
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end())) << "progress only grows";
  EXPECT_GE(seen.front(), 0.0f);
  EXPECT_LE(seen.back(), 1.0f);
  // The switch came at the end of the last frame, after the routine's turn, so the routine needs
  // one more frame to notice that the load is done and add the final value.
  Frames(1);
  EXPECT_TRUE(sawDone) << "the routine resumes once the load is done";
  EXPECT_FLOAT_EQ(seen.back(), 1.0f);
}

} // namespace
