/*
 * Works out how large a canvas is in its own units and enrols it with UiSystem while it is
 * enabled. ScaleFactor picks one of two static formulas, and RootRect divides the screen by the
 * result, so canvas units times scale give window pixels again.
 */
#include "ui/Canvas.hpp"

#include <algorithm>
#include <cmath>

#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "ui/UiSystem.hpp"

namespace sp::ui {

void Canvas::Reflect(TypeBuilder<Canvas>& t) {
  t.Field("referenceWidth", &Canvas::referenceWidth)
      .Field("referenceHeight", &Canvas::referenceHeight)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .Field("expand", &Canvas::expand)
      .Field("sortOrder", &Canvas::sortOrder);
}

float Canvas::Scale(glm::vec2 screen, glm::vec2 reference, float match) {
  // Written as a negated test so that NaN sizes also end here; a scale of 1 keeps the later
  // divisions valid.
  if (!(screen.x > 0 && screen.y > 0 && reference.x > 0 && reference.y > 0)) return 1.0f;
  if (!(match >= 0.0f)) match = 0.0f; // also NaN
  match = std::min(match, 1.0f);
  // Geometric blend: a screen twice as wide and half as high keeps the scale at 1.
  const float logW = std::log2(screen.x / reference.x), logH = std::log2(screen.y / reference.y);
  // With match 0.5, a 2560x720 screen on a 1280x720 reference has logs 1 and 0, giving 2^0.5,
  // about 1.41.
  return std::exp2(logW + (logH - logW) * match);
}

float Canvas::ExpandScale(glm::vec2 screen, glm::vec2 reference) {
  if (!(screen.x > 0 && screen.y > 0 && reference.x > 0 && reference.y > 0)) return 1.0f;
  // The smaller ratio wins: 2400x1080 on 1280x720 gives min(1.875, 1.5) = 1.5, a 1600x720 canvas.
  return std::min(screen.x / reference.x, screen.y / reference.y);
}

float Canvas::ScaleFactor(glm::vec2 screen) const {
  const glm::vec2 reference{referenceWidth, referenceHeight};
  return expand ? ExpandScale(screen, reference) : Scale(screen, reference, matchWidthOrHeight);
}

Rect Canvas::RootRect(glm::vec2 screen) const {
  const float s = ScaleFactor(screen);
  return {0, 0, screen.x / s, screen.y / s};
}

Rect Canvas::DefaultRootRect(glm::vec2 screen, float& scale) {
  scale = Scale(screen, {kReferenceWidth, kReferenceHeight}, 0.5f);
  return {0, 0, screen.x / scale, screen.y / scale};
}

// The search starts at the parent so that this canvas does not find itself.
bool Canvas::IsRoot() const {
  Transform* parent = transform().Parent();
  return !parent || !parent->gameObject().GetComponentInParent<Canvas>();
}

void Canvas::OnEnable() {
  if (auto* ui = engine().System<UiSystem>()) ui->RegisterCanvas(*this);
}

void Canvas::OnDisable() {
  if (auto* ui = engine().System<UiSystem>()) ui->UnregisterCanvas(*this);
}

} // namespace sp::ui
