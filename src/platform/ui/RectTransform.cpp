/*
 * Computes layout rectangles on demand by walking up the parents to a root canvas, or to a default
 * one, and then applying each object's anchors on the way back down. No rectangle is cached here,
 * so field changes show in the next query. Only ToScreen changes from canvas units to window
 * pixels.
 */
#include "ui/RectTransform.hpp"

#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "ui/Canvas.hpp"
#include "ui/UiSystem.hpp"

namespace sp::ui {

void RectTransform::Reflect(TypeBuilder<RectTransform>& t) {
  t.Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("anchoredPosition", &RectTransform::anchoredPosition)
      .Field("sizeDelta", &RectTransform::sizeDelta);
}

void RectTransform::StretchToParent() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  sizeDelta = {0, 0};
  anchoredPosition = {0, 0};
}

void RectTransform::AnchorAt(glm::vec2 anchor, glm::vec2 size, glm::vec2 position) {
  // The pivot is left as it is: with a centred pivot and no offset, the rectangle is centred on
  // the anchor.
  anchorMin = anchorMax = anchor;
  sizeDelta = size;
  anchoredPosition = position;
}

Rect RectTransform::RectIn(const Rect& parent) const {
  const glm::vec2 lo = parent.min() + parent.size() * anchorMin;
  const glm::vec2 hi = parent.min() + parent.size() * anchorMax;
  const glm::vec2 size = (hi - lo) + sizeDelta;
  // For a parent 800 wide, anchors 0 and 1, sizeDelta -20 and a centred pivot, the size is 780,
  // the pivot lands at 400 and the left edge at 10.
  const glm::vec2 pivotAt = lo + (hi - lo) * pivot + anchoredPosition;
  const glm::vec2 min = pivotAt - size * pivot;
  return {min.x, min.y, size.x, size.y};
}

Rect RectTransform::LayoutOf(const GameObject& object, glm::vec2 screen, float& scale) {
  // The recursion ends here, and scale is written only at the end of the chain. A root canvas's
  // own RectTransform is not consulted.
  if (const Canvas* canvas = object.GetComponent<Canvas>(); canvas && canvas->IsRoot()) {
    scale = canvas->ScaleFactor(screen);
    return canvas->RootRect(screen);
  }
  const Transform* parent = object.transform().Parent();
  const Rect parentRect =
      parent ? LayoutOf(parent->gameObject(), screen, scale) : Canvas::DefaultRootRect(screen, scale);
  const RectTransform* own = object.GetComponent<RectTransform>();
  return own ? own->RectIn(parentRect) : parentRect;
}

Rect RectTransform::ToScreen(const Rect& r, float scale, float screenHeight) {
  // The top edge becomes the minimum corner: y 10, height 50, scale 2 on a 600 pixel screen gives
  // 600 - 120 = 480.
  return {r.x * scale, screenHeight - (r.y + r.height) * scale, r.width * scale, r.height * scale};
}

Rect RectTransform::CanvasRect() const {
  float scale = 1;
  return LayoutOf(gameObject(), UiSystem::ScreenSizeOf(engine()), scale);
}

Rect RectTransform::ScreenRect() const {
  float scale = 1;
  const glm::vec2 screen = UiSystem::ScreenSizeOf(engine());
  const Rect layout = LayoutOf(gameObject(), screen, scale); // fills in scale, which ToScreen then reads
  return ToScreen(layout, scale, screen.y);
}

} // namespace sp::ui
