// The more-games pager on a headless scene: its layout, the drags that flip or settle, the
// automatic turn, the indicator icons and the store link.

#include <gtest/gtest.h>

#include "core/DebugLog.hpp"
#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "core/Transform.hpp"
#include "native/DeviceServices.hpp"
#include "remote/MoreGamesPager.hpp"
#include "remote/PagerLoader.hpp"
#include "support/EngineFixture.hpp"
#include "ui/Image.hpp"
#include "ui/RectTransform.hpp"
#include "ui/ScrollRect.hpp"

namespace {

using remote::MoreGamesPager;

// The defaults describe a horizontal pager with three pages and a matching icon for each. Tests
// fill this by position, as in {720, 3, 2}, so a change in the order of the fields changes their
// meaning.
struct PagerSetup {
  float width = 720;
  int pages = 3;
  int icons = 3;
  bool withSprites = true;
  bool horizontal = true, vertical = false;
};

class MoreGamesPagerTest : public sptest::EngineFixture {
protected:
  void SetUp() override {
    EngineFixture::SetUp();
    mute_ = std::make_unique<sp::ScopedLogMute>();
    // The engine owns the device services; the fixture borrows a pointer to ask which addresses
    // were opened.
    device_ = &static_cast<sp::native::DeviceServices&>(
        engine().AddSystem(std::make_unique<sp::native::DeviceServices>(true)));
  }
  // Loads a new scene with a scroll view, its pages, the icons and the pager, and points loader_
  // and pager_ at it. After a second call, use the new reference and not the earlier one.
  MoreGamesPager& Build(const PagerSetup& setup) {
    // The log counts therefore cover this build alone, so a test may build several pagers and
    // still expect a count of 1 or 0.
    sp::DebugLog::Get().ClearHistory();
    Load([this, setup](sp::Scene& s) {
      sp::GameObject& loaderObject = s.CreateObject("PagerLoader");
      loader_ = &loaderObject.AddComponent<remote::PagerLoader>();
      sp::GameObject& view = s.CreateObject("View");
      view.AddComponent<sp::ui::RectTransform>().AnchorAt({0.5f, 0.5f}, {setup.width, 400});
      sp::GameObject& container = s.CreateObject("Container", &view.transform());
      container.AddComponent<sp::ui::RectTransform>();
      for (int k = 0; k < setup.pages; ++k)
        s.CreateObject("Page" + std::to_string(k), &container.transform())
            .AddComponent<sp::ui::RectTransform>()
            .AnchorAt({0.5f, 0.5f}, {setup.width, 400});
      auto& scroll = view.AddComponent<sp::ui::ScrollRect>();
      scroll.content = container.GetComponent<sp::ui::RectTransform>();
      scroll.horizontal = setup.horizontal;
      scroll.vertical = setup.vertical;
      pager_ = &view.AddComponent<MoreGamesPager>();
      pager_->MoreGamePager = &view;
      sp::GameObject& icons = s.CreateObject("Icons");
      for (int k = 0; k < setup.icons; ++k) {
        sp::GameObject& icon = s.CreateObject("Icon", &icons.transform());
        icon.AddComponent<sp::ui::RectTransform>();
        icon.AddComponent<sp::ui::Image>();
      }
      // Icons and pictures are assigned after the component is added but still inside the load
      // callback, so they are in place when the pager sets up its page selection.
      pager_->pageSelectionIcons = &icons.transform();
      if (setup.withSprites) {
        selected_ = std::make_shared<sp::ui::Sprite>();
        selected_->width = selected_->height = 22;
        unselected_ = std::make_shared<sp::ui::Sprite>();
        unselected_->width = unselected_->height = 14;
        pager_->selectedPage = selected_;
        pager_->unselectedPage = unselected_;
      }
    });
    return *pager_;
  }
  glm::vec2 Container() { return pager_->_container->anchoredPosition; }
  // A drag of `units` towards the left over `seconds`, as the scroll view reports it.
  void Drag(float units, double seconds) {
    pager_->OnBeginDrag({});
    pager_->OnDrag({});
    const float from = Container().x;
    const int frames = std::max(1, static_cast<int>(std::lround(seconds * 60)));
    for (int f = 1; f <= frames; ++f) {
      pager_->_container->anchoredPosition.x = from - units * static_cast<float>(f) / static_cast<float>(frames);
      Frames(1);
      pager_->OnDrag({});
    }
    pager_->OnEndDrag({});
  }
  // Two seconds at 60 frames a second: time for a snap to finish, yet well short of the automatic
  // turn at five.
  void Settle() { Frames(120); }
  std::size_t LogCount(const char* text) { return sp::DebugLog::Get().CountContaining(text); }

  std::unique_ptr<sp::ScopedLogMute> mute_;
  sp::native::DeviceServices* device_ = nullptr;
  remote::PagerLoader* loader_ = nullptr;
  MoreGamesPager* pager_ = nullptr;
  sp::ui::SpritePtr selected_, unselected_;
};

TEST_F(MoreGamesPagerTest, ThreePagesOnA720ViewAndOnA721View) {
  auto& p = Build({});
  EXPECT_EQ(p._pageCount, 3);
  EXPECT_EQ(p._fastSwipeThresholdMaxLimit, 720);
  EXPECT_EQ(p._container->sizeDelta, glm::vec2(2160, 0));
  // These are container positions, opposite in sign to the pages' own: page 0 lies at -720, so the
  // container moves to +720 to bring it to the middle.
  EXPECT_EQ(p._pagePositions, (std::vector<glm::vec2>{{720, 0}, {0, 0}, {-720, 0}}));
  EXPECT_EQ(Container(), glm::vec2(720, 0)) << "page 0 is shown first";
  for (int k = 0; k < 3; ++k)
    EXPECT_EQ(p._container->transform()
                  .GetChild(static_cast<std::size_t>(k))
                  ->gameObject()
                  .GetComponent<sp::ui::RectTransform>()
                  ->anchoredPosition.x,
              -720.0f + 720.0f * static_cast<float>(k));

  auto& q = Build({721.0f});
  EXPECT_EQ(q._fastSwipeThresholdMaxLimit, 721);
  EXPECT_EQ(q._pagePositions, (std::vector<glm::vec2>{{721, 0}, {0, 0}, {-721, 0}})) << "halves round toward zero";
  // Half the view is 721 / 2 = 360 and half the container 2163 / 2 = 1081, both cut to whole
  // numbers. Page 0 lands at 360 - 1081 = -721, which matches its container position of 721.
  EXPECT_EQ(
      q._container->transform().GetChild(0)->gameObject().GetComponent<sp::ui::RectTransform>()->anchoredPosition.x,
      360.0f - 1081.0f);
}

TEST_F(MoreGamesPagerTest, AVerticalViewStacksItsPages) {
  auto& p = Build({720, 3, 3, true, false, true});
  EXPECT_FALSE(p._horizontal);
  EXPECT_EQ(p._container->sizeDelta, glm::vec2(0, 1200));
  // Pages are 400 high, so three make 1200 and the steps are 400. The signs run the other way from
  // the horizontal case: page 0 has the negative position.
  EXPECT_EQ(p._pagePositions, (std::vector<glm::vec2>{{0, -400}, {0, 0}, {0, 400}}));
}

TEST_F(MoreGamesPagerTest, AConfusingDirectionFallsBackToHorizontal) {
  auto& p = Build({720, 3, 3, true, true, true});
  EXPECT_TRUE(p._horizontal);
  EXPECT_EQ(LogCount("Confusing setting of horizontal/vertical direction. Default set to horizontal."), 1u);
  // Neither direction is as unclear as both, and gets the same fallback and message.
  Build({720, 3, 3, true, false, false});
  EXPECT_TRUE(pager_->_horizontal);
  EXPECT_EQ(LogCount("Confusing setting"), 1u);
  Build({});
  EXPECT_EQ(LogCount("Confusing setting"), 0u);
}

TEST_F(MoreGamesPagerTest, DragsFlipSettleOrSnapBack) {
  struct Case {
    const char* name;
    float units;
    double seconds;
    int page;
  };
  // Container positions for the pages are 720, 0 and -720. The slow 150 ends at 570, still nearest
  // to page 0. The quick 800 passes the limit of 720 and ends at -80, which is 80 from page 1 and
  // 640 from page 2, so it settles on page 1 by distance and not as a flip.
  const Case cases[] = {
      {"quick 150 to the left flips to page 1", 150, 0.2, 1},
      {"slow 150 to the left snaps back to page 0", 150, 0.4, 0},
      {"quick 800 is too long for a flip and settles on the nearest", 800, 0.2, 1},
      {"quick 90 is too short for a flip", 90, 0.1, 0},
      {"quick 150 to the right on page 0 stays on the first page", -150, 0.2, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new pager for each case, so each drag starts from page 0 with a fresh timer.
    auto& p = Build({});
    Drag(c.units, c.seconds);
    EXPECT_EQ(p._currentPage, c.page);
    // The page is chosen at release, while the container still has to glide there; the flag drops
    // when it arrives.
    EXPECT_TRUE(p._lerp);
    Settle();
    EXPECT_FALSE(p._lerp);
    EXPECT_EQ(Container(), p._pagePositions[static_cast<std::size_t>(c.page)]);
    EXPECT_LT(p.pageChangerTime, 5.0f) << "a finished snap restarts the turn timer";
  }
}

TEST_F(MoreGamesPagerTest, TheViewTurnsEveryFiveSecondsAndWrapsToTheFirstPage) {
  auto& p = Build({});
  // The turn is due at frame 300. This stops at 298 and the next step ends at 302, which leaves
  // two frames of slack on either side.
  Frames(5 * 60 - 2);
  EXPECT_EQ(LogCount("ChangerPager"), 0u);
  Frames(4);
  EXPECT_EQ(LogCount("ChangerPager"), 1u);
  EXPECT_EQ(p._currentPage, 1);
  Settle();
  // From the last page the next turn has to wrap. The timer is zeroed as well, so that a full five
  // seconds pass before it.
  p.SetPage(2);
  p.pageChangerTime = 0;
  sp::DebugLog::Get().ClearHistory();
  Frames(5 * 60 + 2);
  // Both lines, in this order: the turn itself, then the message for running past the last page.
  EXPECT_EQ(sp::DebugLog::Get().Last(2), (std::vector<std::string>{"ChangerPager", "Ended"}));
  EXPECT_EQ(p._currentPage, 0);
  Settle();
  EXPECT_EQ(Container(), glm::vec2(720, 0));
}

TEST_F(MoreGamesPagerTest, TheIconsFollowThePageAndAMiscountSwitchesThemOff) {
  auto& p = Build({});
  ASSERT_TRUE(p._showPageSelection);
  ASSERT_EQ(p._pageSelectionImages.size(), 3u);
  EXPECT_EQ(p._pageSelectionImages[0]->sprite, selected_);
  // The icon takes the size of its picture, 22 for the selected page and not the 14 of the other.
  EXPECT_EQ(p._pageSelectionImages[0]->gameObject().GetComponent<sp::ui::RectTransform>()->sizeDelta,
            glm::vec2(22, 22));
  p.NextScreen();
  Settle();
  EXPECT_EQ(p._previousPageSelectionIndex, 1);
  EXPECT_EQ(p._pageSelectionImages[0]->sprite, unselected_);
  EXPECT_EQ(p._pageSelectionImages[1]->sprite, selected_);

  // Three pages but two icons: the pager keeps working and leaves the page selection off.
  auto& q = Build({720, 3, 2});
  EXPECT_FALSE(q._showPageSelection);
  EXPECT_EQ(LogCount("Different count of pages and selection icons - will not show page selection"), 1u);
  auto& r = Build({720, 3, 3, false});
  EXPECT_FALSE(r._showPageSelection) << "no pictures, no icons";
}

TEST_F(MoreGamesPagerTest, TheButtonsStepAndClampAtTheEnds) {
  auto& p = Build({});
  p.PreviousScreen();
  EXPECT_EQ(p._currentPage, 0);
  p.NextScreen();
  p.NextScreen();
  // The third step is one too many: from page 0 the buttons reach page 2 and stay there, where the
  // automatic turn would wrap to the first.
  p.NextScreen();
  EXPECT_EQ(p._currentPage, 2);
  Settle();
  EXPECT_EQ(Container(), glm::vec2(-720, 0));
  p.Disable();
  EXPECT_FALSE(p.gameObject().activeSelf());
}

TEST_F(MoreGamesPagerTest, OnlyWebAndStoreLinksAreOpened) {
  auto& p = Build({});
  // The address is chosen by the current page: page 0 has a web link, page 1 another scheme and
  // page 2 an empty text.
  loader_->OpenURL = {"https://play.google.com/store/apps/details?id=a", "javascript:alert(1)", ""};
  p.OpenURl();
  ASSERT_EQ(device_->Opened().size(), 1u);
  EXPECT_EQ(device_->Opened()[0], "https://play.google.com/store/apps/details?id=a");
  p.SetPage(1);
  p.OpenURl();
  // Still one opened address: the link of page 1 was refused with a log line and did not reach the
  // device.
  EXPECT_EQ(device_->Opened().size(), 1u);
  EXPECT_EQ(LogCount("is not an http, https or market address"), 1u);
  p.SetPage(2);
  p.OpenURl();
  // An empty address is reported with a different message from a refused one.
  EXPECT_EQ(LogCount("Null Reference"), 1u);
  // The list shrinks to one entry while the pager stays on page 2, so the index is now past its
  // end.
  loader_->OpenURL = {"market://details?id=b"};
  p.OpenURl(); // page 2 has no entry any more: nothing
  p.SetPage(0);
  p.OpenURl();
  EXPECT_EQ(device_->Opened().back(), "market://details?id=b");
}

} // namespace
