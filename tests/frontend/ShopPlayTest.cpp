// The shop's Play button, the background level load with its bar, and the level-pack waits.

#include <atomic>
#include <cmath>
#include <cstdio>

#include "audio/AudioSystem.hpp"
#include "frontend/MainMenu.hpp"
#include "frontend/MenuFixture.hpp"
#include "frontend/shop.hpp"
#include "native/AnalyticsChannel.hpp"
#include "remote/CachingLoadExample.hpp"
#include "scenes/MenuSceneBuilder.hpp"
#include "store/PrefsStore.hpp"
#include "ui/Image.hpp"
#include "ui/UiSystem.hpp"

namespace {

using fetest::MenuTest;
using fetest::Script;
using sptest::QuotedCount;

class ShopPlayTest : public MenuTest {};

TEST_F(ShopPlayTest, PlayStoresTheLevelReportsItAndLoadsTheGameplaySceneWithAnAdUnlessAdsAreRemoved) {
  // Both rounds share one game, so each writes its prefs again and returns to the menu from the
  // level the round before ended in. LevelNo goes in as 2 and must come out as 7, the
  // UnlockedLevels value, which a leftover could not fake.
  for (const int addsFree : {0, 1}) {
    SetPref("GamePlayedForFirstTime", 1);
    SetPref("UnlockedLevels", 7);
    SetPref("LevelNo", 2);
    SetPref("AddsFree", addsFree);
    StartMenu();
    Run({{"press /Canvas/Menu/Play", "ok"}, {"press /Canvas/LevelSelection/Play", "ok"}});
    // The ad log may already hold interstitials, so the test compares counts: one more with
    // AddsFree 0, the same number with AddsFree 1.
    const std::string adsBefore = Ask("ads.last 1024");
    Run({
        {"press /Canvas/Shop/Play", "ok"},
        {"pref.get LevelNo", Int(7)},
        {"analytics.last 1", "ok [{\"screen\":\"Level = 7\"}]"},
        {"active /Canvas/LoadingScreen", "ok true"},
        {"active /Canvas/Shop/TopBar", "ok false"},
        {"get shop.Load", "ok true"},
    });
    // The worker may already be past its first share of the work (a cached navigation mesh
    // reads in a moment): the bar shows the load under way, never done.
    float fill = -1;
    // The reply is text such as "ok 0.25"; a result other than 1 from sscanf means no number
    // followed, and fill would still be -1.
    const std::string bar = Ask("fill /Canvas/LoadingScreen/LoadingBar");
    ASSERT_EQ(std::sscanf(bar.c_str(), "ok %f", &fill), 1) << bar;
    EXPECT_GE(fill, 0.0f);
    EXPECT_LT(fill, 1.0f);
    EXPECT_EQ(QuotedCount(Ask("ads.last 1024"), "ShowInterstitals"),
              QuotedCount(adsBefore, "ShowInterstitals") + (addsFree ? 0 : 1))
        << "AddsFree " << addsFree;
    EXPECT_EQ(engine().scene().index(), 0) << "the menu stays until the load is done";
    // A single frame has to be enough to finish the load and swap the scenes.
    ASSERT_EQ(Ask("frames 1"), "ok");
    EXPECT_EQ(engine().scene().index(), 1) << "AddsFree " << addsFree;
  }
}

TEST_F(ShopPlayTest, AFirstTimePlayerIsTakenToTheShopScreenBeforeTheLoad) {
  // Nothing has stored GamePlayedForFirstTime yet, so the same call that leaves the menu up in the
  // second half opens the shop here.
  StartMenu();
  Run({
      {"active /Canvas/Shop", "ok false"},
      {"call shop.ShopPlay_Btn", "ok"},
      {"active /Canvas/Shop", "ok true"},
      {"active /Canvas/Menu", "ok false"},
      {"pref.get LevelNo", Int(0)},
  });
  SetPref("GamePlayedForFirstTime", 1);
  StartMenu();
  Run({{"call shop.ShopPlay_Btn", "ok"}, {"active /Canvas/Shop", "ok false"}, {"active /Canvas/Menu", "ok true"}});
}

TEST_F(ShopPlayTest, AWaitForAPresentPackLoadsTheLevelAfterThreeSecondsNotAtOnce) {
  StartMenu();
  // Instance is filled by the menu scene, so it can be fetched only after StartMenu.
  auto* loader = remote::CachingLoadExample::Instance.Get();
  ASSERT_NE(loader, nullptr);
  // A bare template is enough, as the wait asks whether the slot is filled. Slots count from 0, so
  // Patch3Active looks at slot 2.
  sp::GameObject& pack = engine().scene().CreateTemplate("Pack3");
  ASSERT_TRUE(loader->SetPatch(2, pack));
  // The two advances bracket the delay: at 2.9 seconds the menu is still there, at 3.1 the level
  // has replaced it.
  Run({{"call shop.Patch3Active", "ok"}, {"advance 2.9", "ok"}});
  EXPECT_EQ(engine().scene().index(), 0);
  Run({{"advance 0.2", "ok"}});
  EXPECT_EQ(engine().scene().index(), 1);
}

TEST_F(ShopPlayTest, AMissingPackKeepsTheWaitPollingWithTheIndicatorTurning) {
  StartMenu();
  // The address names a file that does not exist, so the download fails and is logged once. The
  // failure neither closes the downloading bar nor ends the wait.
  Run({
      {"set CachingLoadExample.BundleURL[0] \"file:packs/no-such-pack.spk\"", "ok"},
      {"call shop.Call_DownloadingScreen", "ok"},
      {"active /Canvas/DownloadingBar", "ok true"},
      {"get shop.Downloading_Screen", "ok true"},
      {"frames 3", "ok"},
      {"log.count \"WWW download had an error:\"", "ok 1"},
      {"pref.get PatchToBeDownload", "ok {\"int\":0}"},
      {"call shop.Patch2Active", "ok"},
      {"frames 3", "ok"},
  });
  auto* theShop = frontend::shop::Instance.Get();
  ASSERT_NE(theShop, nullptr);
  ASSERT_TRUE(theShop->Loading_Circle);
  // Three frames before Patch2Active and three after it make six steps. The indicator turns one
  // step a frame, and starting the second wait does not make it turn faster.
  EXPECT_NEAR(theShop->Loading_Circle->localEulerAngles().z, 6 * frontend::shop::kSpinnerStep, 1e-3);
  // Leaving the shop screen does not end the wait.
  Run({{"press /Canvas/Menu/Store", "ok"}, {"call shop.ShopBack_Btn", "ok"}, {"advance 10", "ok"}});
  // Ten seconds cover several three-second checks, each of which found the slot empty.
  EXPECT_EQ(engine().scene().index(), 0);
  EXPECT_EQ(Ask("active /Canvas/DownloadingBar"), "ok true");
  auto* loader = remote::CachingLoadExample::Instance.Get();
  ASSERT_NE(loader, nullptr);
  for (int k = 0; k < remote::CachingLoadExample::kPackCount; ++k) EXPECT_FALSE(loader->HasPatch(k)) << k;
  // Valid slots are 0 to 4; index 5 is refused even with a usable template.
  EXPECT_FALSE(loader->SetPatch(5, engine().scene().CreateTemplate("Pack6"))) << "there are five slots";
  // Slot 1 is the one Patch2Active polls. The test cannot know how far the current interval has
  // run, so 3.1 seconds allows for a whole one.
  ASSERT_TRUE(loader->SetPatch(1, engine().scene().CreateTemplate("Pack2")));
  Run({{"advance 3.1", "ok"}});
  EXPECT_EQ(engine().scene().index(), 1);
}

TEST_F(ShopPlayTest, ThePackLoaderOutlivesTheMenuAndALaterCopyStaysIdle) {
  StartMenu();
  auto* first = remote::CachingLoadExample::Instance.Get();
  ASSERT_NE(first, nullptr);
  // Leaving the menu destroys its scene, yet Instance must still point at the same loader.
  ASSERT_EQ(Ask("scene 1"), "ok");
  EXPECT_EQ(remote::CachingLoadExample::Instance.Get(), first);
  StartMenu();
  ASSERT_EQ(Ask("frames 1"), "ok");
  EXPECT_EQ(remote::CachingLoadExample::Instance.Get(), first);
  // The menu's new copy stays in its own scene without taking over.
  EXPECT_EQ(Ask("count.name CachingLoadExample"), "ok 2");
  EXPECT_EQ(Ask("get CachingLoadExample.Patches[4]"), "ok null");
}

// The bar needs a load that takes longer than a frame: a stand-in level that stops halfway
// until the test lets it finish.
class LoadingBarTest : public ::testing::Test {
protected:
  // Builds a small engine of its own, because the load must stay open over several frames and
  // scene 1 must be under the test's control. The store lives in a temporary directory, so no
  // prefs carry over from elsewhere.
  void SetUp() override {
    sp::EngineConfig config;
    config.openStore = sp::PrefsStore::Open;
    config.dataDir = dir_.path() / "data";
    config.cacheDir = dir_.path() / "cache";
    config.logToFile = false;
    // Step has to return while the load is still held. The thread that calls Step is also the one
    // that releases the load later, so waiting inside Step would never end.
    config.waitForLoads = false;
    engine_ = std::make_unique<sp::Engine>(config);
    engine_->AddSystem(std::make_unique<sp::ui::UiSystem>());
    engine_->AddSystem(std::make_unique<sp::AudioSystem>(*engine_));
    engine_->AddSystem(std::make_unique<sp::native::AnalyticsChannel>());
    engine_->RegisterScene(0, "Menu", [] { return std::make_unique<scenes::MenuSceneBuilder>(); });
    engine_->RegisterScene(1, "Level", [this] {
      // The first lambda builds the level, the second is its loading work. That work reports one
      // half, announces it through halfway_ and then blocks until release_ turns true. It runs
      // beside the test thread, which is why the two flags are atomic.
      return std::make_unique<sptest::LambdaBuilder>([](sp::Scene& s) { s.CreateObject("LevelRoot"); },
                                                     [this](const std::function<void(float)>& progress) {
                                                       progress(0.5f);
                                                       halfway_ = true;
                                                       halfway_.notify_all();
                                                       release_.wait(false);
                                                     });
    });
  }
  // The order matters. A test that fails early leaves the load blocked, so it is released before
  // the engine goes. The engine is reset here by hand because the load uses the two flags, and
  // these are declared after engine_ and would otherwise be destroyed before it.
  void TearDown() override {
    release_ = true;
    release_.notify_all();
    engine_.reset();
  }

  sp::ScopedLogMute mute_;
  sptest::TempDir dir_;
  std::unique_ptr<sp::Engine> engine_;
  std::atomic<bool> halfway_{false};
  std::atomic<bool> release_{false};
};

TEST_F(LoadingBarTest, TheBarFollowsTheLoadFromEmptyUntilTheLevelReplacesTheMenu) {
  engine_->LoadSceneNow(0);
  engine_->Step(1.0 / 60);
  auto* theShop = frontend::shop::Instance.Get();
  auto* menu = frontend::MainMenu::Instance.Get();
  ASSERT_NE(theShop, nullptr);
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(menu->LoadingBar);
  EXPECT_FLOAT_EQ(menu->LoadingBar->fillAmount(), 0.0f) << "built empty";
  theShop->ShopPlay_Btn();
  ASSERT_TRUE(theShop->asyn);
  // Returns only after the worker has reported its half, or at once if it already has, so the next
  // frame is sure to see progress above zero.
  halfway_.wait(false);
  engine_->Step(1.0 / 60);
  // Compared with the operation's own progress, not with 0.5, so the test does not depend on how
  // the engine weighs the builder's share.
  EXPECT_FLOAT_EQ(menu->LoadingBar->fillAmount(), theShop->asyn->progress());
  EXPECT_GT(menu->LoadingBar->fillAmount(), 0.0f);
  EXPECT_LT(menu->LoadingBar->fillAmount(), 1.0f);
  // A second press while loading does not start another load.
  const auto load = theShop->asyn;
  // Called directly, past the button. The handle kept in load shows that no new operation replaced
  // it, and it can still be asked once the shop has gone with its scene.
  theShop->NowLoadLevel();
  EXPECT_EQ(theShop->asyn, load);
  engine_->Step(1.0 / 60);
  EXPECT_EQ(engine_->scene().index(), 0);
  release_ = true;
  release_.notify_all();
  // How many frames the worker needs is not fixed. The cap turns a load that never finishes into a
  // failed check below instead of a hang.
  for (int frame = 0; frame < 100000 && engine_->scene().index() == 0; ++frame) engine_->Step(1.0 / 60);
  EXPECT_EQ(engine_->scene().index(), 1);
  EXPECT_TRUE(load->IsDone());
  EXPECT_FLOAT_EQ(load->progress(), 1.0f);
}

} // namespace
