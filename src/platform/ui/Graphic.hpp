#pragma once
// A mixin for UI components that draw (images, texts). Inherit it beside ComponentOf; the UI
// finds graphics on an object by casting its components to it.

#include <glm/vec4.hpp>

#include "ui/Rect.hpp"

namespace sp::ui {

class FontAtlas;
class UiMeshBuilder;

// What a graphic needs besides its own fields to produce quads.
struct DrawContext {
  FontAtlas& atlas;
  float scale = 1; // window pixels per canvas unit
};

class Graphic {
public:
  virtual ~Graphic() = default;

  // Base colour (0..1, alpha included); multiplied by the state tint and the canvas groups.
  glm::vec4 color{1.0f};
  // Whether pointers can hit it; a hit goes to the nearest button or scroll view above it.
  bool raycastTarget = true;
  // Set by the button that targets this graphic to show its state (normal, pressed, ...).
  glm::vec4 stateTint{1.0f};

  // Append this graphic's quads for its screen rectangle (window pixels, y down), drawn in the
  // given final colour.
  virtual void Populate(UiMeshBuilder& mesh, const Rect& screen, glm::vec4 finalColor, DrawContext& context) = 0;
};

} // namespace sp::ui
