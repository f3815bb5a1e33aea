#include "app/BotInput.hpp"

#include <SDL.h>

#include <algorithm>

#include "core/DebugLog.hpp"
#include "input/InputBindings.hpp"
#include "input/InputSystem.hpp"

namespace app {

namespace {
constexpr float kPadFullScale = 32767.0f;
// Axes of the two sticks as the bot pushes them; the look and move axes' virtual inputs are
// what an on-screen stick drives, with no dead zone in the way of fine aiming.
constexpr const char* kMoveX = "MoveX";
constexpr const char* kMoveY = "MoveY";
constexpr const char* kLookX = "LookX";
constexpr const char* kLookY = "LookY";
} // namespace

InputSystemBotInput::~InputSystemBotInput() {
  for (std::string_view a : sp::InputBindings::kActions) Send(a, false);
  Move(0.0f, 0.0f);
  Look(0.0f, 0.0f);
}

void InputSystemBotInput::Press(std::string_view action) { Send(action, true); }
void InputSystemBotInput::Release(std::string_view action) { Send(action, false); }

void InputSystemBotInput::Move(float x, float y) {
  input_.SetVirtualAxis(kMoveX, std::clamp(x, -1.0f, 1.0f));
  input_.SetVirtualAxis(kMoveY, std::clamp(y, -1.0f, 1.0f));
}

void InputSystemBotInput::Look(float x, float y) {
  input_.SetVirtualAxis(kLookX, std::clamp(x, -1.0f, 1.0f));
  input_.SetVirtualAxis(kLookY, std::clamp(y, -1.0f, 1.0f));
}

void InputSystemBotInput::Tap(float x, float y) {
  SDL_Event e{};
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = kBotFingerId;
  e.tfinger.x = x;
  e.tfinger.y = y;
  e.type = SDL_FINGERDOWN;
  input_.HandleEvent(e);
  e.type = SDL_FINGERUP;
  input_.HandleEvent(e);
}

// The action goes down through the first controller source bound to it, as a person's
// controller would press it; an action bound to no controller input uses its first key.
void InputSystemBotInput::Send(std::string_view action, bool down) {
  const int index = sp::InputBindings::ActionIndex(action);
  if (index < 0) return;
  const auto& sources = input_.bindings().actions[static_cast<std::size_t>(index)];
  const sp::InputSource* pick = nullptr;
  for (const sp::InputSource& s : sources)
    if (s.device == sp::InputDevice::PadButton || s.device == sp::InputDevice::PadAxis) {
      pick = &s;
      break;
    }
  if (!pick)
    for (const sp::InputSource& s : sources)
      if (s.device == sp::InputDevice::Key) {
        pick = &s;
        break;
      }
  if (!pick) {
    sp::Log("autoplay: the action {} has no controller or key binding", action);
    return;
  }
  SDL_Event e{};
  switch (pick->device) {
    case sp::InputDevice::PadButton:
      e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
      e.cbutton.which = kBotPadId;
      e.cbutton.button = static_cast<Uint8>(pick->code);
      break;
    case sp::InputDevice::PadAxis:
      e.type = SDL_CONTROLLERAXISMOTION;
      e.caxis.which = kBotPadId;
      e.caxis.axis = static_cast<Uint8>(pick->code);
      e.caxis.value = static_cast<Sint16>(down ? (pick->negative ? -kPadFullScale : kPadFullScale) : 0.0f);
      break;
    default:
      e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
      e.key.keysym.scancode = static_cast<SDL_Scancode>(pick->code);
      break;
  }
  input_.HandleEvent(e);
}

} // namespace app
