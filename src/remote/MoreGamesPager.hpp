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
#include "core/MessageName.hpp"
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
  // The name scenes and the console know it by.
  static constexpr const char* kTypeName = "MoreGamesPager";
  // The settings, the state and the page operations, for the console.
  static void Reflect(sp::TypeBuilder<MoreGamesPager>& t);
  static constexpr sp::Message<> kOpenURl{"OpenURl"};

  // Seconds without a page change before the view turns by itself.
  static constexpr float kPageChangerPeriod = 5.0f;
  // A snap ends when the container is closer than this (squared units) to its target.
  static constexpr float kSnapDoneDistanceSquared = 0.25f;

  // --- Settings ---
  int startingPage = 0;                  // the page shown when the panel opens
  float fastSwipeThresholdTime = 0.3f;   // seconds a drag may last and still flip one page
  int fastSwipeThresholdDistance = 100;  // units a quick drag must travel to flip a page
  float decelerationRate = 10.0f;        // how fast the snap closes on its page, per second
  sp::Handle<sp::ui::Button> prevButton; // the "<" button: snaps one page back
  sp::Handle<sp::ui::Button> nextButton; // the ">" button: snaps one page on
  // Indicator pictures (not reflected: pictures are not values).
  sp::ui::SpritePtr unselectedPage;             // the dot of a page not shown
  sp::ui::SpritePtr selectedPage;               // the dot of the page shown
  sp::Handle<sp::Transform> pageSelectionIcons; // parent of the dots, one child per page
  sp::Handle<sp::GameObject> MoreGamePager;     // the panel Disable hides
  sp::Handle<PagerLoader> ref_pageLoader;       // store links of the pages; found in the scene when unset

  // --- State ---
  sp::Handle<sp::ui::ScrollRect> _scrollRectComponent;         // the scroll view the pager drives
  sp::Handle<sp::ui::RectTransform> _scrollRectRect;           // the visible window; its size is a page's
  sp::Handle<sp::ui::RectTransform> _container;                // the strip holding the pages
  int _pageCount = 0;                                          // pages in the strip
  bool _horizontal = true;                                     // pages side by side rather than stacked
  int _fastSwipeThresholdMaxLimit = 0;                         // a drag longer than a page is no quick flip
  std::vector<glm::vec2> _pagePositions;                       // where the strip sits to show each page
  int _currentPage = 0;                                        // the page shown or being snapped to
  bool _lerp = false;                                          // a snap is under way
  glm::vec2 _lerpTo{0.0f};                                     // where the snap ends
  bool _dragging = false;                                      // a drag has begun moving the strip
  float _timeStamp = 0.0f;                                     // unscaled time the drag began
  glm::vec2 _startPosition{0.0f};                              // the strip's position when the drag began
  bool _showPageSelection = false;                             // the dots are shown (one per page, both pictures set)
  int _previousPageSelectionIndex = -1;                        // the page whose dot is lit; -1 none yet
  std::vector<sp::Handle<sp::ui::Image>> _pageSelectionImages; // the dots, by page
  float pageChangerTime = 0.0f;                                // seconds since the page last changed

  // Lays out the pages, shows the starting page and hooks up the two buttons.
  void Start() override;
  // Moves a snap on, lights the nearest page's dot and turns the page when its time is up.
  void Update() override;
  // Snap to the page after the current one (the last stays the last).
  void NextScreen();
  // Snap to the page before the current one (the first stays the first).
  void PreviousScreen();
  // Open the current page's store link.
  void OpenURl();
  // Hide the MoreGamePager object.
  void Disable();
  // Put the strip on a page at once (clamped to the first and last).
  void SetPage(int page);
  // Move the strip to a page by the snap (clamped to the first and last).
  void LerpToPage(int page);
  // The page whose position is nearest the container's.
  [[nodiscard]] int GetNearestPage() const;

  // A finger is down on the view: any snap stops.
  void OnBeginDrag(const sp::ui::PointerEvent& event) override;
  // The first move starts the swipe clock; later ones light the nearest page's dot.
  void OnDrag(const sp::ui::PointerEvent& event) override;
  // Flips one page after a short quick drag, else settles on the nearest page.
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
