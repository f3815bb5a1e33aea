#pragma once
// The on-screen movement stick: a drag that starts on its area (an object with a scroll view,
// which reports the drag) becomes a direction in -1..1 per axis, written to the InputSystem's
// virtual move axes, so the motor walks by it just as by the keys. Letting go, or switching the
// stick off, centres it. A knob image, when set, follows the thumb.

#include <glm/vec2.hpp>
#include <string>

#include "core/Component.hpp"
#include "ui/DragHandler.hpp"

namespace sp::ui {
class RectTransform;
}

namespace sp::fps {

class TouchStick : public ComponentOf<TouchStick>, public ui::DragHandler {
public:
  static constexpr const char* kTypeName = "FpsTouchStick";
  static void Reflect(TypeBuilder<TouchStick>& t);

  float radiusPixels = 90.0f; // thumb travel (window pixels) for a full deflection
  float deadZone = 0.1f;      // deflections below this share read 0
  std::string xAxis = "MoveX";
  std::string yAxis = "MoveY";
  Handle<ui::RectTransform> knob;
  float knobTravel = 60.0f; // canvas units the knob moves at full deflection

  // The direction now (x right, y forward).
  [[nodiscard]] glm::vec2 Value() const { return value_; }

  void OnBeginDrag(const ui::PointerEvent& event) override;
  void OnDrag(const ui::PointerEvent& event) override;
  void OnEndDrag(const ui::PointerEvent& event) override;
  void OnDisable() override;

private:
  void Set(glm::vec2 v);
  glm::vec2 value_{0.0f};
};

} // namespace sp::fps
