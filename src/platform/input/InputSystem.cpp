/*
 * Turns SDL events into per-frame action and axis state and into pointer events for a UI.
 * HandleEvent first asks Take whether the input may pass, then changes the key, mouse or
 * controller state and calls Refresh, which compares each action with its previous state and notes
 * the edges. BeginFrame later publishes those edges, samples the axes and works out the look.
 * Pointer events take a separate path through Pointer, straight to the sink or into a queue.
 * Replay rebuilds SDL events from records and sends them through the same functions, so live and
 * replayed input share one set of rules.
 */
#include "input/InputSystem.hpp"

#include <algorithm>
#include <cmath>

#include "core/DebugLog.hpp"
#include "core/Engine.hpp"

namespace sp {

namespace {
// SDL axis values are signed 16-bit, so the negative end reaches -32768, and -32768 / 32767 lies
// just below -1. HandleEvent clamps the quotient for that reason.
constexpr float kAxisFullScale = 32767.0f;

// Tells the two-axis sticks from the triggers. PadAxis relies on this to choose between a dead
// zone over both axes and one over a single axis.
bool IsStickAxis(int axis) {
  return axis == SDL_CONTROLLER_AXIS_LEFTX || axis == SDL_CONTROLLER_AXIS_LEFTY || axis == SDL_CONTROLLER_AXIS_RIGHTX ||
         axis == SDL_CONTROLLER_AXIS_RIGHTY;
}

// The other axis of the same stick (x pairs with y).
int PairedAxis(int axis) {
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      return SDL_CONTROLLER_AXIS_LEFTY;
    case SDL_CONTROLLER_AXIS_LEFTY:
      return SDL_CONTROLLER_AXIS_LEFTX;
    case SDL_CONTROLLER_AXIS_RIGHTX:
      return SDL_CONTROLLER_AXIS_RIGHTY;
    // Reached for the right stick's y. PadAxis asks IsStickAxis first, so a trigger is not paired
    // with a stick axis here.
    default:
      return SDL_CONTROLLER_AXIS_RIGHTX;
  }
}

// Events SDL makes up from the other kind of pointer; we read both kinds first-hand.
bool FromTouch(Uint32 mouseWhich) { return mouseWhich == SDL_TOUCH_MOUSEID; }
} // namespace

InputSystem::InputSystem() : bindings_(InputBindings::Defaults()) {}

InputSystem::InputSystem(const std::filesystem::path& dataDir)
    : bindings_(InputBindings::LoadOrCreate(dataDir / InputBindings::kFileName)) {}

InputSystem::~InputSystem() { CloseGamepads(); }

// The gate for input from outside, called before any state changes. During a replay it refuses
// whatever does not come through Replay. Input that passes goes to the recorder, replayed input
// included, except kind 0, which is let through unrecorded.
bool InputSystem::Take(const InputRecord& record) {
  if (replaying_ && !fromReplay_) return false;
  if (recorder_ && static_cast<int>(record.kind) != 0) recorder_(record);
  return true;
}

// Packs an event into the record's general fields, whose meaning depends on the kind. Replay
// unpacks the same layout, so a field moved here must move there too.
InputRecord InputSystem::RecordOf(const SDL_Event& e) {
  InputRecord r;
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      r.kind = InputRecordKind::Key;
      r.a = e.key.keysym.scancode;
      r.b = e.type == SDL_KEYDOWN;
      // The repeat flag is kept so that a replayed auto-repeat is dropped by HandleEvent just as
      // the live one was.
      r.c = e.key.repeat;
      return r;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      r.kind = InputRecordKind::MouseButton;
      r.a = e.button.button;
      r.b = e.type == SDL_MOUSEBUTTONDOWN;
      // The unsigned mouse id survives the signed field: SDL_TOUCH_MOUSEID is stored as -1 and
      // Replay's cast back to Uint32 restores it, so FromTouch still recognises it.
      r.c = static_cast<std::int32_t>(e.button.which);
      r.x = static_cast<float>(e.button.x);
      r.y = static_cast<float>(e.button.y);
      return r;
    case SDL_MOUSEMOTION:
      r.kind = InputRecordKind::MouseMotion;
      r.a = e.motion.xrel;
      r.b = e.motion.yrel;
      r.c = static_cast<std::int32_t>(e.motion.which);
      r.x = static_cast<float>(e.motion.x);
      r.y = static_cast<float>(e.motion.y);
      return r;
    case SDL_MOUSEWHEEL:
      r.kind = InputRecordKind::MouseWheel;
      r.a = e.wheel.y;
      r.b = static_cast<std::int32_t>(e.wheel.direction);
      r.c = static_cast<std::int32_t>(e.wheel.which);
      return r;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      r.kind = InputRecordKind::Finger;
      // Phase code shared with Replay: 0 is down, 1 is motion, 2 is up.
      r.a = e.type == SDL_FINGERDOWN ? 0 : e.type == SDL_FINGERMOTION ? 1 : 2;
      r.id = e.tfinger.fingerId;
      r.id2 = e.tfinger.touchId;
      r.x = e.tfinger.x;
      r.y = e.tfinger.y;
      return r;
    case SDL_CONTROLLERDEVICEREMOVED:
      r.kind = InputRecordKind::PadRemoved;
      r.c = e.cdevice.which;
      return r;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      r.kind = InputRecordKind::PadButton;
      r.a = e.cbutton.button;
      r.b = e.type == SDL_CONTROLLERBUTTONDOWN;
      r.c = e.cbutton.which;
      return r;
    case SDL_CONTROLLERAXISMOTION:
      r.kind = InputRecordKind::PadAxis;
      r.a = e.caxis.axis;
      r.b = e.caxis.value;
      r.c = e.caxis.which;
      return r;
    default:
      // Devices coming are not recorded: a replay has none to open, and a controller's
      // presses make its state on their own.
      r.kind = static_cast<InputRecordKind>(0);
      return r;
  }
}

// Marks the calls made below as the demo's own so that Take accepts them while replaying. The
// cases leave with break, not return, because the flag must be cleared at the end; left set, it
// would let the window's input through during a replay.
void InputSystem::Replay(const InputRecord& r) {
  fromReplay_ = true;
  // Zeroed first, so event fields that the record does not carry have a fixed value.
  SDL_Event e{};
  switch (r.kind) {
    case InputRecordKind::Key:
      e.type = r.b ? SDL_KEYDOWN : SDL_KEYUP;
      e.key.keysym.scancode = static_cast<SDL_Scancode>(r.a);
      e.key.repeat = static_cast<Uint8>(r.c);
      HandleEvent(e);
      break;
    case InputRecordKind::MouseButton:
      e.type = r.b ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
      e.button.button = static_cast<Uint8>(r.a);
      e.button.which = static_cast<Uint32>(r.c);
      e.button.x = static_cast<Sint32>(r.x);
      e.button.y = static_cast<Sint32>(r.y);
      HandleEvent(e);
      break;
    case InputRecordKind::MouseMotion:
      e.type = SDL_MOUSEMOTION;
      e.motion.xrel = r.a;
      e.motion.yrel = r.b;
      e.motion.which = static_cast<Uint32>(r.c);
      e.motion.x = static_cast<Sint32>(r.x);
      e.motion.y = static_cast<Sint32>(r.y);
      HandleEvent(e);
      break;
    case InputRecordKind::MouseWheel:
      e.type = SDL_MOUSEWHEEL;
      e.wheel.y = r.a;
      e.wheel.direction = static_cast<Uint32>(r.b);
      e.wheel.which = static_cast<Uint32>(r.c);
      HandleEvent(e);
      break;
    case InputRecordKind::Finger:
      e.type = r.a == 0 ? SDL_FINGERDOWN : r.a == 1 ? SDL_FINGERMOTION : SDL_FINGERUP;
      e.tfinger.fingerId = r.id;
      e.tfinger.touchId = r.id2;
      e.tfinger.x = r.x;
      e.tfinger.y = r.y;
      HandleEvent(e);
      break;
    case InputRecordKind::PadAdded:
      break;
    case InputRecordKind::PadRemoved:
      e.type = SDL_CONTROLLERDEVICEREMOVED;
      e.cdevice.which = r.c;
      HandleEvent(e);
      break;
    case InputRecordKind::PadButton:
      e.type = r.b ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
      e.cbutton.button = static_cast<Uint8>(r.a);
      e.cbutton.which = r.c;
      HandleEvent(e);
      break;
    case InputRecordKind::PadAxis:
      e.type = SDL_CONTROLLERAXISMOTION;
      e.caxis.axis = static_cast<Uint8>(r.a);
      e.caxis.value = static_cast<Sint16>(r.b);
      e.caxis.which = r.c;
      HandleEvent(e);
      break;
    case InputRecordKind::VirtualAxis:
      // The index comes from the record, so it is checked before it selects a name. SetVirtualAxis
      // turns that name back into an index.
      if (r.a >= 0 && static_cast<std::size_t>(r.a) < InputBindings::kAxes.size())
        SetVirtualAxis(InputBindings::kAxes[static_cast<std::size_t>(r.a)], r.x);
      break;
    case InputRecordKind::WindowSize:
      // The record has three plain integer fields for four sizes, so the drawable height travels
      // in id.
      SetWindowSize(r.a, r.b, r.c, static_cast<int>(r.id));
      break;
    case InputRecordKind::ReleaseAll:
      ReleaseAll();
      break;
    case InputRecordKind::MouseCapture:
      SetMouseCaptured(r.a != 0);
      break;
  }
  fromReplay_ = false;
}

void InputSystem::HandleEvent(const SDL_Event& e) {
  // Runs for events of kind 0 as well, so a controller plugged in during a replay is not opened.
  if (!Take(RecordOf(e))) return;
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Auto-repeat would otherwise add the same key to pendingSources_ again and again while it
      // is held.
      if (e.key.repeat) return;
      const int code = e.key.keysym.scancode;
      // keys_ is indexed without a bounds check below, so codes outside the bitset must stop here.
      if (code <= SDL_SCANCODE_UNKNOWN || code >= SDL_NUM_SCANCODES) return;
      keys_[static_cast<std::size_t>(code)] = e.type == SDL_KEYDOWN;
      if (e.type == SDL_KEYDOWN) pendingSources_.push_back({InputDevice::Key, code, false});
      Refresh();
      return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (FromTouch(e.button.which)) return;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      // Done before the ownership test, so PressedSources reports the button even while the mouse
      // is a free pointer and drives no action.
      if (down && e.button.button >= 1 && e.button.button <= 5)
        pendingSources_.push_back({InputDevice::MouseButton, e.button.button, false});
      // A free mouse returns before mouseButtons_ is touched, which keeps a click in the UI from
      // firing an action. The pointer event carries no button number.
      if (!mouseCaptured_) {
        const glm::vec2 p = ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        Pointer(down ? PointerPhase::Down : PointerPhase::Up, p.x, p.y, kMousePointerId);
        return;
      }
      // Button 1 uses bit 0 and button 32 uses bit 31; the check keeps the shift inside the 32-bit
      // mask.
      if (e.button.button < 1 || e.button.button > 32) return;
      const std::uint32_t bit = 1u << (e.button.button - 1);
      mouseButtons_ = down ? (mouseButtons_ | bit) : (mouseButtons_ & ~bit);
      Refresh();
      return;
    }
    case SDL_MOUSEMOTION: {
      if (FromTouch(e.motion.which)) return;
      if (mouseCaptured_) {
        // Motions add up until BeginFrame: xrel 3 followed by xrel 4 gives 7 for the frame.
        pendingMouse_ += glm::vec2(static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel));
      } else {
        const glm::vec2 p = ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        Pointer(PointerPhase::Move, p.x, p.y, kMousePointerId);
      }
      return;
    }
    case SDL_MOUSEWHEEL: {
      if (FromTouch(e.wheel.which) || !mouseCaptured_) return;
      int y = e.wheel.y;
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
      // A purely horizontal scroll has y 0 and is not a notch. Larger steps count once, so y = 3
      // gives the same wheel_ value as y = 1.
      if (y == 0) return;
      // A wheel notch is a press and release at once: it shows as pressed for one frame.
      wheel_ = y > 0 ? 1 : -1;
      // The first Refresh sees the wheel source on and notes the press; the second, with wheel_
      // back at 0, notes the release. Setting and clearing wheel_ with a single Refresh would lose
      // the edge. An action already held by another source gets neither.
      Refresh();
      wheel_ = 0;
      Refresh();
      return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Skips touches SDL makes from the mouse, which already arrive as mouse events.
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
      if (e.type == SDL_FINGERDOWN) touchUsed_ = true;
      const PointerPhase phase = e.type == SDL_FINGERDOWN ? PointerPhase::Down
                                 : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                          : PointerPhase::Move;
      // SDL gives window finger positions as fractions of the size, so they scale by the drawable
      // size and not by pixelScale_: x 0.5 on a 1280 pixel width is 640.
      Pointer(phase, e.tfinger.x * drawableSize_.x, e.tfinger.y * drawableSize_.y, e.tfinger.fingerId);
      return;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // For an added device, which is a device index; for a removed one it is the instance id, the
      // key of pads_. The two must not be swapped.
      OpenGamepad(e.cdevice.which);
      return;
    case SDL_CONTROLLERDEVICEREMOVED:
      RemoveGamepad(e.cdevice.which);
      return;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      if (e.cbutton.button >= SDL_CONTROLLER_BUTTON_MAX) return;
      // The lookup creates the entry when it is absent, so a replay can drive a controller that
      // has no open handle.
      Pad& pad = pads_[e.cbutton.which];
      const std::uint32_t bit = 1u << e.cbutton.button;
      pad.buttons = e.type == SDL_CONTROLLERBUTTONDOWN ? (pad.buttons | bit) : (pad.buttons & ~bit);
      if (e.type == SDL_CONTROLLERBUTTONDOWN)
        pendingSources_.push_back({InputDevice::PadButton, e.cbutton.button, false});
      Refresh();
      return;
    }
    case SDL_CONTROLLERAXISMOTION: {
      if (e.caxis.axis >= SDL_CONTROLLER_AXIS_MAX) return;
      Pad& pad = pads_[e.caxis.which];
      pad.raw[e.caxis.axis] = std::clamp(static_cast<float>(e.caxis.value) / kAxisFullScale, -1.0f, 1.0f);
      // Order matters: the raw value feeds the digital halves, and Refresh reads those halves.
      // Both axes of a stick must be redone because moving one changes the other's value past the
      // dead zone.
      UpdateHalves(pad);
      Refresh();
      return;
    }
    default:
      return;
  }
}

void InputSystem::SetWindowSize(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
  InputRecord r{InputRecordKind::WindowSize, windowWidth, windowHeight, drawableWidth, drawableHeight};
  if (!Take(r)) return;
  // A drawable size of zero or less keeps the previous sizes, so pointer positions do not collapse
  // to 0.
  if (drawableWidth <= 0 || drawableHeight <= 0) return;
  windowSize_ = {windowWidth, windowHeight};
  drawableSize_ = {static_cast<float>(drawableWidth), static_cast<float>(drawableHeight)};
  // Example: a window 800 points wide with a 1600 pixel drawable gives 2, so a mouse at x = 100
  // lands on pixel 200. A window size of zero or less falls back to 1 instead of dividing by it.
  pixelScale_ = {windowWidth > 0 ? drawableSize_.x / static_cast<float>(windowWidth) : 1.0f,
                 windowHeight > 0 ? drawableSize_.y / static_cast<float>(windowHeight) : 1.0f};
}

// Clears the device state first and then lets Refresh turn the change into released edges. Presses
// already pending stay, so a tap just before the release still shows. The virtual axes are not
// touched. One record covers it all, since a replay makes the pointer ups again itself.
void InputSystem::ReleaseAll() {
  if (!Take({InputRecordKind::ReleaseAll})) return;
  keys_.reset();
  mouseButtons_ = 0;
  for (auto& [id, pad] : pads_) {
    pad.buttons = 0;
    pad.raw.fill(0.0f);
    for (auto& h : pad.halves) h = {false, false};
  }
  pendingMouse_ = glm::vec2(0.0f);
  Refresh();
  // The UI would otherwise wait for the up of a press it will never hear.
  const auto held = pointersDown_;
  // Pointer erases the id from pointersDown_, so the loop has to walk the copy.
  for (const auto& [id, p] : held) Pointer(PointerPhase::Up, p.x, p.y, id);
}

// Handles are closed only while SDL's controller support is running, as SDL's shutdown of it ends
// their life. Clearing the map makes a second call harmless, which matters because the destructor
// calls this again. Refresh then releases actions that only a controller held.
void InputSystem::CloseGamepads() {
  const bool sdlUp = SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0;
  for (auto& [id, pad] : pads_)
    if (pad.controller && sdlUp) SDL_GameControllerClose(pad.controller);
  pads_.clear();
  Refresh();
}

void InputSystem::SetMouseCaptured(bool captured) {
  // Tested before Take, so setting the same state twice adds no record.
  if (captured == mouseCaptured_) return;
  if (!Take({InputRecordKind::MouseCapture, captured ? 1 : 0})) return;
  mouseCaptured_ = captured;
  // Without SDL video the cursor calls are skipped but ownership still changes, so a replay routes
  // events the same way with no window.
  if (SDL_WasInit(SDL_INIT_VIDEO)) {
    SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE);
    // Hidden while it looks around; back as a pointer in menus and on pause.
    SDL_ShowCursor(captured ? SDL_DISABLE : SDL_ENABLE);
  }
  // Buttons held across the switch belong to the old owner: let them go there.
  mouseButtons_ = 0;
  // Motion gathered before the switch must not turn the view afterwards.
  pendingMouse_ = glm::vec2(0.0f);
  Refresh();
  // From here on the real button-up goes to mouseButtons_, so a pointer still down gets its Up
  // now, at its last known position.
  if (captured) {
    if (auto it = pointersDown_.find(kMousePointerId); it != pointersDown_.end()) {
      const glm::vec2 p = it->second;
      Pointer(PointerPhase::Up, p.x, p.y, kMousePointerId);
    }
  }
}

// Returns a pointer into the fixed actions_ array, or null for an unknown name, which the callers
// turn into false.
const InputSystem::ActionState* InputSystem::Find(std::string_view action) const {
  const int i = InputBindings::ActionIndex(action);
  return i < 0 ? nullptr : &actions_[static_cast<std::size_t>(i)];
}

bool InputSystem::IsDown(std::string_view action) const {
  // Reads the published down flag, not live, so the answer does not change when events arrive in
  // mid-frame.
  const ActionState* a = Find(action);
  return a && a->down;
}

bool InputSystem::WasPressed(std::string_view action) const {
  const ActionState* a = Find(action);
  return a && a->pressed;
}

// Clears only what is published. IsDown and WasReleased keep their answers, and presses that
// arrived after the last BeginFrame still show in the next frame.
void InputSystem::ConsumePresses() {
  pressedSources_.clear();
  for (ActionState& a : actions_) a.pressed = false;
}

bool InputSystem::WasReleased(std::string_view action) const {
  const ActionState* a = Find(action);
  return a && a->released;
}

float InputSystem::Axis(std::string_view axis) const {
  const int i = InputBindings::AxisIndex(axis);
  return i < 0 ? 0.0f : axes_[static_cast<std::size_t>(i)];
}

void InputSystem::SetVirtualAxis(std::string_view axis, float value) {
  const int i = InputBindings::AxisIndex(axis);
  // An unknown name leaves before a record is made. The value is recorded as given, and a replay
  // cleans it up again in the same way.
  if (i < 0) return;
  InputRecord r{InputRecordKind::VirtualAxis, i};
  r.x = value;
  if (!Take(r)) return;
  virtualAxes_[static_cast<std::size_t>(i)] = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
}

void InputSystem::SetMouseSensitivity(float degreesPerPixel) {
  // Infinity and NaN leave the old setting in place; a negative value becomes 0, which stops mouse
  // looking but not stick looking.
  if (std::isfinite(degreesPerPixel)) bindings_.settings.mouseSensitivity = std::max(0.0f, degreesPerPixel);
}

void InputSystem::SetInvertY(bool invert) { bindings_.settings.invertY = invert; }

void InputSystem::SetBindings(InputBindings bindings) {
  bindings_ = std::move(bindings);
  // The dead zone and trigger threshold are part of the bindings, so the halves are redone before
  // Refresh reads them. An action that gains a held source gets a press edge, and one that loses
  // its last gets a release edge.
  for (auto& [id, pad] : pads_) UpdateHalves(pad);
  Refresh();
}

void InputSystem::SetPointerSink(std::function<void(const PointerEvent&)> sink) {
  sink_ = std::move(sink);
  if (!sink_) return;
  std::deque<PointerEvent> waiting;
  // Emptied before delivery, so a sink that calls back into the queue cannot disturb the list
  // being walked.
  waiting.swap(queue_);
  for (const PointerEvent& e : waiting) sink_(e);
}

std::deque<PointerEvent> InputSystem::TakePointerEvents() {
  std::deque<PointerEvent> out;
  out.swap(queue_);
  return out;
}

// Publishes the edges and starts collecting anew. A key tapped between two frames has live false
// with both pending flags set, and so reads as not down, pressed and released. A second call in
// the same frame would wipe those edges.
void InputSystem::BeginFrame(double dt) {
  // Swapping reuses the old list's storage; the clear that follows drops the previous frame's
  // sources from it.
  pressedSources_.swap(pendingSources_);
  pendingSources_.clear();
  for (ActionState& a : actions_) {
    a.down = a.live;
    a.pressed = a.pendingPressed;
    a.released = a.pendingReleased;
    a.pendingPressed = a.pendingReleased = false;
  }
  const InputSettings& s = bindings_.settings;
  // Axes sample the devices as they are now and have no pending edges, so a key tapped and let go
  // between frames does not move an axis.
  for (std::size_t i = 0; i < axes_.size(); ++i) {
    const AxisBinding& b = bindings_.axes[i];
    float v = 0.0f;
    // Opposite keys held together cancel.
    if (std::any_of(b.positive.begin(), b.positive.end(), [this](const InputSource& x) { return SourceDown(x); }))
      v += 1.0f;
    if (std::any_of(b.negative.begin(), b.negative.end(), [this](const InputSource& x) { return SourceDown(x); }))
      v -= 1.0f;
    for (const InputSource& x : b.analog) v += AnalogValue(x);
    v += virtualAxes_[i];
    // Clamped after the sum: a key's 1 plus a stick's 0.5 gives 1, while a key against the stick
    // gives -0.5.
    axes_[i] = std::clamp(v, -1.0f, 1.0f);
  }
  // These indices depend on the order of InputBindings::kAxes and must change with it.
  constexpr auto kLookX = static_cast<std::size_t>(2), kLookY = static_cast<std::size_t>(3);
  // Flips the published axis, so Axis returns the inverted value too. Mouse motion is not part of
  // the axis and is flipped separately below.
  if (s.invertY) axes_[kLookY] = -axes_[kLookY];
  // Mouse y grows downwards; looking up is positive.
  const float mouseY = (s.invertY ? pendingMouse_.y : -pendingMouse_.y) * s.mouseSensitivity;
  // A stick gives a speed and needs the frame time; mouse motion is already a distance. With a
  // rate of 180, dt 0.02 and an axis at 0.5, the stick adds 1.8 degrees. A negative dt counts as
  // 0.
  const float stick = s.stickLookRate * static_cast<float>(std::max(0.0, dt));
  look_ = {pendingMouse_.x * s.mouseSensitivity + axes_[kLookX] * stick, mouseY + axes_[kLookY] * stick};
  pendingMouse_ = glm::vec2(0.0f);
}

void InputSystem::Input() {
  const Engine* engine = Engine::CurrentOrNull();
  // With no engine the time is 0, so the stick adds no look while mouse motion still does.
  BeginFrame(engine ? engine->time().unscaledDeltaTime() : 0.0);
}

// Must follow any change to device state or bindings, or the change makes no edge. Only a change
// of live sets a pending flag, so with two keys on one action, letting go of one while the other
// is held does nothing. The flags stay set until BeginFrame, which is how a short tap survives.
void InputSystem::Refresh() {
  for (std::size_t i = 0; i < actions_.size(); ++i) {
    const auto& sources = bindings_.actions[i];
    const bool live =
        std::any_of(sources.begin(), sources.end(), [this](const InputSource& s) { return SourceDown(s); });
    ActionState& a = actions_[i];
    if (live == a.live) continue;
    (live ? a.pendingPressed : a.pendingReleased) = true;
    a.live = live;
  }
}

bool InputSystem::SourceDown(const InputSource& s) const {
  switch (s.device) {
    case InputDevice::Key:
      return s.code > 0 && s.code < SDL_NUM_SCANCODES && keys_[static_cast<std::size_t>(s.code)];
    case InputDevice::MouseButton:
      return s.code >= 1 && s.code <= 32 && (mouseButtons_ & (1u << (s.code - 1))) != 0;
    case InputDevice::Wheel:
      // The code holds the direction, 1 or -1, and matches only during the first of HandleEvent's
      // two wheel refreshes.
      return wheel_ != 0 && wheel_ == s.code;
    case InputDevice::PadButton:
      if (s.code < 0 || s.code >= SDL_CONTROLLER_BUTTON_MAX) return false;
      return std::any_of(pads_.begin(), pads_.end(),
                         [&](const auto& p) { return (p.second.buttons & (1u << s.code)) != 0; });
    case InputDevice::PadAxis:
      if (s.code < 0 || s.code >= SDL_CONTROLLER_AXIS_MAX) return false;
      return std::any_of(pads_.begin(), pads_.end(), [&](const auto& p) {
        // Index 0 is the positive half and 1 the negative, as UpdateHalves fills them.
        return p.second.halves[static_cast<std::size_t>(s.code)][s.negative ? 1 : 0];
      });
  }
  return false;
}

float InputSystem::AnalogValue(const InputSource& s) const {
  if (s.device != InputDevice::PadAxis || s.code < 0 || s.code >= SDL_CONTROLLER_AXIS_MAX) return 0.0f;
  // With several controllers the one pushed furthest wins.
  float best = 0.0f;
  for (const auto& [id, pad] : pads_) {
    const float v = PadAxis(pad, s.code);
    // Compares sizes but keeps the sign, so -0.9 on one controller beats 0.5 on another. On a tie
    // the first in the map stays.
    if (std::abs(v) > std::abs(best)) best = v;
  }
  return s.negative ? -best : best;
}

float InputSystem::PadAxis(const Pad& pad, int axis) const {
  const float dz = bindings_.settings.stickDeadZone;
  const float v = pad.raw[static_cast<std::size_t>(axis)];
  if (!IsStickAxis(axis)) {
    // With a dead zone of 0.2, a trigger at 0.6 gives (0.6 - 0.2) / 0.8 = 0.5, and output starts
    // from 0 without a jump.
    if (v <= dz) return 0.0f;
    return (std::min(v, 1.0f) - dz) / (1.0f - dz);
  }
  // A radial dead zone: the stick's tilt as a whole decides, so a diagonal is not clipped
  // to an axis, and the range past the dead zone is stretched back to 0..1.
  const float other = pad.raw[static_cast<std::size_t>(PairedAxis(axis))];
  const float mag = std::hypot(v, other);
  // Also keeps a centred stick from dividing by a zero length below when the dead zone is 0.
  if (mag <= dz) return 0.0f;
  // With a dead zone of 0.2, x 0.3 and y 0.4 have length 0.5, which scales to 0.375; x then
  // becomes 0.3 / 0.5 * 0.375 = 0.225. Lengths above 1, as in a corner, count as 1.
  const float scaled = (std::min(mag, 1.0f) - dz) / (1.0f - dz);
  return v / mag * scaled;
}

// Turns the axes into on/off halves, measured after the dead zone. With a threshold of 0.5 a half
// goes on at 0.5 and stays on until the value falls below 0.35, so the result depends on its
// previous state.
void InputSystem::UpdateHalves(Pad& pad) {
  const float press = bindings_.settings.triggerThreshold;
  const float release = press * kReleaseHysteresis;
  for (int axis = 0; axis < SDL_CONTROLLER_AXIS_MAX; ++axis) {
    const float v = PadAxis(pad, axis);
    auto& h = pad.halves[static_cast<std::size_t>(axis)];
    h[0] = h[0] ? v >= release : v >= press;
    h[1] = h[1] ? -v >= release : -v >= press;
  }
}

void InputSystem::Pointer(PointerPhase phase, float x, float y, std::int64_t id) {
  // A Move updates only an id that is already down, so a hovering mouse never counts as held. The
  // bookkeeping comes before the sink, which therefore sees the map up to date.
  if (phase == PointerPhase::Up) pointersDown_.erase(id);
  else if (phase == PointerPhase::Down || pointersDown_.contains(id)) pointersDown_[id] = {x, y};
  const PointerEvent event{phase, x, y, id};
  if (sink_) {
    sink_(event);
    return;
  }
  if (queue_.size() >= kMaxQueuedPointerEvents) queue_.pop_front();
  queue_.push_back(event);
}

void InputSystem::OpenGamepad(int deviceIndex) {
  if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER) || !SDL_IsGameController(deviceIndex)) return;
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) {
    LogWarning("cannot open controller {}: {}", deviceIndex, SDL_GetError());
    return;
  }
  // The instance id stays with the device while it is connected, unlike the device index, and
  // controller events carry it.
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  Pad& pad = pads_[id];
  // SDL announces controllers present at start-up too; one open handle per controller.
  if (pad.controller) {
    // SDL counts opens of the same controller, so this gives back the extra one and leaves the
    // stored handle valid.
    SDL_GameControllerClose(controller);
    return;
  }
  pad.controller = controller;
  const char* name = SDL_GameControllerName(controller);
  Log("controller connected: {}", name ? name : "unnamed");
}

void InputSystem::RemoveGamepad(SDL_JoystickID id) {
  const auto it = pads_.find(id);
  if (it == pads_.end()) return;
  if (it->second.controller && SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_GameControllerClose(it->second.controller);
  pads_.erase(it);
  // The pad has to be erased first: only then does Refresh see its buttons gone and release the
  // actions they held.
  Refresh();
  Log("controller disconnected");
}

glm::vec2 InputSystem::ToPixels(float x, float y) const { return {x * pixelScale_.x, y * pixelScale_.y}; }

bool InputSystem::HasTouchScreen() { return SDL_GetNumTouchDevices() > 0; }

} // namespace sp
