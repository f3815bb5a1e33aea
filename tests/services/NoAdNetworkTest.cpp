// A computer with no ad network configured (the shipped settings): the game asks for its ads
// as always, and nothing is shown over play: no video over the pause screen, no interstitial
// before Level Complete, no banner over the level.

#include <gtest/gtest.h>

#include "ads/AdMediation.hpp"
#include "support/ConsoleScript.hpp"
#include "support/GameFixture.hpp"

namespace {

class NoAdNetworkTest : public sptest::GameFixture {
protected:
  void SetUp() override {
    houseAds_ = false;
    GameFixture::SetUp();
    ads_ = engine().System<sp::ads::AdMediation>();
    ASSERT_NE(ads_, nullptr);
  }
  int Requests(const char* operation) {
    return static_cast<int>(sptest::QuotedCount(Ask("ads.last 100000"), operation));
  }
  sp::ads::AdMediation* ads_ = nullptr;
};

TEST_F(NoAdNetworkTest, EveryRequestIsMadeAndNothingCoversThePlay) {
  EXPECT_EQ(ads_->ConfiguredNetwork(), sp::ads::AdNetwork::None) << "the shipped settings name no network";
  ASSERT_EQ(Ask("pref.set int GamePlayedForFirstTime 1"), "ok");
  PlayLevel(7);
  ASSERT_EQ(Ask("call UI_Manager.Call_Ads_Banner"), "ok");
  Expect({
      {"frames 3", "ok"},
      {"press /GameUI/InGameGUI/Pause", "ok"},
      {"frames 3", "ok"},
      {"active /GameUI/Pause_GUI", "ok true"},
  });
  EXPECT_EQ(Requests("showRewardedVideo"), 1) << "the pause still asks";
  EXPECT_FALSE(ads_->OverlayUp()) << "and no video covers the pause screen";
  EXPECT_FALSE(ads_->HasBanner());
  EXPECT_FALSE(ads_->InterstitialReady()) << "nothing fills a load";

  Expect({
      {"press /GameUI/Pause_GUI/Resume", "ok"},
      {"call UI_Manager.LevelFinsihed 1 1", "ok"},
      {"frames 3", "ok"},
  });
  EXPECT_GE(Requests("ShowInterstitals"), 1) << "the win still asks for its interstitial";
  EXPECT_FALSE(ads_->OverlayUp()) << "and nothing stands before Level Complete";
  ASSERT_EQ(Ask("advance 3"), "ok");
  EXPECT_EQ(Ask("active /GameUI/GameCompete_GUI"), "ok true");
}

TEST_F(NoAdNetworkTest, TheHouseNetworkSettingFillsThemAgain) {
  ads_->SetNetwork(sp::ads::AdNetwork::House);
  ASSERT_EQ(Ask("pref.set int GamePlayedForFirstTime 1"), "ok");
  PlayLevel(7);
  Expect({{"frames 3", "ok"}, {"press /GameUI/InGameGUI/Pause", "ok"}, {"frames 1", "ok"}});
  EXPECT_TRUE(ads_->OverlayUp());
}

} // namespace
