#pragma once
// One physical input a binding can name: a key, a mouse button, a wheel turn, a controller
// button or a controller axis. In a bindings file each is written as a short text name:
//   key:W  key:Left Shift   (keyboard scancodes by their names, so layouts keep positions)
//   mouse:Left  mouse:Right  mouse:Middle  mouse:X1  mouse:X2
//   wheel:Up  wheel:Down
//   pad:x  pad:start  pad:leftshoulder  (controller buttons)
//   pad:righttrigger  pad:leftx  -pad:lefty  (controller axes; a leading '-' picks the
//   negative half in an action list and flips the sign in an axis's analog list)

#include <optional>
#include <string>
#include <string_view>

namespace sp {

// The kind of device a source belongs to.
enum class InputDevice { Key, MouseButton, Wheel, PadButton, PadAxis };

struct InputSource {
  InputDevice device = InputDevice::Key;
  int code = 0;          // scancode, mouse button (1..5), wheel direction (+1 up, -1 down), controller button or axis
  bool negative = false; // controller axes only: the negative half, or an inverted analog axis

  bool operator==(const InputSource&) const = default;
};

// The source a name stands for, or nothing for a name no device has.
[[nodiscard]] std::optional<InputSource> ParseInputSource(std::string_view name);
// The name a bindings file uses for the source (ParseInputSource reads it back).
[[nodiscard]] std::string InputSourceName(const InputSource& source);

} // namespace sp
