#pragma once
// One pointer (mouse or touch) step as the UI hands it to components: positions in window
// pixels, y down.

#include <glm/vec2.hpp>

namespace sp::ui {

struct PointerEvent {
  int pointerId = 0;             // the mouse is UiSystem::kMousePointer, touches count from 0
  glm::vec2 position{0.0f};      // where the pointer is now
  glm::vec2 delta{0.0f};         // movement since this pointer's previous event
  glm::vec2 pressPosition{0.0f}; // where it went down
  bool dragging = false;         // a drag is under way for this pointer
};

} // namespace sp::ui
