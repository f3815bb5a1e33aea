#pragma once
// The CPU half of drawing the UI: copies the frame's UI draw list into the renderer's own
// buffers and keeps only batches that are safe to draw, so a faulty list can never make the
// GPU read past its vertices.

#include <cstdint>
#include <vector>

#include "ui/UiDrawList.hpp"

namespace sp {

class UiPacker {
public:
  // Replace the packed data with the list's; answers the number of batches dropped as faulty.
  std::size_t Pack(const ui::UiDrawList& list);
  // Forget the last list (no UI this frame).
  void Clear();

  [[nodiscard]] const std::vector<ui::UiVertex>& Vertices() const { return vertices_; }
  [[nodiscard]] const std::vector<std::uint32_t>& Indices() const { return indices_; }
  [[nodiscard]] const std::vector<ui::UiBatch>& Batches() const { return batches_; }
  // The pixel size the list was laid out for (the orthographic projection maps it to the screen).
  [[nodiscard]] int Width() const { return width_; }
  [[nodiscard]] int Height() const { return height_; }

private:
  std::vector<ui::UiVertex> vertices_;
  std::vector<std::uint32_t> indices_;
  std::vector<ui::UiBatch> batches_;
  int width_ = 0, height_ = 0;
  bool warned_ = false;
};

} // namespace sp
