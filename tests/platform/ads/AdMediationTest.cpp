// The simulated ad service on its own: events on later frames only, the full-screen overlay
// closing by itself in real time or on a click, and the application key from the settings.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ads/AdMediation.hpp"
#include "core/DebugLog.hpp"
#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "support/EngineFixture.hpp"
#include "ui/Button.hpp"
#include "ui/Canvas.hpp"

namespace {

using sp::ads::AdMediation;

// Runs the ad service as an engine system and writes each interstitial event it raises into one
// list of strings. Comparing the whole list checks order, count and error codes together, and an
// empty list shows that nothing has been delivered yet.
class AdMediationTest : public sptest::EngineFixture {
protected:
  void SetUp() override {
    EngineFixture::SetUp();
    sp::DebugLog::Get().ClearHistory();
    // The engine takes ownership; the fixture keeps a plain pointer for the length of the test.
    ads = static_cast<AdMediation*>(&engine().AddSystem(std::make_unique<AdMediation>(true)));
    ads->SetNetwork(sp::ads::AdNetwork::House); // these tests watch what a filled network shows
    Load([](sp::Scene& s) { s.CreateObject("Ground"); });
    ads->OnInterstitialReady([this] { events.push_back("ready"); });
    ads->OnInterstitialLoadFailed(
        [this](const sp::ads::AdError& e) { events.push_back("loadFailed " + std::to_string(e.code)); });
    ads->OnInterstitialShowSucceeded([this] { events.push_back("shown"); });
    ads->OnInterstitialShowFailed(
        [this](const sp::ads::AdError& e) { events.push_back("showFailed " + std::to_string(e.code)); });
    ads->OnInterstitialClosed([this] { events.push_back("closed"); });
  }
  // Start the service and have one interstitial ready.
  void ReadyOne() {
    // The load is answered on the next frame, hence the single frame before the check. The log is
    // cleared at the end so that a test sees only the events it causes itself.
    ads->Init(AdMediation::kDefaultAppKey);
    ads->LoadInterstitial();
    Frames(1);
    ASSERT_TRUE(ads->InterstitialReady());
    events.clear();
  }
  // The button on the drawn overlay's child of this name.
  sp::ui::Button* OverlayButton(const char* child) {
    // Returns null until the overlay has been drawn, which takes a frame after the show. Only
    // direct children of the overlay are searched.
    sp::GameObject* root = scene().Find(AdMediation::kOverlayObject);
    if (!root) return nullptr;
    for (sp::Transform* t : root->transform().Children())
      if (t->gameObject().name() == child) return t->gameObject().GetComponent<sp::ui::Button>();
    return nullptr;
  }

  sp::ScopedLogMute mute_;
  AdMediation* ads = nullptr;
  std::vector<std::string> events;
};

TEST_F(AdMediationTest, LoadsAnswerOnTheNextFrameNeverInsideTheCall) {
  // A refusal is an event like any other and also waits for the next frame.
  ads->LoadInterstitial(); // before Init: the service refuses it
  EXPECT_TRUE(events.empty());
  Frames(1);
  EXPECT_EQ(events, std::vector<std::string>{"loadFailed " + std::to_string(sp::ads::kErrorNotInitialised)});
  events.clear();

  ads->Init(AdMediation::kDefaultAppKey);
  ads->SetFailLoads(true);
  ads->LoadInterstitial();
  EXPECT_TRUE(ads->InterstitialLoading());
  EXPECT_TRUE(events.empty());
  Frames(1);
  EXPECT_EQ(events, std::vector<std::string>{"loadFailed " + std::to_string(sp::ads::kErrorNoFill)});
  EXPECT_FALSE(ads->InterstitialReady());

  events.clear();
  ads->SetFailLoads(false);
  ads->LoadInterstitial();
  Frames(1);
  EXPECT_EQ(events, std::vector<std::string>{"ready"});
  EXPECT_TRUE(ads->InterstitialReady());
}

TEST_F(AdMediationTest, AHandlerThatAsksAgainIsAnsweredNextFrameNotInTheSameDelivery) {
  ads->Init(AdMediation::kDefaultAppKey);
  ads->SetFailLoads(true);
  int failures = 0;
  ads->OnInterstitialLoadFailed([&](const sp::ads::AdError&) {
    ++failures;
    // Asks again from inside the delivery. If the new answer joined the batch being delivered,
    // this would never end; held back a frame, it gives exactly one failure per frame.
    ads->LoadInterstitial();
  });
  ads->LoadInterstitial();
  for (int frame = 1; frame <= 5; ++frame) {
    Frames(1);
    EXPECT_EQ(failures, frame);
  }
}

TEST_F(AdMediationTest, AShownInterstitialRaisesTheOverlayUntilItClosesByItselfInRealTime) {
  ReadyOne();
  // With scaled time stopped, the overlay can only close if its timer runs on real time.
  engine().time().SetTimeScale(0); // the game is frozen behind the ad
  // The state changes inside the call, while the event that tells of it follows a frame later.
  ads->ShowInterstitial();
  EXPECT_TRUE(ads->OverlayUp());
  EXPECT_FALSE(ads->InterstitialReady()); // shown ads are used up
  EXPECT_TRUE(events.empty());
  Frames(1);
  EXPECT_EQ(events, std::vector<std::string>{"shown"});
  sp::GameObject* overlay = scene().Find(AdMediation::kOverlayObject);
  ASSERT_NE(overlay, nullptr);
  EXPECT_GT(overlay->GetComponent<sp::ui::Canvas>()->sortOrder, 1000);
  // A second show while one is up fails and keeps the first.
  ads->ShowInterstitial();
  Frames(1);
  EXPECT_EQ(events.back(), "showFailed " + std::to_string(sp::ads::kErrorNotReady));
  events.clear();

  // The overlay's life in frames at 60 a second. Two frames have passed since the show, so the
  // next step ends two frames short of the limit and the one after it two frames beyond, which
  // leaves room for rounding at the edge.
  const int framesUp = static_cast<int>(AdMediation::kOverlaySeconds * 60);
  Frames(framesUp - 4);
  EXPECT_TRUE(ads->OverlayUp());
  EXPECT_TRUE(events.empty());
  Frames(4);
  EXPECT_FALSE(ads->OverlayUp());
  Frames(1);
  EXPECT_EQ(events, std::vector<std::string>{"closed"});
  EXPECT_EQ(scene().Find(AdMediation::kOverlayObject), nullptr); // switched off, out of the game's finds
}

TEST_F(AdMediationTest, AClickOnTheAdOrItsCloseButtonClosesIt) {
  for (const char* child : {"Close", "Ad"}) {
    ReadyOne();
    ads->ShowInterstitial();
    Frames(2); // shown, and drawn
    ASSERT_EQ(events, std::vector<std::string>{"shown"}) << child;
    events.clear();
    sp::ui::Button* button = OverlayButton(child);
    ASSERT_NE(button, nullptr) << child;
    // The overlay goes down within the click, but the closed event still waits for a frame.
    button->Click();
    EXPECT_FALSE(ads->OverlayUp()) << child;
    EXPECT_TRUE(events.empty()) << child;
    Frames(1);
    EXPECT_EQ(events, std::vector<std::string>{"closed"}) << child;
    // Closed once: the timer of the closed ad does not close it again.
    events.clear();
    // Runs ten frames past the moment the ad would have closed by itself.
    Frames(static_cast<int>(AdMediation::kOverlaySeconds * 60) + 10);
    EXPECT_TRUE(events.empty()) << child;
  }
}

TEST_F(AdMediationTest, RewardedVideoAndOfferWallShowTheOverlayAndAnswerNothing) {
  ReadyOne();
  const std::vector<std::function<void()>> shows = {[this] { ads->ShowRewardedVideo(); },
                                                    [this] { ads->ShowOfferWall(); }};
  for (const auto& show : shows) {
    show();
    EXPECT_TRUE(ads->OverlayUp());
    // The two extra frames make sure the first overlay is gone before the next show, which could
    // otherwise be refused.
    Frames(static_cast<int>(AdMediation::kOverlaySeconds * 60) + 2);
    EXPECT_FALSE(ads->OverlayUp());
  }
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(ads->InterstitialReady()); // the loaded interstitial is untouched
  // The requests come back oldest first.
  EXPECT_EQ(ads->LastRequests(2), (std::vector<std::string>{"showRewardedVideo", "ShowOfferWall"}));
}

TEST_F(AdMediationTest, ASubscriberDroppedStopsHearing) {
  int heard = 0;
  // Subscribes beside the fixture's own handler for the same event, so dropping one by its id must
  // leave the other. The first load brings the count to 1, and only the fixture's handler hears
  // the second.
  const auto id = ads->OnInterstitialReady([&] { ++heard; });
  ReadyOne();
  ads->Unsubscribe(id);
  ads->LoadInterstitial();
  Frames(1);
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(events, std::vector<std::string>{"ready"}); // the others still hear
}

TEST_F(AdMediationTest, TheDrawnBannerAndOverlayOutliveSceneLoadsAndComeBackIfRemoved) {
  ReadyOne();
  ads->LoadBanner(sp::ads::BannerSize::Smart, sp::ads::BannerPosition::Bottom);
  ads->ShowInterstitial();
  Frames(1);
  sp::GameObject* banner = scene().Find(AdMediation::kBannerObject);
  ASSERT_NE(banner, nullptr);
  // A handle turns empty when its object is destroyed, so it can be tested after the removal
  // below, where the plain pointer could not.
  const sp::Handle<sp::GameObject> drawn(banner);
  DefineScene(1, [](sp::Scene& s) { s.CreateObject("Other"); });
  ASSERT_TRUE(engine().LoadSceneNow(1));
  Frames(1);
  EXPECT_EQ(scene().Find(AdMediation::kBannerObject), drawn.Get());
  EXPECT_NE(scene().Find(AdMediation::kOverlayObject), nullptr);
  EXPECT_NE(OverlayButton("Close"), nullptr);
  // Something in the game removes the banner's object: the next frame draws a new one.
  scene().Destroy(*drawn.Get());
  Frames(2);
  EXPECT_FALSE(drawn);
  EXPECT_NE(scene().Find(AdMediation::kBannerObject), nullptr);
}

// A key counts only as a JSON string of eight hex digits, in either case. The number case has
// eight digits but is not a string, so it falls back like a missing or broken file.
TEST(AdMediationKeyTest, TheKeyComesFromTheSettingsFileOrTheDefault) {
  sp::ScopedLogMute mute;
  sptest::TempDir dir;
  struct Case {
    const char* name;
    const char* contents; // null: no file
    std::string key;
  };
  const std::vector<Case> cases = {
      {"absent", nullptr, AdMediation::kDefaultAppKey},
      {"good", R"({"appKey": "0a1B2c3D"})", "0a1B2c3D"},
      {"short", R"({"appKey": "0a1b2c"})", AdMediation::kDefaultAppKey},
      {"not hex", R"({"appKey": "0a1b2c3z"})", AdMediation::kDefaultAppKey},
      {"number", R"({"appKey": 12345678})", AdMediation::kDefaultAppKey},
      {"broken", R"({"appKey": )", AdMediation::kDefaultAppKey},
  };
  for (const auto& c : cases) {
    const auto folder = dir.path() / c.name;
    std::filesystem::create_directories(folder);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // service reads it.
    if (c.contents) std::ofstream(folder / "services.json") << c.contents;
    AdMediation ads(true, folder);
    EXPECT_EQ(ads.ConfiguredAppKey(), c.key) << c.name;
  }
  EXPECT_EQ(AdMediation(true).ConfiguredAppKey(), AdMediation::kDefaultAppKey);
}

TEST(AdMediationKeyTest, KeysAreMaskedAndABadOneKeepsTheServiceOff) {
  sp::ScopedLogMute mute;
  sp::DebugLog::Get().ClearHistory();
  // The last two characters stay visible, unless the key is so short that they would be all of it.
  EXPECT_EQ(AdMediation::MaskKey("0a1b2c3d"), "******3d");
  EXPECT_EQ(AdMediation::MaskKey("ab"), "**");
  AdMediation ads(true);
  ads.Init("0a1b2c3"); // seven characters
  EXPECT_FALSE(ads.Initialised());
  // A refused key does not block a later good one.
  ads.Init("0a1b2c3d");
  EXPECT_TRUE(ads.Initialised());
  // The seven characters are also the start of the good key, so a count of zero covers both keys.
  EXPECT_EQ(sp::DebugLog::Get().CountContaining("0a1b2c3"), 0u);
  EXPECT_EQ(sp::DebugLog::Get().CountContaining("******3d"), 1u);
}

} // namespace
