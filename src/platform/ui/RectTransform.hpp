#pragma once
// The layout rectangle of a UI object: anchors in the parent's rectangle, a pivot, a position
// of the pivot from the anchors and a size added to the anchors' span, in canvas units.
// The vector fields are not reflected (reflection has no 2D vector type); code sets them.

#include <glm/vec2.hpp>

#include "core/Component.hpp"
#include "ui/Rect.hpp"

namespace sp {
class GameObject;
}

namespace sp::ui {

class RectTransform final : public ComponentOf<RectTransform> {
public:
  static constexpr const char* kTypeName = "RectTransform";
  static void Reflect(TypeBuilder<RectTransform>& t);

  // Corners of the anchor box as fractions of the parent rectangle (0,0 bottom left, 1,1 top
  // right); equal corners anchor to a point, different ones stretch with the parent.
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  // The point of this rectangle (fractions of its size) that anchoredPosition places.
  glm::vec2 pivot{0.5f};
  // Offset of the pivot from the anchor box's pivot point, canvas units.
  glm::vec2 anchoredPosition{0.0f};
  // Size minus the anchor box's size, canvas units (the plain size when anchored to a point).
  glm::vec2 sizeDelta{100.0f, 100.0f};

  // Stretch over the whole parent with no margins.
  void StretchToParent();
  // Anchor to one point of the parent with this size.
  void AnchorAt(glm::vec2 anchor, glm::vec2 size, glm::vec2 position = {0, 0});

  // This rectangle inside a parent rectangle, canvas units, y up.
  [[nodiscard]] Rect RectIn(const Rect& parent) const;
  // This rectangle in its canvas (canvas units, y up), following the parents now.
  [[nodiscard]] Rect CanvasRect() const;
  // This rectangle in window pixels (y down), following the parents now.
  [[nodiscard]] Rect ScreenRect() const;
  // Size in canvas units.
  [[nodiscard]] glm::vec2 Size() const { return CanvasRect().size(); }

  // The layout rectangle of any object (canvas units, y up) and the pixels per canvas unit of
  // its canvas, for a screen size. A root canvas covers the screen; an object without a
  // rectangle takes its parent's; a tree without a canvas lays out on a default one.
  static Rect LayoutOf(const GameObject& object, glm::vec2 screen, float& scale);
  // A canvas rectangle in window pixels.
  [[nodiscard]] static Rect ToScreen(const Rect& canvasRect, float scale, float screenHeight);
};

} // namespace sp::ui
