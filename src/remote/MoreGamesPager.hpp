#pragma once
// The more-games panel's paged view, on its scroll view: lays the pages side by side (or
// stacked when the view scrolls vertically), snaps to a page after a drag (a short quick
// drag flips one page, anything else settles on the nearest), turns to the next page by
// itself every 5 seconds (after the last, back to the first), keeps a row of indicator icons
// in step and opens the current page's store link from the PagerLoader. The layout is worked
// out once, when the scene starts.

#include <glm/vec2.hpp>
#include <vector>

#include "core/Component.hpp"
#include "core/Handle.hpp"
#include "ui/DragHandler.hpp"
#include "ui/Sprite.hpp"

namespace sp {
class GameObject;
class Transform;
namespace ui {
class Button;
class Image;
class RectTransform;
class ScrollRect;
} // namespace ui
} // namespace sp

namespace remote {

class PagerLoader;

class MoreGamesPager final : public sp::ComponentOf<MoreGamesPager>, public sp::ui::DragHandler {
public:
  static constexpr const char* kTypeName = "MoreGamesPager";
  static void Reflect(sp::TypeBuilder<MoreGamesPager>& t);

  // Seconds without a page change before the view turns by itself.
  static constexpr float kPageChangerPeriod = 5.0f;
  // A snap ends when the container is closer than this (squared units) to its target.
  static constexpr float kSnapDoneDistanceSquared = 0.25f;

  // --- Settings ---
  int startingPage = 0;
  float fastSwipeThresholdTime = 0.3f;
  int fastSwipeThresholdDistance = 100;
  float decelerationRate = 10.0f;
  sp::Handle<sp::ui::Button> prevButton;
  sp::Handle<sp::ui::Button> nextButton;
  // Indicator pictures (not reflected: pictures are not values).
  sp::ui::SpritePtr unselectedPage;
  sp::ui::SpritePtr selectedPage;
  sp::Handle<sp::Transform> pageSelectionIcons;
  sp::Handle<sp::GameObject> MoreGamePager;
  sp::Handle<PagerLoader> ref_pageLoader;

  // --- State ---
  sp::Handle<sp::ui::ScrollRect> _scrollRectComponent;
  sp::Handle<sp::ui::RectTransform> _scrollRectRect;
  sp::Handle<sp::ui::RectTransform> _container;
  int _pageCount = 0;
  bool _horizontal = true;
  int _fastSwipeThresholdMaxLimit = 0;
  std::vector<glm::vec2> _pagePositions;
  int _currentPage = 0;
  bool _lerp = false;
  glm::vec2 _lerpTo{0.0f};
  bool _dragging = false;
  float _timeStamp = 0.0f;
  glm::vec2 _startPosition{0.0f};
  bool _showPageSelection = false;
  int _previousPageSelectionIndex = -1;
  std::vector<sp::Handle<sp::ui::Image>> _pageSelectionImages;
  float pageChangerTime = 0.0f;

  void Start() override;
  void Update() override;
  // Snap to the page after / before the current one (clamped to the first and last).
  void NextScreen();
  void PreviousScreen();
  // Open the current page's store link.
  void OpenURl();
  // Hide the MoreGamePager object.
  void Disable();
  // Put the container on a page at once / move it there by the snap.
  void SetPage(int page);
  void LerpToPage(int page);
  // The page whose position is nearest the container's.
  [[nodiscard]] int GetNearestPage() const;

  void OnBeginDrag(const sp::ui::PointerEvent& event) override;
  void OnDrag(const sp::ui::PointerEvent& event) override;
  void OnEndDrag(const sp::ui::PointerEvent& event) override;

private:
  void SetPagePositions();
  void InitPageSelection();
  void SetPageSelection(int page);
  void ChangePageAutomatically();
  [[nodiscard]] glm::vec2 ContainerPosition() const;
  void SetContainerPosition(glm::vec2 p);
  [[nodiscard]] int Clamp(int page) const;
};

} // namespace remote
