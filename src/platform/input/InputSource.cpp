/*
 * Translates between the text names used in bindings and InputSource values. Parsing strips an
 * optional leading minus, splits at the first colon and lets the device part choose the lookup:
 * SDL's name tables for keys and controllers, a small table or fixed words for the mouse and
 * wheel. InputSourceName goes the other way and writes a question mark for a code without a name.
 */
#include "input/InputSource.hpp"

#include <SDL.h>
#include <strings.h>

#include <array>

namespace sp {

namespace {
struct MouseName {
  const char* name;
  int button;
};
// Used in both directions, so a button added here can be parsed and written at once.
constexpr std::array<MouseName, 5> kMouseNames = {{
    {"Left", SDL_BUTTON_LEFT},
    {"Middle", SDL_BUTTON_MIDDLE},
    {"Right", SDL_BUTTON_RIGHT},
    {"X1", SDL_BUTTON_X1},
    {"X2", SDL_BUTTON_X2},
}};

// Ignores case, so `mouse:left` works too. The copy supplies the terminating zero that strcasecmp
// needs and a string_view does not promise.
bool SameName(std::string_view a, const char* b) {
  const std::string s(a);
  return ::strcasecmp(s.c_str(), b) == 0;
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }
} // namespace

std::optional<InputSource> ParseInputSource(std::string_view name) {
  bool negative = false;
  if (StartsWith(name, "-")) {
    negative = true;
    name.remove_prefix(1);
  }
  // `-pad:lefty` arrives here with the minus already noted and splits into `pad` and `lefty`.
  const std::size_t colon = name.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::string_view device = name.substr(0, colon);
  const std::string rest(name.substr(colon + 1));
  if (rest.empty()) return std::nullopt;

  if (device == "pad") {
    // Axes are tried before buttons, as both share the `pad` prefix. A minus is accepted for an
    // axis only, so `-pad:x` gives nothing.
    const SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(rest.c_str());
    if (axis != SDL_CONTROLLER_AXIS_INVALID) return InputSource{InputDevice::PadAxis, axis, negative};
    const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(rest.c_str());
    if (button != SDL_CONTROLLER_BUTTON_INVALID && !negative) return InputSource{InputDevice::PadButton, button, false};
    return std::nullopt;
  }
  // Only controller axes have halves.
  if (negative) return std::nullopt;
  if (device == "key") {
    const SDL_Scancode code = SDL_GetScancodeFromName(rest.c_str());
    if (code == SDL_SCANCODE_UNKNOWN) return std::nullopt;
    return InputSource{InputDevice::Key, code, false};
  }
  if (device == "mouse") {
    for (const MouseName& m : kMouseNames)
      if (SameName(rest, m.name)) return InputSource{InputDevice::MouseButton, m.button, false};
    return std::nullopt;
  }
  if (device == "wheel") {
    // The code is the sign of the turn, which InputSystem compares directly with its own wheel
    // value.
    if (SameName(rest, "Up")) return InputSource{InputDevice::Wheel, 1, false};
    if (SameName(rest, "Down")) return InputSource{InputDevice::Wheel, -1, false};
    return std::nullopt;
  }
  return std::nullopt;
}

std::string InputSourceName(const InputSource& source) {
  switch (source.device) {
    case InputDevice::Key:
      return std::string("key:") + SDL_GetScancodeName(static_cast<SDL_Scancode>(source.code));
    case InputDevice::MouseButton:
      for (const MouseName& m : kMouseNames)
        if (m.button == source.code) return std::string("mouse:") + m.name;
      // A placeholder for display only: ParseInputSource finds no button of that name.
      return "mouse:?";
    case InputDevice::Wheel:
      return source.code > 0 ? "wheel:Up" : "wheel:Down";
    case InputDevice::PadButton: {
      const char* n = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(source.code));
      return std::string("pad:") + (n ? n : "?");
    }
    case InputDevice::PadAxis: {
      const char* n = SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(source.code));
      return std::string(source.negative ? "-pad:" : "pad:") + (n ? n : "?");
    }
  }
  return "?";
}

} // namespace sp
