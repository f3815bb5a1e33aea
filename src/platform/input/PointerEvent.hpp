#pragma once
// One pointer event for the UI: a mouse button or a finger going down, moving or coming up.
// Positions are drawable pixels from the top left, the same space the UI lays out in.

#include <cstdint>

namespace sp {

// What the pointer did.
enum class PointerPhase { Down, Move, Up };

// The pointer id of the mouse; fingers carry their own (non-negative) touch ids.
inline constexpr std::int64_t kMousePointerId = -1;

struct PointerEvent {
  PointerPhase phase = PointerPhase::Down;
  float x = 0; // drawable pixels, left to right
  float y = 0; // drawable pixels, top to bottom
  std::int64_t pointerId = kMousePointerId;
};

} // namespace sp
