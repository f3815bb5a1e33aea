/*
 * Builds single SDL_Event values that a test hands straight to the input code. Each builder zeroes
 * the event, sets its type and then fills the union member that belongs to that type, so fields it
 * leaves alone, such as timestamps, read as zero. The builders share no state, so a test has to
 * send presses, motions and releases itself, in the order it wants them seen.
 */
#pragma once
// Hand-filled SDL events for input tests: no display or device is needed to build them.

#include <SDL.h>

#include <cstdint>

namespace sptest {

inline SDL_Event Key(SDL_Scancode code, bool down, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = code;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

// The default device 0 is an ordinary mouse. Pass SDL_TOUCH_MOUSEID to imitate the copy SDL makes
// of a touch.
inline SDL_Event MouseButton(int button, bool down, int x = 0, int y = 0, Uint32 which = 0) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = static_cast<Uint8>(button);
  e.button.x = x;
  e.button.y = y;
  e.button.which = which;
  return e;
}

inline SDL_Event MouseMotion(int x, int y, int xrel, int yrel, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.xrel = xrel;
  e.motion.yrel = yrel;
  e.motion.which = which;
  return e;
}

inline SDL_Event Wheel(int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = y;
  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  return e;
}

// Positions are fractions from 0 to 1, not pixels. The default touch device 1 differs from
// SDL_MOUSE_TOUCHID, so the event counts as a real finger.
inline SDL_Event Finger(Uint32 type, std::int64_t finger, float x, float y, SDL_TouchID touch = 1) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

inline SDL_Event PadButton(SDL_JoystickID pad, SDL_GameControllerButton button, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.which = pad;
  e.cbutton.button = static_cast<Uint8>(button);
  return e;
}

// `value` in -1..1 of full deflection.
inline SDL_Event PadAxis(SDL_JoystickID pad, SDL_GameControllerAxis axis, float value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.which = pad;
  e.caxis.axis = static_cast<Uint8>(axis);
  // The cast truncates: 0.5 gives 16383 and -1 gives -32767. Values beyond -1..1 would not fit the
  // 16-bit field.
  e.caxis.value = static_cast<Sint16>(value * 32767.0f);
  return e;
}

// For a removal SDL puts the joystick instance id in this field, the same id the button and axis
// events carry.
inline SDL_Event PadRemoved(SDL_JoystickID pad) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERDEVICEREMOVED;
  e.cdevice.which = pad;
  return e;
}

} // namespace sptest
