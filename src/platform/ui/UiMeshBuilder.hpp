#pragma once
// Appends quads to a draw list in drawing order, starting a new batch only when the texture
// changes, so neighbouring quads on one texture go to the renderer as one draw.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "ui/Rect.hpp"
#include "ui/UiDrawList.hpp"

namespace sp::ui {

class UiMeshBuilder {
public:
  explicit UiMeshBuilder(UiDrawList& list) : list_(list) {}

  // One quad over a screen rectangle (window pixels, y down) with texture coordinates uv0 (top
  // left) to uv1 (bottom right) and a colour in 0..1. Fully transparent quads are dropped.
  void AddQuad(const ImagePtr& texture, const Rect& screen, glm::vec2 uv0, glm::vec2 uv1, glm::vec4 color);
  // A colour in 0..1 as one of the draw list's colour bytes (clamped, rounded).
  [[nodiscard]] static std::uint8_t ToByte(float channel);
  // Quads added so far.
  [[nodiscard]] std::size_t QuadCount() const { return quads_; }

private:
  UiDrawList& list_;
  std::size_t quads_ = 0;
};

} // namespace sp::ui
