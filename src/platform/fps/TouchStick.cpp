/*
 * Converts a drag into a stick value and publishes it. The drag handlers and OnDisable all go
 * through Set, which keeps the stored value, the two virtual axes and the knob in step; writing
 * value_ alone would leave the character moving.
 */
#include "fps/TouchStick.hpp"

#include <glm/geometric.hpp>

#include "core/Engine.hpp"
#include "input/InputSystem.hpp"
#include "ui/PointerEvent.hpp"
#include "ui/RectTransform.hpp"

namespace sp::fps {

void TouchStick::Reflect(TypeBuilder<TouchStick>& t) {
  t.Field("radiusPixels", &TouchStick::radiusPixels)
      .Field("deadZone", &TouchStick::deadZone)
      .Field("xAxis", &TouchStick::xAxis)
      .Field("yAxis", &TouchStick::yAxis)
      .Field("knob", &TouchStick::knob)
      .Field("knobTravel", &TouchStick::knobTravel)
      .Field("value", &TouchStick::value_);
}

void TouchStick::Set(glm::vec2 v) {
  value_ = v;
  if (auto* input = engine().System<InputSystem>()) {
    input->SetVirtualAxis(xAxis, v.x);
    input->SetVirtualAxis(yAxis, v.y);
  }
  if (ui::RectTransform* k = knob.Get()) k->anchoredPosition = v * knobTravel;
}

void TouchStick::OnBeginDrag(const ui::PointerEvent& event) { OnDrag(event); }

void TouchStick::OnDrag(const ui::PointerEvent& event) {
  // Window y runs down; pushing the thumb up walks forward.
  glm::vec2 offset = (event.position - event.pressPosition) / std::max(radiusPixels, 1.0f);
  offset.y = -offset.y;
  const float len = glm::length(offset);
  // With radius 90, a 45 pixel drag gives 0.5 and a 180 pixel drag is scaled back to length 1,
  // keeping its direction. Values just past the dead zone are passed on unscaled.
  if (len < deadZone) offset = {0.0f, 0.0f};
  else if (len > 1.0f) offset /= len;
  Set(offset);
}

void TouchStick::OnEndDrag(const ui::PointerEvent&) { Set({0.0f, 0.0f}); }

void TouchStick::OnDisable() {
  // Switched off mid-drag: the character must not walk on by itself.
  if (value_ != glm::vec2(0.0f)) Set({0.0f, 0.0f});
}

} // namespace sp::fps
