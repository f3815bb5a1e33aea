#pragma once
// A scroll view: dragging a pointer over it moves its content along the enabled axes; after
// release the content glides on with its velocity (inertia), slowing by decelerationRate. It
// passes begin-drag, drag and end-drag to every DragHandler component on its own object.

#include <glm/vec2.hpp>

#include "core/Component.hpp"
#include "ui/PointerEvent.hpp"
#include "ui/Rect.hpp"

namespace sp::ui {

class RectTransform;

// Whether the content may leave the view.
enum class MovementType { Unrestricted, Clamped };

class ScrollRect final : public ComponentOf<ScrollRect> {
public:
  static constexpr const char* kTypeName = "ScrollRect";
  static void Reflect(TypeBuilder<ScrollRect>& t);
  // Below this speed (canvas units per second) the glide stops.
  static constexpr float kStopSpeed = 1.0f;

  Handle<RectTransform> content;
  bool horizontal = true;
  bool vertical = true;
  // Clamped keeps the content covering the view (or inside it when smaller) while dragged or
  // gliding; positions set by code are left alone.
  MovementType movementType = MovementType::Clamped;
  bool inertia = true;
  // Fraction of the velocity left after one second of gliding.
  float decelerationRate = 0.135f;
  // Content velocity in canvas units per second (y up); code may set it, zero stops a glide.
  glm::vec2 velocity{0.0f};

  // 0..1 per axis: 0 shows the content's left or bottom edge, 1 its right or top edge.
  [[nodiscard]] glm::vec2 normalizedPosition() const;
  void SetNormalizedPosition(glm::vec2 position);
  [[nodiscard]] bool dragging() const { return dragging_; }

  // Pointer input, called by the UI's event routing.
  void BeginDrag(const PointerEvent& event);
  void Drag(const PointerEvent& event);
  void EndDrag(const PointerEvent& event);

  void LateUpdate() override;
  void OnDisable() override;

private:
  // Move the content by a canvas-unit offset, clamped when asked; answers the offset applied.
  glm::vec2 MoveContent(glm::vec2 offset);
  // Canvas units per window pixel for this view.
  [[nodiscard]] float UnitsPerPixel() const;
  template <class F>
  void NotifyHandlers(F&& call);

  bool dragging_ = false;
  glm::vec2 pointerStart_{0.0f}; // window pixels where the drag began
  glm::vec2 contentStart_{0.0f}; // content position when the drag began
  glm::vec2 lastFramePosition_{0.0f};
};

} // namespace sp::ui
