#pragma once
// An axis-aligned rectangle by its minimum corner and its size. Layout works in canvas units
// with y up (origin at the canvas's bottom left); screen rectangles are in window pixels with
// y down, where the minimum corner is the top left.

#include <glm/vec2.hpp>

namespace sp::ui {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  [[nodiscard]] glm::vec2 min() const { return {x, y}; }
  [[nodiscard]] glm::vec2 max() const { return {x + width, y + height}; }
  [[nodiscard]] glm::vec2 size() const { return {width, height}; }
  [[nodiscard]] glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // The min edges belong to the rectangle and the max edges do not, so two rectangles that
  // touch never both claim a point.
  [[nodiscard]] bool Contains(glm::vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

} // namespace sp::ui
