/*
 * Writes each quad as four vertices and six indices at the end of the draw list and adds those
 * indices to the last batch. Quads must arrive in drawing order, since nothing is sorted or moved
 * afterwards.
 */
#include "ui/UiMeshBuilder.hpp"

#include <algorithm>

namespace sp::ui {

std::uint8_t UiMeshBuilder::ToByte(float channel) {
  if (!(channel > 0.0f)) return 0; // also NaN
  // Adding a half before truncation rounds: 0.5 gives 127.5 + 0.5 = 128. The cap at 1 limits the
  // sum to 255.5, which still fits a byte.
  return static_cast<std::uint8_t>(std::min(channel, 1.0f) * 255.0f + 0.5f);
}

void UiMeshBuilder::AddQuad(const ImagePtr& texture, const Rect& screen, glm::vec2 uv0, glm::vec2 uv1,
                            glm::vec4 color) {
  const std::uint8_t a = ToByte(color.a);
  if (a == 0 || screen.width <= 0.0f || screen.height <= 0.0f) return;
  const std::uint8_t r = ToByte(color.r), g = ToByte(color.g), b = ToByte(color.b);

  // Pointers are compared, so untextured quads in a row share one null batch.
  if (list_.batches.empty() || list_.batches.back().texture.get() != texture.get())
    list_.batches.push_back({texture, static_cast<std::uint32_t>(list_.indices.size()), 0});

  const auto base = static_cast<std::uint32_t>(list_.vertices.size());
  const float x0 = screen.x, y0 = screen.y, x1 = screen.x + screen.width, y1 = screen.y + screen.height;
  // Grown in place: the list keeps its capacity from frame to frame.
  list_.vertices.resize(base + 4);
  UiVertex* v = list_.vertices.data() + base;
  v[0] = {x0, y0, uv0.x, uv0.y, r, g, b, a};
  v[1] = {x1, y0, uv1.x, uv0.y, r, g, b, a};
  v[2] = {x1, y1, uv1.x, uv1.y, r, g, b, a};
  v[3] = {x0, y1, uv0.x, uv1.y, r, g, b, a};
  const std::size_t first = list_.indices.size();
  list_.indices.resize(first + 6);
  std::uint32_t* idx = list_.indices.data() + first;
  // Two triangles share the diagonal; with base 4 the indices are 4, 5, 6 and 4, 6, 7.
  idx[0] = base;
  idx[1] = base + 1;
  idx[2] = base + 2;
  idx[3] = base;
  idx[4] = base + 2;
  idx[5] = base + 3;
  list_.batches.back().indexCount += 6;
  ++quads_;
}

} // namespace sp::ui
