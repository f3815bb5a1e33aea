#pragma once
// One input as the input system took it from outside (an event of a device, a virtual axis
// set by an on-screen control or a bot, the window's size, the mouse captured or freed, a
// release of everything held). A run's records, fed back at the same frames, repeat its play.

#include <cstdint>

namespace sp {

enum class InputRecordKind : std::uint8_t {
  Key = 1,      // a: scancode, b: 1 down 0 up, c: repeat
  MouseButton,  // a: button, b: 1 down 0 up, c: which, x y: position
  MouseMotion,  // a b: relative motion, c: which, x y: position
  MouseWheel,   // a: y, b: direction, c: which
  Finger,       // a: 0 down 1 move 2 up, id: finger, id2: touch device, x y: 0..1
  PadAdded,     // a: device index
  PadRemoved,   // c: which
  PadButton,    // a: button, b: 1 down 0 up, c: which
  PadAxis,      // a: axis, b: value, c: which
  VirtualAxis,  // a: axis index, x: value
  WindowSize,   // a b: window size, c id: drawable size
  ReleaseAll,   // nothing
  MouseCapture, // a: 1 captured 0 free
};

struct InputRecord {
  InputRecordKind kind = InputRecordKind::Key;
  std::int32_t a = 0, b = 0, c = 0;
  std::int64_t id = 0, id2 = 0;
  float x = 0.0f, y = 0.0f;
  friend bool operator==(const InputRecord&, const InputRecord&) = default;
};

} // namespace sp
