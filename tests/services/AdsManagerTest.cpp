// AdsManager over the simulated services: the start-up requests, the interstitial cycle after
// shows and closes, bounded retries of failed loads, and one live copy per run.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ads/AdMediation.hpp"
#include "ads/MobileAnalytics.hpp"
#include "core/DebugLog.hpp"
#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "scenes/ServiceObjects.hpp"
#include "services/AdsManager.hpp"
#include "store/PrefsStore.hpp"
#include "support/EngineFixture.hpp"
#include "ui/RectTransform.hpp"

namespace {

using services::AdsManager;

class AdsManagerTest : public sptest::EngineFixture {
protected:
  void SetUp() override {
    EngineFixture::SetUp();
    sp::DebugLog::Get().ClearHistory();
    ads = static_cast<sp::ads::AdMediation*>(&engine().AddSystem(std::make_unique<sp::ads::AdMediation>(true)));
    ads->SetNetwork(sp::ads::AdNetwork::House); // these tests watch what a filled network shows
    analytics =
        static_cast<sp::ads::MobileAnalytics*>(&engine().AddSystem(std::make_unique<sp::ads::MobileAnalytics>()));
  }

  void LoadServices() {
    Load([](sp::Scene& s) { scenes::PlaceServices(s); });
  }

  // Requests made since the mark (a RequestCount reading).
  [[nodiscard]] std::vector<std::string> Since(std::uint64_t mark) const {
    return ads->LastRequests(static_cast<std::size_t>(ads->RequestCount() - mark));
  }
  [[nodiscard]] long Loads(std::uint64_t mark) const {
    const auto r = Since(mark);
    return std::count(r.begin(), r.end(), std::string("LoadInterStitials"));
  }
  // Run frames until the interstitial is ready (at most n).
  void UntilReady(int n = 10) {
    for (int i = 0; i < n && !ads->InterstitialReady(); ++i) Frames(1);
    ASSERT_TRUE(ads->InterstitialReady());
  }

  sp::ScopedLogMute mute_;
  sp::ads::AdMediation* ads = nullptr;
  sp::ads::MobileAnalytics* analytics = nullptr;
};

TEST_F(AdsManagerTest, StartUpInitialisesBothServicesAndRequestsInOrder) {
  LoadServices();
  ASSERT_NE(AdsManager::Instance(), nullptr);
  EXPECT_EQ(ads->LastRequests(10), (std::vector<std::string>{"Init", "LoadInterStitials", "LoadBottomBanner"}));
  EXPECT_TRUE(ads->Initialised());
  Frames(59); // 1 s after the start is frame 61
  EXPECT_EQ(ads->RequestCount(), 3u);
  Frames(1);
  EXPECT_EQ(ads->LastRequests(10), (std::vector<std::string>{"Init", "LoadInterStitials", "LoadBottomBanner",
                                                             "LoadInterStitials", "LoadTopBanner"}));
  Frames(60);
  Frames(300);
  // The start-up loads never destroy a banner first; the last one is a rectangle at the top.
  EXPECT_EQ(ads->LastRequests(10),
            (std::vector<std::string>{"Init", "LoadInterStitials", "LoadBottomBanner", "LoadInterStitials",
                                      "LoadTopBanner", "LoadTopMRectBanner"}));
  EXPECT_TRUE(ads->BannerVisible());
  EXPECT_EQ(ads->CurrentBannerSize(), sp::ads::BannerSize::Rectangle);
  EXPECT_EQ(ads->CurrentBannerPosition(), sp::ads::BannerPosition::Top);
  EXPECT_TRUE(ads->InterstitialReady());

  EXPECT_EQ(sp::DebugLog::Get().CountContaining("Enabling data collection."), 1u);
  EXPECT_EQ(analytics->LastCalls(10),
            (std::vector<std::string>{"SetAnalyticsCollectionEnabled(true)", "SetUserProperty(sign_up_method,Google)",
                                      "SetMinimumSessionDuration(10)", "SetSessionTimeoutDuration(1800)",
                                      "LogEvent(login)"}));
  EXPECT_EQ(analytics->CollectedEvents(), std::vector<std::string>{"login"});
  // The key is logged masked only.
  EXPECT_EQ(sp::DebugLog::Get().CountContaining(sp::ads::AdMediation::kDefaultAppKey), 0u);
  EXPECT_EQ(sp::DebugLog::Get().CountContaining("******1e"), 1u);
}

TEST_F(AdsManagerTest, BannerOperationsDestroyFirstAndShareOneBanner) {
  LoadServices();
  Frames(200);
  AdsManager& m = *AdsManager::Instance();
  struct Case {
    void (AdsManager::*op)();
    std::vector<std::string> requests;
    bool visible;
    sp::ads::BannerSize size;
    sp::ads::BannerPosition position;
  };
  using S = sp::ads::BannerSize;
  using P = sp::ads::BannerPosition;
  const std::vector<Case> cases = {
      {&AdsManager::LoadTopBanner, {"DestroyBanner", "LoadTopBanner"}, true, S::Smart, P::Top},
      {&AdsManager::HideBanners, {"HideBanners"}, false, S::Smart, P::Top},
      {&AdsManager::ShowMRectBanner, {"ShowBanner"}, true, S::Smart, P::Top},
      {&AdsManager::LoadMRectBanner, {"DestroyBanner", "LoadMRectBanner"}, true, S::Rectangle, P::Bottom},
      {&AdsManager::HideBanners, {"HideBanners"}, false, S::Rectangle, P::Bottom},
      {&AdsManager::ShowTopBanner, {"ShowBanner"}, true, S::Rectangle, P::Bottom},
      {&AdsManager::LoadBottomBanner, {"DestroyBanner", "LoadBottomBanner"}, true, S::Smart, P::Bottom},
      {&AdsManager::ShowBottomBanner, {"ShowBanner"}, true, S::Smart, P::Bottom},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const auto& c = cases[i];
    const auto mark = ads->RequestCount();
    (m.*c.op)();
    Frames(1);
    EXPECT_EQ(Since(mark), c.requests) << "case " << i;
    EXPECT_EQ(ads->BannerVisible(), c.visible) << "case " << i;
    EXPECT_EQ(ads->CurrentBannerSize(), c.size) << "case " << i;
    EXPECT_EQ(ads->CurrentBannerPosition(), c.position) << "case " << i;
    // The drawn banner follows the state.
    sp::GameObject* drawn = scene().Find(sp::ads::AdMediation::kBannerObject);
    EXPECT_EQ(drawn != nullptr, c.visible) << "case " << i;
  }
  // A banner shown again after it was destroyed stays gone.
  ads->DestroyBanner();
  m.ShowBanner();
  Frames(1);
  EXPECT_FALSE(ads->BannerVisible());
}

TEST_F(AdsManagerTest, ACloseLoadsAtOnceAndOnceMoreASecondOfGameTimeLaterEvenWhenFrozen) {
  LoadServices();
  Frames(200);
  AdsManager& m = *AdsManager::Instance();
  ASSERT_TRUE(ads->InterstitialReady());
  auto mark = ads->RequestCount();
  m.ShowInterstitals();
  EXPECT_TRUE(ads->OverlayUp());
  Frames(1); // shown: one load at once
  EXPECT_EQ(Since(mark), (std::vector<std::string>{"ShowInterstitals", "LoadInterStitials"}));
  Frames(2);
  ASSERT_TRUE(ads->InterstitialReady());

  // The player closes the ad while the game is frozen behind it.
  engine().time().SetTimeScale(0);
  mark = ads->RequestCount();
  ads->CloseOverlay();
  EXPECT_EQ(Loads(mark), 0); // not from inside the close
  Frames(1);
  EXPECT_EQ(Loads(mark), 1);
  Frames(600); // ten seconds of real time, none of game time
  EXPECT_EQ(Loads(mark), 1);
  engine().time().SetTimeScale(1);
  Frames(59);
  EXPECT_EQ(Loads(mark), 1);
  Frames(2);
  EXPECT_EQ(Loads(mark), 2);
  Frames(300);
  EXPECT_EQ(Loads(mark), 2);
}

TEST_F(AdsManagerTest, FailedLoadsRetryWithADoublingWaitCappedAtAMinuteAndResetOnSuccess) {
  ads->SetFailLoads(true);
  LoadServices();
  AdsManager& m = *AdsManager::Instance();
  // Times of every load request, in game seconds.
  std::vector<double> at;
  auto run = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      const auto mark = ads->RequestCount();
      Frames(1);
      for (long k = 0; k < Loads(mark); ++k) at.push_back(engine().time().time());
    }
  };
  at.push_back(engine().time().time()); // the start-up load of the first frame
  run(60 * 400);
  ASSERT_GE(at.size(), 10u);
  // The start-up load and the first failure's load now; its second load 1 s later gives way to
  // the backoff once the immediate one fails too.
  EXPECT_NEAR(at[1] - at[0], 1.0 / 60, 1e-6);
  const double expected[] = {2, 4, 8, 16, 32, 64, 64, 64};
  for (std::size_t i = 0; i < std::size(expected); ++i)
    EXPECT_NEAR(at[i + 2] - at[i + 1], expected[i] + 1.0 / 60, 0.5 / 60) << "gap " << i;
  EXPECT_GE(m.FailuresInARow(), 9);
  EXPECT_DOUBLE_EQ(m.BackoffSeconds(), 64.0);

  // The next load succeeds: the count resets and a new failure starts over with a pair.
  ads->SetFailLoads(false);
  const std::size_t before = at.size();
  run(60 * 66);
  ASSERT_EQ(at.size(), before + 1);
  EXPECT_EQ(m.FailuresInARow(), 0);
  EXPECT_TRUE(ads->InterstitialReady());

  // One more failure counts as the first again: a load at once and its pair 1 s later.
  ads->SetFailLoads(true);
  m.LoadInterStitials();
  at.push_back(engine().time().time());
  ads->SetFailLoads(false);
  run(120);
  ASSERT_EQ(at.size(), before + 4);
  EXPECT_NEAR(at[before + 2] - at[before + 1], 1.0 / 60, 1e-6);
  EXPECT_NEAR(at[before + 3] - at[before + 2], 1.0, 1e-6);
  EXPECT_EQ(m.FailuresInARow(), 0);
}

TEST_F(AdsManagerTest, OneFailureThenSuccessMakesTheFullPair) {
  ads->SetFailLoads(true);
  LoadServices(); // frame 1: the start-up load, which will fail
  ads->SetFailLoads(false);
  const std::uint64_t mark = 0;
  EXPECT_EQ(Loads(mark), 1);
  Frames(1); // frame 2: the failure, a load at once
  EXPECT_EQ(Loads(mark), 2);
  EXPECT_EQ(AdsManager::Instance()->FailuresInARow(), 1);
  Frames(1);
  EXPECT_EQ(AdsManager::Instance()->FailuresInARow(), 0);
  Frames(59);
  EXPECT_EQ(Loads(mark), 3);
  Frames(300);
  EXPECT_EQ(Loads(mark), 3);
}

TEST_F(AdsManagerTest, AtMostOneLoadIsUnderWay) {
  LoadServices();
  Frames(200);
  AdsManager& m = *AdsManager::Instance();
  auto mark = ads->RequestCount();
  m.LoadInterStitials();
  m.LoadInterStitials();
  EXPECT_TRUE(m.LoadInFlight());
  Frames(1); // answered: a request now goes out again
  m.LoadInterStitials();
  EXPECT_EQ(Loads(mark), 2);

  // A close while the load from the show is still under way sends nothing at once; the
  // second load of its request still follows a second later.
  Frames(1);
  UntilReady();
  m.ShowInterstitals();
  Frames(1); // shown: its load goes out
  mark = ads->RequestCount();
  ASSERT_TRUE(m.LoadInFlight());
  m.InterstitialAdClosedEvent();
  m.LoadInterStitials();
  EXPECT_EQ(Loads(mark), 0);
  Frames(1);
  EXPECT_FALSE(m.LoadInFlight());
  Frames(60);
  EXPECT_EQ(Loads(mark), 1);
}

TEST_F(AdsManagerTest, AShowWithNothingLoadedFailsOnALaterFrameAndLoadsNothing) {
  ads->SetFailLoads(true);
  LoadServices();
  Frames(3); // two failures: the next load waits 2 s
  AdsManager& m = *AdsManager::Instance();
  ASSERT_FALSE(ads->InterstitialReady());
  std::vector<int> codes;
  ads->OnInterstitialShowFailed([&](const sp::ads::AdError& e) { codes.push_back(e.code); });
  const auto mark = ads->RequestCount();
  m.ShowInterstitals();
  EXPECT_TRUE(codes.empty()); // never from inside the request
  EXPECT_FALSE(ads->OverlayUp());
  Frames(1);
  EXPECT_EQ(codes, std::vector<int>{sp::ads::kErrorNotReady});
  Frames(30);
  EXPECT_EQ(Since(mark), std::vector<std::string>{"ShowInterstitals"});
  EXPECT_EQ(sp::DebugLog::Get().CountContaining("interstitial show failed"), 1u);
}

TEST_F(AdsManagerTest, ACopyCreatedWhileOneLivesRemovesItself) {
  LoadServices();
  AdsManager* first = AdsManager::Instance();
  ASSERT_NE(first, nullptr);
  // The scene is entered again: it places services once more, alone on an object and beside
  // another component.
  DefineScene(1, [](sp::Scene& s) {
    scenes::PlaceServices(s);
    auto& shared = s.CreateObject("Panel");
    shared.AddComponent<sp::ui::RectTransform>();
    shared.AddComponent<AdsManager>();
  });
  ASSERT_TRUE(engine().LoadSceneNow(1));
  Frames(1);
  EXPECT_EQ(AdsManager::Instance(), first);
  int managers = 0, named = 0;
  for (const auto& o : scene().Objects()) {
    if (o->IsDestroying()) continue;
    managers += static_cast<int>(o->GetComponents<AdsManager>().size());
    named += o->name() == "AdsManager" ? 1 : 0;
  }
  EXPECT_EQ(managers, 1);
  EXPECT_EQ(named, 1);
  ASSERT_NE(scene().Find("Panel"), nullptr); // the object with more on it stays
  EXPECT_NE(scene().Find("Panel")->GetComponent<sp::ui::RectTransform>(), nullptr);
  Frames(300);
  const auto all = ads->LastRequests(100);
  EXPECT_EQ(std::count(all.begin(), all.end(), std::string("Init")), 1);
  EXPECT_EQ(analytics->CollectedEvents().size(), 1u);

  // Events reach the surviving copy once: a close makes exactly one load at once.
  UntilReady();
  first->ShowInterstitals();
  Frames(3);
  const auto mark = ads->RequestCount();
  ads->CloseOverlay();
  Frames(1);
  EXPECT_EQ(Loads(mark), 1);
}

TEST_F(AdsManagerTest, EveryOperationIsReachableByName) {
  LoadServices();
  const sp::TypeInfo& type = AdsManager::StaticType();
  ASSERT_TRUE(type.instance);
  EXPECT_EQ(type.instance(), AdsManager::Instance());
  for (const char* op : {"ShowInterstitals",
                         "LoadInterStitials",
                         "showRewardedVideo",
                         "ShowOfferWall",
                         "LoadTopBanner",
                         "LoadBottomBanner",
                         "LoadMRectBanner",
                         "ShowBanner",
                         "ShowTopBanner",
                         "ShowBottomBanner",
                         "ShowMRectBanner",
                         "HideBanners",
                         "InitializeAnalytics",
                         "InitAdMediation",
                         "InterstitialAdReadyEvent",
                         "InterstitialAdLoadFailedEvent",
                         "InterstitialAdShowSucceededEvent",
                         "InterstitialAdShowFailedEvent",
                         "InterstitialAdClosedEvent",
                         "RequestInterstitial",
                         "RequestBanners"})
    EXPECT_NE(type.FindOp(op), nullptr) << op;
  // Calling by name does what the direct call does.
  const auto mark = ads->RequestCount();
  auto result = type.FindOp("LoadTopBanner")->invoke(*AdsManager::Instance(), {});
  EXPECT_TRUE(result.error.empty()) << result.error;
  EXPECT_EQ(Since(mark), (std::vector<std::string>{"DestroyBanner", "LoadTopBanner"}));
  EXPECT_TRUE(type.FindOp("RequestInterstitial")->isRoutine);
}

TEST_F(AdsManagerTest, WithoutTheServicesTheOperationsDoNothingAndSaySoOnce) {
  sp::EngineConfig config;
  config.openStore = sp::PrefsStore::Open;
  config.dataDir = dir_->path() / "bare";
  config.logToFile = false;
  engine_.reset();
  engine_ = std::make_unique<sp::Engine>(config);
  sp::DebugLog::Get().ClearHistory();
  LoadServices();
  AdsManager* m = AdsManager::Instance();
  ASSERT_NE(m, nullptr);
  m->ShowInterstitals();
  m->LoadTopBanner();
  Frames(120);
  EXPECT_EQ(sp::DebugLog::Get().CountContaining("without the ad-mediation service"), 1u);
}

} // namespace
