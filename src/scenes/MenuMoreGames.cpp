// The more-games panel's paged view: three pages side by side in a scroll view, a store link
// on each page, previous and next buttons and a row of indicator dots; the pages' pictures and
// links come from the more-games feed (its address a setting).

#include <cmath>

#include "core/Engine.hpp"
#include "core/Scene.hpp"
#include "frontend/MainMenu.hpp"
#include "remote/MoreGamesPager.hpp"
#include "remote/PagerLoader.hpp"
#include "remote/RemoteSettings.hpp"
#include "scenes/MenuSceneParts.hpp"
#include "ui/Button.hpp"
#include "ui/Image.hpp"
#include "ui/RectTransform.hpp"
#include "ui/ScrollRect.hpp"

namespace scenes::menu {

namespace {
constexpr glm::vec2 kCentre{0.5f, 0.5f};
// A page spans the whole width, so only the current one is on screen; its picture shows the
// 600 x 375 picture a little enlarged.
constexpr glm::vec2 kPageSize{1280, 400};
constexpr glm::vec2 kPictureSize{640, 400};
constexpr glm::vec2 kViewOffset{0, 40};
constexpr glm::vec4 kPictureWaiting{0.17f, 0.20f, 0.13f, 1};
constexpr int kDotSelected = 22;
constexpr int kDotUnselected = 14;
constexpr float kIconSpacing = 34.0f;
constexpr glm::vec2 kArrowSize{70, 120};     // the previous and next buttons
constexpr float kArrowX = 380.0f;            // their distance left and right of the centre
constexpr glm::vec2 kIconRowSize{140, 30};   // the row of indicator dots
constexpr glm::vec2 kIconRowOffset{0, -180}; // where that row sits below the pages

// A round dot picture of the given diameter.
sp::ui::SpritePtr Dot(int diameter, glm::vec4 colour) {
  auto image = std::make_shared<sp::Image>(diameter, diameter);
  const float r = static_cast<float>(diameter) / 2.0f;
  for (int y = 0; y < diameter; ++y)
    for (int x = 0; x < diameter; ++x) {
      const float d = std::hypot(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r);
      const float a = std::clamp(r - d, 0.0f, 1.0f) * colour.a;
      std::uint8_t* p = image->At(x, y);
      for (int k = 0; k < 3; ++k) p[k] = static_cast<std::uint8_t>(std::lround(colour[k] * 255.0f));
      p[3] = static_cast<std::uint8_t>(std::lround(a * 255.0f));
    }
  return sp::ui::Sprite::Whole(image);
}
} // namespace

void BuildMoreGamesPager(sp::Scene& s, sp::GameObject& panel, const frontend::MainMenu& menu) {
  const auto& config = s.engine().config();
  const auto settings = remote::RemoteSettings::Load(config.contentDir, config.dataDir);

  sp::GameObject& loaderObject = s.CreateObject("PagerLoader", &panel.transform());
  auto& loader = loaderObject.AddComponent<remote::PagerLoader>();
  loader.FeedURL = settings.feed;
  // The store links the menu read for its own more-games buttons.
  loader.OpenURL.assign(menu.OtherGameUrls.begin(), menu.OtherGameUrls.end());

  sp::GameObject& view = Box(s, "MoreGamePager", panel, kCentre, kPageSize, kViewOffset, {0, 0, 0, 0});
  sp::GameObject& container = s.CreateObject("Container", &view.transform());
  container.AddComponent<sp::ui::RectTransform>().AnchorAt(kCentre, {0, 0});
  auto& scroll = view.AddComponent<sp::ui::ScrollRect>();
  scroll.content = container.GetComponent<sp::ui::RectTransform>();
  scroll.horizontal = true;
  scroll.vertical = false;
  scroll.inertia = false; // the pager snaps instead
  auto& pager = view.AddComponent<remote::MoreGamesPager>();
  pager.MoreGamePager = &view;
  pager.ref_pageLoader = &loader;

  // Until the feed's pictures arrive a page shows a plain card.
  auto waiting = std::make_shared<sp::Image>(1, 1);
  for (int c = 0; c < 4; ++c)
    waiting->rgba[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(std::lround(kPictureWaiting[c] * 255));
  for (int k = 0; k < remote::PagerLoader::kGames; ++k) {
    sp::GameObject& page = s.CreateObject("Page" + std::to_string(k), &container.transform());
    page.AddComponent<sp::ui::RectTransform>().AnchorAt(kCentre, kPageSize);
    sp::GameObject& picture = Box(s, "Game" + std::to_string(k), page, kCentre, kPictureSize, {0, 0}, {1, 1, 1, 1});
    auto* image = picture.GetComponent<sp::ui::Image>();
    image->sprite = sp::ui::Sprite::Whole(waiting);
    loader.FeaturedGames[static_cast<std::size_t>(k)] = image;
    picture.AddComponent<sp::ui::Button>().targetGraphic = image;
    On(picture, view, remote::MoreGamesPager::kOpenURl);
  }

  pager.prevButton =
      Btn(s, "Previous", panel, "<", kCentre, kArrowSize, {-kArrowX, kViewOffset.y}).GetComponent<sp::ui::Button>();
  pager.nextButton =
      Btn(s, "Next", panel, ">", kCentre, kArrowSize, {kArrowX, kViewOffset.y}).GetComponent<sp::ui::Button>();

  pager.selectedPage = Dot(kDotSelected, kGo);
  pager.unselectedPage = Dot(kDotUnselected, kDim);
  sp::GameObject& icons = Box(s, "PageIcons", panel, kCentre, kIconRowSize, kIconRowOffset, {0, 0, 0, 0});
  pager.pageSelectionIcons = &icons.transform();
  for (int k = 0; k < remote::PagerLoader::kGames; ++k) {
    sp::GameObject& icon = Box(s, "Icon" + std::to_string(k), icons, kCentre, {kDotUnselected, kDotUnselected},
                               {(static_cast<float>(k) - 1.0f) * kIconSpacing, 0}, {1, 1, 1, 1});
    icon.GetComponent<sp::ui::Image>()->sprite = pager.unselectedPage;
    icon.GetComponent<sp::ui::Image>()->raycastTarget = false;
  }
}

} // namespace scenes::menu
