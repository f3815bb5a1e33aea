#pragma once
// The root of a UI tree: it covers the screen and scales its canvas units from a reference
// resolution. The scale blends the width and height ratios geometrically by
// matchWidthOrHeight (0 follows the width, 1 the height, 0.5 the default balance), so a
// 1920x1080 screen gives 1.5 and a 2400x1080 phone about 1.68 (a 1431x644 canvas).

#include <glm/vec2.hpp>

#include "core/Component.hpp"
#include "ui/Rect.hpp"

namespace sp::ui {

class Canvas final : public ComponentOf<Canvas> {
public:
  static constexpr const char* kTypeName = "Canvas";
  static void Reflect(TypeBuilder<Canvas>& t);
  static constexpr float kReferenceWidth = 1280.0f;
  static constexpr float kReferenceHeight = 720.0f;

  float referenceWidth = kReferenceWidth;
  float referenceHeight = kReferenceHeight;
  float matchWidthOrHeight = 0.5f;
  // When set, the scale keeps the whole reference area on screen (the canvas is never
  // narrower nor lower than the reference; the spare room goes to the longer side) and
  // matchWidthOrHeight is not used. Screens anchored for the reference then fit any aspect.
  bool expand = false;
  // Canvases draw in ascending order (ties: creation order); a later one is on top.
  int sortOrder = 0;

  // Window pixels per canvas unit on a screen of this size.
  [[nodiscard]] float ScaleFactor(glm::vec2 screen) const;
  // The same for any reference size and match, and the default canvas's rectangle.
  [[nodiscard]] static float Scale(glm::vec2 screen, glm::vec2 reference, float match);
  // The scale that fits the whole reference inside the screen.
  [[nodiscard]] static float ExpandScale(glm::vec2 screen, glm::vec2 reference);
  [[nodiscard]] static Rect DefaultRootRect(glm::vec2 screen, float& scale);
  // The canvas's own rectangle in canvas units: the whole screen.
  [[nodiscard]] Rect RootRect(glm::vec2 screen) const;
  // Whether this canvas starts a UI tree (no canvas above it); nested ones lay out as panels.
  [[nodiscard]] bool IsRoot() const;

  void OnEnable() override;
  void OnDisable() override;
};

} // namespace sp::ui
