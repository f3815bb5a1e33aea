/*
 * Moves a content rectangle in response to pointer drags and lets it glide after release.
 * BeginDrag records the starting positions, Drag places the content relative to them, and
 * LateUpdate measures the resulting speed while the drag lasts. After EndDrag that velocity drives
 * the glide. Drags and glides both go through MoveContent, which applies the axis switches and the
 * clamping, whereas SetNormalizedPosition writes the position directly.
 */
#include "ui/ScrollRect.hpp"

#include <cmath>
#include <glm/geometric.hpp>
#include <vector>

#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "ui/DragHandler.hpp"
#include "ui/RectTransform.hpp"
#include "ui/UiSystem.hpp"

namespace sp::ui {

namespace {
// How fast the drag velocity follows the measured speed (per second).
constexpr float kVelocitySmoothing = 10.0f;

// Correction that keeps [lo, hi] covering [viewLo, viewHi], or inside it when shorter.
float ClampAxis(float lo, float hi, float viewLo, float viewHi) {
  // Content at least as long as the view may leave no gap: [10, 300] over a view of [0, 200] is
  // moved by -10. Shorter content is instead kept from sticking out.
  if (hi - lo >= viewHi - viewLo) {
    if (lo > viewLo) return viewLo - lo;
    if (hi < viewHi) return viewHi - hi;
  } else {
    if (lo < viewLo) return viewLo - lo;
    if (hi > viewHi) return viewHi - hi;
  }
  return 0.0f;
}
} // namespace

void ScrollRect::Reflect(TypeBuilder<ScrollRect>& t) {
  t.Field("content", &ScrollRect::content)
      .Field("horizontal", &ScrollRect::horizontal)
      .Field("vertical", &ScrollRect::vertical)
      .Field("movementType", &ScrollRect::movementType)
      .Field("inertia", &ScrollRect::inertia)
      .Field("decelerationRate", &ScrollRect::decelerationRate);
}

template <class F>
void ScrollRect::NotifyHandlers(F&& call) {
  // Snapshot by handle: a handler may add, remove or destroy components.
  std::vector<Handle<Component>> receivers;
  for (const auto& c : gameObject().Components())
    if (dynamic_cast<DragHandler*>(c.get())) receivers.emplace_back(c.get());
  // A handler destroyed by an earlier one gives a null handle and is skipped; one added during the
  // calls is not in the snapshot.
  for (auto& h : receivers)
    if (Component* c = h.Get()) call(*dynamic_cast<DragHandler*>(c));
}

float ScrollRect::UnitsPerPixel() const {
  float scale = 1;
  RectTransform::LayoutOf(gameObject(), UiSystem::ScreenSizeOf(engine()), scale);
  // At 2 pixels per unit, a 30 pixel drag moves the content 15 units. A scale of zero or less
  // falls back to 1 and avoids the division.
  return scale > 0 ? 1.0f / scale : 1.0f;
}

glm::vec2 ScrollRect::MoveContent(glm::vec2 offset) {
  RectTransform* c = content.Get();
  if (!c) return {0, 0};
  if (!horizontal) offset.x = 0;
  if (!vertical) offset.y = 0;
  c->anchoredPosition += offset;
  if (movementType == MovementType::Clamped) {
    float scale = 1;
    const Rect view = RectTransform::LayoutOf(gameObject(), UiSystem::ScreenSizeOf(engine()), scale);
    // Measured after the offset is applied, because the correction depends on where the content
    // has ended up.
    const Rect r = c->CanvasRect();
    glm::vec2 fix{0, 0};
    if (horizontal) fix.x = ClampAxis(r.x, r.x + r.width, view.x, view.x + view.width);
    if (vertical) fix.y = ClampAxis(r.y, r.y + r.height, view.y, view.y + view.height);
    c->anchoredPosition += fix;
    // Including the correction tells LateUpdate how far the content really went, which is how it
    // notices an edge.
    offset += fix;
  }
  return offset;
}

void ScrollRect::BeginDrag(const PointerEvent& event) {
  RectTransform* c = content.Get();
  dragging_ = true;
  velocity = {0, 0};
  pointerStart_ = event.position;
  contentStart_ = c ? c->anchoredPosition : glm::vec2(0.0f);
  // Measuring starts from here, so movement before the drag does not count as drag speed.
  lastFramePosition_ = contentStart_;
  NotifyHandlers([&](DragHandler& h) { h.OnBeginDrag(event); });
}

void ScrollRect::Drag(const PointerEvent& event) {
  if (!dragging_) return;
  if (RectTransform* c = content.Get()) {
    // Window y grows down, canvas y grows up.
    const glm::vec2 moved = (event.position - pointerStart_) * UnitsPerPixel();
    const glm::vec2 wanted = contentStart_ + glm::vec2(moved.x, -moved.y);
    // The target is taken from the drag's start, not from the last event, so overshoot past an
    // edge does not add up: the content stays there until the pointer has come back by the same
    // distance.
    MoveContent(wanted - c->anchoredPosition);
  }
  NotifyHandlers([&](DragHandler& h) { h.OnDrag(event); });
}

void ScrollRect::EndDrag(const PointerEvent& event) {
  if (!dragging_) return;
  dragging_ = false;
  if (!inertia) velocity = {0, 0};
  NotifyHandlers([&](DragHandler& h) { h.OnEndDrag(event); });
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content.Get();
  const float dt = engine().time().unscaledDeltaTime();
  if (!c || dt <= 0.0f) return;
  if (dragging_) {
    // Follow the speed the pointer gives the content, smoothed over a few frames.
    const glm::vec2 measured = (c->anchoredPosition - lastFramePosition_) / dt;
    // At 60 frames per second this closes a sixth of the gap each frame. The cap at 1 keeps frames
    // longer than 0.1 s from overshooting the measured speed.
    velocity += (measured - velocity) * std::min(dt * kVelocitySmoothing, 1.0f);
    lastFramePosition_ = c->anchoredPosition;
    return;
  }
  if (!inertia || velocity == glm::vec2(0.0f)) return;
  // Raising to the power dt makes the slowdown independent of frame rate: at 0.135, two
  // half-second steps keep about 0.367 each, together 0.135.
  velocity *= std::pow(std::max(decelerationRate, 0.0f), dt);
  if (glm::length(velocity) < kStopSpeed) {
    velocity = {0, 0};
    return;
  }
  const glm::vec2 wanted = velocity * dt;
  // A disabled axis comes back as 0, so the checks below clear its velocity too.
  const glm::vec2 applied = MoveContent(wanted);
  // Stopped by an edge: the glide ends on that axis.
  if (std::abs(applied.x - wanted.x) > 1e-4f) velocity.x = 0;
  if (std::abs(applied.y - wanted.y) > 1e-4f) velocity.y = 0;
}

void ScrollRect::OnDisable() {
  if (dragging_) {
    // Cleared before the handlers run, so a later EndDrag returns early and they are not told
    // twice. They receive a default event, without a real position.
    dragging_ = false;
    PointerEvent e;
    NotifyHandlers([&](DragHandler& h) { h.OnEndDrag(e); });
  }
}

glm::vec2 ScrollRect::normalizedPosition() const {
  const RectTransform* c = content.Get();
  if (!c) return {0, 0};
  float scale = 1;
  const Rect view = RectTransform::LayoutOf(gameObject(), UiSystem::ScreenSizeOf(engine()), scale);
  const Rect r = c->CanvasRect();
  auto axis = [](float lo, float len, float viewLo, float viewLen) {
    const float range = len - viewLen;
    // Content 300 long starting at -50 in a view of 200 from 0 gives 50 / 100 = 0.5. Equal lengths
    // leave nothing to scroll and would divide by about zero, so they read as 0.
    return std::abs(range) < 1e-4f ? 0.0f : (viewLo - lo) / range;
  };
  return {axis(r.x, r.width, view.x, view.width), axis(r.y, r.height, view.y, view.height)};
}

void ScrollRect::SetNormalizedPosition(glm::vec2 p) {
  RectTransform* c = content.Get();
  if (!c) return;
  float scale = 1;
  const Rect view = RectTransform::LayoutOf(gameObject(), UiSystem::ScreenSizeOf(engine()), scale);
  const Rect r = c->CanvasRect();
  // The content's min corner that shows position p: view min - p * (content - view).
  const glm::vec2 wantedMin = view.min() - p * (r.size() - view.size());
  // Moving anchoredPosition shifts the rectangle one for one, so the difference of the corners is
  // the offset needed.
  c->anchoredPosition += wantedMin - r.min();
}

} // namespace sp::ui
