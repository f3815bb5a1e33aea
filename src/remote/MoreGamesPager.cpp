/*
 * Turns a scroll view into pages that snap into place. Start measures the view, lays out the pages
 * and records in _pagePositions where the container must sit to show each one. Buttons, drags and
 * the timer all end in LerpToPage, which only sets a target; Update then moves the container
 * towards it frame by frame and keeps the indicator icons in step. The page index also selects the
 * store link in PagerLoader, so pages and links must be in the same order.
 */
#include "remote/MoreGamesPager.hpp"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "core/DebugLog.hpp"
#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "core/Transform.hpp"
#include "native/DeviceServices.hpp"
#include "remote/PagerLoader.hpp"
#include "ui/Button.hpp"
#include "ui/Image.hpp"
#include "ui/RectTransform.hpp"
#include "ui/ScrollRect.hpp"
#include "web/WebClient.hpp"

namespace remote {

namespace {
// Squared distances are enough for comparing and save a square root, but any limit compared with
// them must be squared too.
float DistanceSquared(glm::vec2 a, glm::vec2 b) {
  const glm::vec2 d = a - b;
  return glm::dot(d, d);
}

// Store links open only as web or store addresses.
bool OpenableLink(const std::string& address) {
  const std::string scheme = sp::web::WebClient::SchemeOf(address);
  return scheme == "http" || scheme == "https" || scheme == "market";
}
} // namespace

void MoreGamesPager::Reflect(sp::TypeBuilder<MoreGamesPager>& t) {
  t.Field("startingPage", &MoreGamesPager::startingPage)
      .Field("fastSwipeThresholdTime", &MoreGamesPager::fastSwipeThresholdTime)
      .Field("fastSwipeThresholdDistance", &MoreGamesPager::fastSwipeThresholdDistance)
      .Field("decelerationRate", &MoreGamesPager::decelerationRate)
      .Field("prevButton", &MoreGamesPager::prevButton)
      .Field("nextButton", &MoreGamesPager::nextButton)
      .Field("pageSelectionIcons", &MoreGamesPager::pageSelectionIcons)
      .Field("MoreGamePager", &MoreGamesPager::MoreGamePager)
      .Field("ref_pageLoader", &MoreGamesPager::ref_pageLoader)
      .Field("_scrollRectComponent", &MoreGamesPager::_scrollRectComponent)
      .Field("_scrollRectRect", &MoreGamesPager::_scrollRectRect)
      .Field("_container", &MoreGamesPager::_container)
      .Field("_pageCount", &MoreGamesPager::_pageCount)
      .Field("_horizontal", &MoreGamesPager::_horizontal)
      .Field("_fastSwipeThresholdMaxLimit", &MoreGamesPager::_fastSwipeThresholdMaxLimit)
      .Field("_pagePositions", &MoreGamesPager::_pagePositions)
      .Field("_currentPage", &MoreGamesPager::_currentPage)
      .Field("_lerp", &MoreGamesPager::_lerp)
      .Field("_lerpTo", &MoreGamesPager::_lerpTo)
      .Field("_dragging", &MoreGamesPager::_dragging)
      .Field("_timeStamp", &MoreGamesPager::_timeStamp)
      .Field("_startPosition", &MoreGamesPager::_startPosition)
      .Field("_showPageSelection", &MoreGamesPager::_showPageSelection)
      .Field("_previousPageSelectionIndex", &MoreGamesPager::_previousPageSelectionIndex)
      .Field("_pageSelectionImages", &MoreGamesPager::_pageSelectionImages)
      .Field("pageChangerTime", &MoreGamesPager::pageChangerTime);
  t.Op("NextScreen", &MoreGamesPager::NextScreen)
      .Op("PreviousScreen", &MoreGamesPager::PreviousScreen)
      .Op(kOpenURl, &MoreGamesPager::OpenURl)
      .Op("Disable", &MoreGamesPager::Disable)
      .Op("SetPage", &MoreGamesPager::SetPage)
      .Op("LerpToPage", &MoreGamesPager::LerpToPage);
}

void MoreGamesPager::Start() {
  _scrollRectComponent = gameObject().GetComponent<sp::ui::ScrollRect>();
  _scrollRectRect = gameObject().GetComponent<sp::ui::RectTransform>();
  sp::ui::ScrollRect* scroll = _scrollRectComponent.Get();
  _container = scroll ? scroll->content.Get() : nullptr;
  // Counted once, so children added to the container later get neither a position nor a place in
  // the page range.
  _pageCount = _container ? static_cast<int>(_container->transform().childCount()) : 0;
  if (!ref_pageLoader) ref_pageLoader = scene().FindObjectOfType<PagerLoader>();

  if (scroll && scroll->horizontal && !scroll->vertical) {
    _horizontal = true;
  } else if (scroll && !scroll->horizontal && scroll->vertical) {
    _horizontal = false;
  } else {
    // Also reached when there is no scroll view, or when both or neither of its directions are
    // enabled.
    sp::LogWarning("Confusing setting of horizontal/vertical direction. Default set to horizontal.");
    _horizontal = true;
  }
  _lerp = false;
  // The order matters from here: SetPage does nothing until the positions exist, and the icon row
  // must be checked and collected before an icon can be lit.
  SetPagePositions();
  SetPage(startingPage);
  InitPageSelection();
  if (_showPageSelection) SetPageSelection(startingPage);

  // The listeners hold a handle instead of this, so a press after the pager is gone finds null and
  // does nothing. They read _currentPage at the time of the press.
  const sp::Handle<MoreGamesPager> self(this);
  if (sp::ui::Button* next = nextButton.Get())
    next->AddListener([self] {
      if (MoreGamesPager* p = self.Get()) p->LerpToPage(p->_currentPage + 1);
    });
  if (sp::ui::Button* prev = prevButton.Get())
    prev->AddListener([self] {
      if (MoreGamesPager* p = self.Get()) p->LerpToPage(p->_currentPage - 1);
    });
}

void MoreGamesPager::SetPagePositions() {
  const glm::vec2 visible = _scrollRectRect ? _scrollRectRect->Size() : glm::vec2(0.0f);
  // The fraction is dropped, so a view 800.6 wide gives pages of 800.
  const int size = static_cast<int>(_horizontal ? visible.x : visible.y);
  _fastSwipeThresholdMaxLimit = size;
  // With three pages of 800 side by side, total is 2400, halfTotal 1200 and halfSize 400. The
  // pages go to x = -800, 0 and 800, and the container positions that show them are 800, 0 and
  // -800. Stacked pages run from top to bottom, so their y values fall instead.
  const int total = _pageCount * size;
  // Page places are whole pixels: the halves are whole-number divisions.
  const int halfTotal = total / 2;
  const int halfSize = size / 2;
  if (sp::ui::RectTransform* c = _container.Get()) {
    if (_horizontal) {
      c->sizeDelta = {static_cast<float>(total), 0.0f};
      // A provisional place; in Start the SetPage call that follows moves the container to the
      // starting page.
      c->anchoredPosition = {static_cast<float>(halfTotal), 0.0f};
    } else {
      c->sizeDelta = {0.0f, static_cast<float>(total)};
      c->anchoredPosition = {0.0f, static_cast<float>(halfTotal)};
    }
  }
  _pagePositions.clear();
  for (int i = 0; i < _pageCount; ++i) {
    const glm::vec2 at = _horizontal ? glm::vec2(static_cast<float>(halfSize - halfTotal + i * size), 0.0f)
                                     : glm::vec2(0.0f, static_cast<float>(halfTotal - halfSize - i * size));
    // The container needs no check here, because without one _pageCount is 0 and the loop does not
    // run.
    sp::Transform* child = _container->transform().GetChild(static_cast<std::size_t>(i));
    if (auto* page = child ? child->gameObject().GetComponent<sp::ui::RectTransform>() : nullptr)
      page->anchoredPosition = at;
    // The strip moves opposite to the page it has to show, hence the minus sign. An entry is added
    // even for a child without a RectTransform, so that list indexes stay equal to page numbers.
    _pagePositions.push_back(-at);
  }
}

// With three pages, -1 becomes 0 and 3 becomes 2. The inner max keeps the upper bound at 0 when
// there are no pages, since std::clamp requires bounds in order.
int MoreGamesPager::Clamp(int page) const { return std::clamp(page, 0, std::max(_pageCount - 1, 0)); }

glm::vec2 MoreGamesPager::ContainerPosition() const {
  return _container ? _container->anchoredPosition : glm::vec2(0.0f);
}

void MoreGamesPager::SetContainerPosition(glm::vec2 p) {
  if (sp::ui::RectTransform* c = _container.Get()) c->anchoredPosition = p;
}

// Jumps without animation and leaves the indicator icons alone; Start lights the first one itself.
void MoreGamesPager::SetPage(int page) {
  if (_pagePositions.empty()) return;
  page = Clamp(page);
  SetContainerPosition(_pagePositions[static_cast<std::size_t>(page)]);
  _currentPage = page;
}

void MoreGamesPager::LerpToPage(int page) {
  if (_pagePositions.empty()) return;
  page = Clamp(page);
  _lerpTo = _pagePositions[static_cast<std::size_t>(page)];
  _lerp = true;
  // Set at once, before the container arrives, so two quick presses of the next button from page 0
  // lead to page 2.
  _currentPage = page;
}

// On the last page the target is clamped to the same page, and the snap that follows still
// restarts the page timer when it ends.
void MoreGamesPager::NextScreen() { LerpToPage(_currentPage + 1); }
void MoreGamesPager::PreviousScreen() { LerpToPage(_currentPage - 1); }

void MoreGamesPager::InitPageSelection() {
  _showPageSelection = unselectedPage != nullptr && selectedPage != nullptr;
  if (!_showPageSelection) return;
  sp::Transform* icons = pageSelectionIcons.Get();
  // Icons are looked up by page number, so a row of a different length is not used at all.
  if (!icons || static_cast<int>(icons->childCount()) != _pageCount) {
    sp::LogWarning("Different count of pages and selection icons - will not show page selection");
    _showPageSelection = false;
    return;
  }
  // No page has this index, so the first SetPageSelection call is not taken for a repeat.
  _previousPageSelectionIndex = -1;
  _pageSelectionImages.clear();
  for (std::size_t i = 0; i < icons->childCount(); ++i) {
    auto* image = icons->GetChild(i)->gameObject().GetComponent<sp::ui::Image>();
    if (!image) sp::LogWarning("Page selection icon at position {} is missing Image component", i);
    // A missing image is stored as an empty handle to keep the later icons at their page numbers.
    _pageSelectionImages.emplace_back(image);
  }
}

void MoreGamesPager::SetPageSelection(int page) {
  // Update and OnDrag call this repeatedly, so sprites are touched only when the page really
  // changes.
  if (page == _previousPageSelectionIndex) return;
  // Answers null for -1 and for icons without an image, so both steps below can skip them.
  const auto icon = [this](int i) -> sp::ui::Image* {
    if (i < 0 || static_cast<std::size_t>(i) >= _pageSelectionImages.size()) return nullptr;
    return _pageSelectionImages[static_cast<std::size_t>(i)].Get();
  };
  if (sp::ui::Image* previous = icon(_previousPageSelectionIndex)) {
    previous->sprite = unselectedPage;
    previous->SetNativeSize();
  }
  if (sp::ui::Image* current = icon(page)) {
    current->sprite = selectedPage;
    current->SetNativeSize();
  }
  _previousPageSelectionIndex = page;
}

int MoreGamesPager::GetNearestPage() const {
  const glm::vec2 at = ContainerPosition();
  int nearest = _currentPage;
  float best = INFINITY;
  for (std::size_t i = 0; i < _pagePositions.size(); ++i) {
    const float d = DistanceSquared(_pagePositions[i], at);
    // The strict comparison gives a tie to the lower page. With positions 800, 0 and -800, a
    // container at 300 is nearest page 1, while one at exactly 400 yields page 0. Without pages
    // the current page is returned.
    if (d < best) {
      best = d;
      nearest = static_cast<int>(i);
    }
  }
  return nearest;
}

void MoreGamesPager::Update() {
  const float dt = engine().time().deltaTime();
  if (_lerp) {
    // The share of the remaining distance covered in this frame. At a rate of 10 and 60 frames a
    // second it is about one sixth; the cap keeps a frame longer than a tenth of a second from
    // overshooting.
    const float factor = std::min(decelerationRate * dt, 1.0f);
    SetContainerPosition(glm::mix(ContainerPosition(), _lerpTo, factor));
    // Each step covers only a share of what is left, so the move would creep on without this
    // cut-off. The limit of 0.25 squared units means half a unit.
    if (DistanceSquared(ContainerPosition(), _lerpTo) < kSnapDoneDistanceSquared) {
      SetContainerPosition(_lerpTo);
      _lerp = false;
      // Leftover scroll velocity could otherwise carry the container off the page it has just
      // reached.
      if (sp::ui::ScrollRect* scroll = _scrollRectComponent.Get()) scroll->velocity = {0.0f, 0.0f};
      pageChangerTime = 0.0f;
    }
    if (_showPageSelection) SetPageSelection(GetNearestPage());
  }
  if (pageChangerTime > kPageChangerPeriod) {
    ChangePageAutomatically();
    // The timer restarts here and again when the snap ends, so the next period is counted from the
    // page's arrival.
    pageChangerTime = 0.0f;
  }
  pageChangerTime += dt;
}

void MoreGamesPager::ChangePageAutomatically() {
  sp::Log("ChangerPager");
  if (_currentPage < _pageCount - 1) {
    LerpToPage(_currentPage + 1);
  } else {
    sp::Log("Ended");
    _currentPage = 0;
    // The strip runs back past the pages in between instead of jumping. Without pages, LerpToPage
    // returns at once.
    LerpToPage(0);
  }
}

void MoreGamesPager::OnBeginDrag(const sp::ui::PointerEvent&) {
  // A snap left running would pull the container away from the finger in Update.
  _lerp = false;
  _dragging = false;
}

void MoreGamesPager::OnDrag(const sp::ui::PointerEvent&) {
  if (!_dragging) {
    _dragging = true;
    // Unscaled time keeps the swipe limit the same when game time is slowed or paused.
    _timeStamp = static_cast<float>(engine().time().unscaledTime());
    _startPosition = ContainerPosition();
  } else if (_showPageSelection) {
    SetPageSelection(GetNearestPage());
  }
}

void MoreGamesPager::OnEndDrag(const sp::ui::PointerEvent&) {
  const glm::vec2 at = ContainerPosition();
  // Positive means towards the next page: the strip moves left when horizontal and up when
  // vertical.
  const float moved = _horizontal ? _startPosition.x - at.x : at.y - _startPosition.y;
  const float took = static_cast<float>(engine().time().unscaledTime()) - _timeStamp;
  const float distance = std::abs(moved);
  // From 0 to -150 in 0.2 seconds, with the default limits and pages of 800, flips to the next
  // page. The same move in 0.5 seconds settles on the nearest page. A drag of a full page or more
  // also settles on the nearest, as it may have crossed several.
  if (took < fastSwipeThresholdTime && distance > static_cast<float>(fastSwipeThresholdDistance) &&
      distance < static_cast<float>(_fastSwipeThresholdMaxLimit)) {
    LerpToPage(moved > 0 ? _currentPage + 1 : _currentPage - 1);
  } else {
    LerpToPage(GetNearestPage());
  }
  _dragging = false;
}

void MoreGamesPager::OpenURl() {
  // Tried again here in case no loader was found when the panel started.
  if (!ref_pageLoader) ref_pageLoader = scene().FindObjectOfType<PagerLoader>();
  PagerLoader* loader = ref_pageLoader.Get();
  if (!loader || _currentPage < 0 || static_cast<std::size_t>(_currentPage) >= loader->OpenURL.size()) return;
  const std::string& link = loader->OpenURL[static_cast<std::size_t>(_currentPage)];
  // An empty link skips this refusal and ends in the log line at the bottom.
  if (!link.empty() && !OpenableLink(link)) {
    sp::LogWarning("more games: the store link \"{}\" is not an http, https or market address; it is not opened", link);
    return;
  }
  auto* device = engine().System<sp::native::DeviceServices>();
  if (link.empty() || !device || !device->OpenUrl(link)) sp::Log("Null Reference");
}

void MoreGamesPager::Disable() {
  if (sp::GameObject* o = MoreGamePager.Get()) o->SetActive(false);
}

} // namespace remote
