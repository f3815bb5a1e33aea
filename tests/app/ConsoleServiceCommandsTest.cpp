// The console's ads.last and analytics.last over the real services, and the ads component
// driven by name through the console.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/AdMediation.hpp"
#include "ads/MobileAnalytics.hpp"
#include "app/Console.hpp"
#include "core/DebugLog.hpp"
#include "native/AnalyticsChannel.hpp"
#include "scenes/ServiceObjects.hpp"
#include "support/EngineFixture.hpp"
#include "ui/UiSystem.hpp"

namespace {

// Drives the console inside the test process over an engine that holds the UI, ad and analytics
// systems. A test sends lines through Ask, steps frames so that the ads component can act, or
// writes to the analytics channel directly, and then reads the recorded history back through the
// console. SetUp builds in order: engine, systems, scene 0, console; TearDown drops the console
// before the engine. The bare fixture at the end adds none of these systems and checks the answers
// given without them.
class ConsoleServiceCommandsTest : public sptest::EngineFixture {
protected:
  void SetUp() override {
    EngineFixture::SetUp();
    engine().AddSystem(std::make_unique<sp::ui::UiSystem>());
    // The engine takes ownership through the unique_ptr; ads and channel are borrowed pointers,
    // valid only while the engine lives. The static_cast is not checked at run time and relies on
    // the type created in the same statement.
    ads = static_cast<sp::ads::AdMediation*>(&engine().AddSystem(std::make_unique<sp::ads::AdMediation>(true)));
    ads->SetNetwork(sp::ads::AdNetwork::House); // these tests watch what a filled network shows
    engine().AddSystem(std::make_unique<sp::ads::MobileAnalytics>());
    channel = static_cast<sp::native::AnalyticsChannel*>(
        &engine().AddSystem(std::make_unique<sp::native::AnalyticsChannel>()));
    // This only defines the scene. Its service objects appear when a test sends `scene 0`, which
    // is why the ad history is empty before that.
    DefineScene(0, [](sp::Scene& s) { scenes::PlaceServices(s); });
    console = std::make_unique<app::Console>(engine());
  }
  void TearDown() override {
    console.reset();
    EngineFixture::TearDown();
  }
  std::string Ask(const std::string& line) {
    auto answer = console->Execute(line);
    return answer ? *answer : std::string("(no answer)");
  }

  sp::ScopedLogMute mute_;
  sp::ads::AdMediation* ads = nullptr;
  sp::native::AnalyticsChannel* channel = nullptr;
  std::unique_ptr<app::Console> console;
};

TEST_F(ConsoleServiceCommandsTest, AdsLastAnswersTheRequestsOldestFirst) {
  EXPECT_EQ(Ask("ads.last 5"), "ok []");
  EXPECT_EQ(Ask("scene 0"), "ok");
  EXPECT_EQ(Ask("ads.last 5"), "ok [\"Init\",\"LoadInterStitials\",\"LoadBottomBanner\"]");
  EXPECT_EQ(Ask("frames 130"), "ok");
  // This LoadInterStitials is a later request than the one above: LoadBottomBanner followed the
  // first and would otherwise stand between it and LoadTopBanner.
  EXPECT_EQ(Ask("ads.last 3"), "ok [\"LoadInterStitials\",\"LoadTopBanner\",\"LoadTopMRectBanner\"]");
  EXPECT_EQ(Ask("ads.last 0"), "ok []");
  // Operations by their exact names, a routine included.
  EXPECT_EQ(Ask("call AdsManager.HideBanners"), "ok");
  EXPECT_EQ(Ask("call AdsManager.showRewardedVideo"), "ok");
  EXPECT_EQ(Ask("ads.last 2"), "ok [\"HideBanners\",\"showRewardedVideo\"]");
  EXPECT_EQ(Ask("frames 400"), "ok");
  EXPECT_EQ(Ask("call AdsManager.RequestBanners"), "ok");
  // The history names the request made, not the operation called: RequestBanners ends with
  // LoadBottomBanner.
  EXPECT_EQ(Ask("ads.last 1"), "ok [\"LoadBottomBanner\"]");
}

TEST_F(ConsoleServiceCommandsTest, TheOverlayClosesOnAPressAsAPointerWould) {
  EXPECT_EQ(Ask("scene 0"), "ok");
  EXPECT_EQ(Ask("frames 130"), "ok");
  // Stops the test here if no ad has loaded after the 130 frames, since the overlay steps below
  // need one to show.
  ASSERT_TRUE(ads->InterstitialReady());
  EXPECT_EQ(Ask("call AdsManager.ShowInterstitals"), "ok");
  EXPECT_EQ(Ask("frames 2"), "ok");
  EXPECT_EQ(Ask("active /AdOverlay"), "ok true");
  EXPECT_EQ(Ask("press /AdOverlay/Close"), "ok");
  // The ad system reports the overlay closed right after the press; the scene object is checked
  // two frames later.
  EXPECT_FALSE(ads->OverlayUp());
  EXPECT_EQ(Ask("frames 2"), "ok");
  EXPECT_EQ(Ask("active /AdOverlay"), "ok false");
  // Shown, then closed: each asks for one load at once.
  EXPECT_EQ(Ask("ads.last 3"), "ok [\"ShowInterstitals\",\"LoadInterStitials\",\"LoadInterStitials\"]");
}

TEST_F(ConsoleServiceCommandsTest, AnalyticsLastAnswersScreensAndEventsOldestFirst) {
  EXPECT_EQ(Ask("analytics.last 3"), "ok []");
  // Sent straight to the channel with no scene loaded, so the history holds these three entries
  // alone. The quotes around Rifle test the JSON escaping.
  channel->SendScreenView("MainMenu");
  channel->SendEvent("Shop", "Buy \"Rifle\"", "");
  channel->SendEvent("Level", "Finished", "3");
  EXPECT_EQ(Ask("analytics.last 2"),
            "ok [{\"category\":\"Shop\",\"action\":\"Buy \\\"Rifle\\\"\",\"label\":\"\"},"
            "{\"category\":\"Level\",\"action\":\"Finished\",\"label\":\"3\"}]");
  // Asking for 10 when three are held gives the three, without padding or an error.
  EXPECT_EQ(Ask("analytics.last 10"),
            "ok [{\"screen\":\"MainMenu\"},{\"category\":\"Shop\",\"action\":\"Buy \\\"Rifle\\\"\",\"label\":\"\"},"
            "{\"category\":\"Level\",\"action\":\"Finished\",\"label\":\"3\"}]");
}

TEST_F(ConsoleServiceCommandsTest, BadArgumentsAreErrors) {
  // Two commands with five endings make ten lines: no count, a negative, a fraction, a word and
  // one argument too many. Zero is not among them because `ads.last 0` is valid and answers an
  // empty list.
  for (const char* command : {"ads.last", "analytics.last"})
    for (const char* args : {"", " -1", " 1.5", " x", " 1 2"}) {
      const std::string line = std::string(command) + args;
      const std::string answer = Ask(line);
      EXPECT_EQ(answer.rfind("error ", 0), 0u) << line << " -> " << answer;
    }
}

using ConsoleServiceCommandsBareTest = sptest::EngineFixture;

TEST_F(ConsoleServiceCommandsBareTest, WithoutTheServicesTheCommandsSaySo) {
  // As a local, this console is destroyed when the test body ends, before the fixture takes the
  // engine down.
  app::Console console(engine());
  EXPECT_EQ(console.Execute("ads.last 3"), "error the game runs without the ad service");
  EXPECT_EQ(console.Execute("analytics.last 3"), "error the game runs without the analytics channel");
}

} // namespace
