#pragma once
// What the UI hands the renderer each frame: textured, coloured triangles in window pixels
// (origin top left, y down), in drawing order, grouped into batches that share a texture.
// A batch with a null texture is drawn in plain colour.

#include <cstdint>
#include <vector>

#include "core/Image.hpp"

namespace sp::ui {

struct UiVertex {
  float x = 0, y = 0; // window pixels
  float u = 0, v = 0; // texture coordinates (0..1, v down)
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
};

struct UiBatch {
  ImagePtr texture;             // null: untextured
  std::uint32_t firstIndex = 0; // into UiDrawList::indices
  std::uint32_t indexCount = 0;
};

struct UiDrawList {
  int width = 0, height = 0; // the window's drawable size the list was laid out for
  std::vector<UiVertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<UiBatch> batches;

  void Clear() {
    vertices.clear();
    indices.clear();
    batches.clear();
  }
};

} // namespace sp::ui
