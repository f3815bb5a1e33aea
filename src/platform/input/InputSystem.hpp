#pragma once
// Keyboard, mouse, touch and game controllers turned into the game's actions and axes.
//
// Frame order: the window feeds every SDL event to HandleEvent before it steps the frame.
// Events change the live device state at once; the Input() hook (step 4 of the frame, before
// Update) publishes it: IsDown, Axis and LookDelta then hold for the whole frame, and
// WasPressed / WasReleased are true for exactly that one frame. A press and release that both
// arrive between two frames still show as pressed and released in the next frame (a tap is
// never lost). FixedUpdate runs before Input(), so it sees the previous frame's state.
//
// The mouse has two owners: while captured (relative mode) its motion looks around and its
// buttons and wheel drive actions; while free it is a UI pointer and its buttons only make
// pointer events. Keys, controllers and the wheel never make pointer events; fingers always do.

#include <SDL.h>

#include <array>
#include <bitset>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <glm/vec2.hpp>
#include <map>
#include <string_view>
#include <vector>

#include "core/EngineSystem.hpp"
#include "input/InputBindings.hpp"
#include "input/InputRecord.hpp"
#include "input/PointerEvent.hpp"

namespace sp {

class InputSystem : public EngineSystem {
public:
  // Pointer events waiting for a sink beyond this many drop the oldest.
  static constexpr std::size_t kMaxQueuedPointerEvents = 256;
  // A digital source read from an axis lets go below this share of the press threshold,
  // so a trigger resting near the threshold does not chatter.
  static constexpr float kReleaseHysteresis = 0.7f;

  // Default bindings, no file.
  InputSystem();
  // Bindings from `dataDir`/input.json, written with the defaults when absent.
  explicit InputSystem(const std::filesystem::path& dataDir);
  ~InputSystem() override;
  InputSystem(const InputSystem&) = delete;
  InputSystem& operator=(const InputSystem&) = delete;

  // --- Fed by the window ---
  // Apply one SDL event to the live state (and pass pointer events on).
  void HandleEvent(const SDL_Event& event);
  // The window's size in screen points and its drawable size in pixels (high-DPI screens
  // differ); mouse and finger positions are turned into drawable pixels with them.
  void SetWindowSize(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
  // The window's size in screen points as last set (0 x 0 with no window).
  [[nodiscard]] glm::ivec2 WindowSize() const { return windowSize_; }
  // Let go of everything held (the window lost focus, so releases would go elsewhere).
  void ReleaseAll();
  // Close the opened controllers; the window calls this before it shuts SDL's controller
  // support down.
  void CloseGamepads();

  // --- Mouse ownership ---
  // Capture the mouse for looking (relative mode) or free it for the UI.
  void SetMouseCaptured(bool captured);
  [[nodiscard]] bool MouseCaptured() const { return mouseCaptured_; }

  // --- The frame's state (published in Input()) ---
  // The action is held this frame. Unknown names read false.
  [[nodiscard]] bool IsDown(std::string_view action) const;
  // The action went down since the previous frame.
  [[nodiscard]] bool WasPressed(std::string_view action) const;
  // The action went up since the previous frame.
  [[nodiscard]] bool WasReleased(std::string_view action) const;
  // The axis in -1..1 (keys, controller and virtual input added, then clamped). Unknown names read 0.
  [[nodiscard]] float Axis(std::string_view axis) const;
  // This frame's look in degrees: x turns right, y looks up. Mouse pixels times the
  // sensitivity plus the look axes times the stick rate times the real frame time.
  [[nodiscard]] glm::vec2 LookDelta() const { return look_; }

  // Keys, mouse buttons and controller buttons that went down since the previous frame, in
  // order, whatever they are bound to (a settings screen picking a new binding, menus
  // moving their selection).
  [[nodiscard]] const std::vector<InputSource>& PressedSources() const { return pressedSources_; }
  // Drops this frame's presses (actions and sources): a layer over the game that took them
  // (a full-screen ad that Escape closes) keeps them from reaching the screen under it.
  void ConsumePresses();

  // An on-screen control's contribution to an axis (the touch stick), held until changed.
  void SetVirtualAxis(std::string_view axis, float value);

  // --- Settings ---
  void SetMouseSensitivity(float degreesPerPixel);
  void SetInvertY(bool invert);
  [[nodiscard]] const InputBindings& bindings() const { return bindings_; }
  // Replace the bindings; held actions are re-evaluated against the new ones.
  void SetBindings(InputBindings bindings);

  // --- Pointer events for the UI ---
  // Deliver pointer events to `sink` as they arrive; events queued before it was set go
  // first. An empty sink queues them again.
  void SetPointerSink(std::function<void(const PointerEvent&)> sink);
  // Take the queued pointer events (when no sink is set), oldest first.
  [[nodiscard]] std::deque<PointerEvent> TakePointerEvents();

  // Whether a finger has touched the screen since the start (touch controls show from then on).
  [[nodiscard]] bool TouchUsed() const { return touchUsed_; }
  // Whether the device has a touch screen (SDL knows of a touch device).
  [[nodiscard]] static bool HasTouchScreen();

  // --- Demos ---
  // Hand every input taken from outside (events, virtual axes, the window's size, mouse
  // capture, release of all) to `recorder` as it arrives; empty stops recording.
  void SetRecorder(std::function<void(const InputRecord&)> recorder) { recorder_ = std::move(recorder); }
  // While on, only Replay feeds the system: the window's events and calls are ignored, so a
  // demo plays back exactly whatever the person at the window does.
  void SetReplaying(bool on) { replaying_ = on; }
  [[nodiscard]] bool Replaying() const { return replaying_; }
  // Take one recorded input as it was taken when recorded.
  void Replay(const InputRecord& record);
  // The record of an event, or kind 0 for events the system does not take.
  [[nodiscard]] static InputRecord RecordOf(const SDL_Event& e);

  // Publish the live state for the frame; `dt` is the real frame time for stick looking.
  void BeginFrame(double dt);
  // The engine's input step: BeginFrame with the current engine's real frame time.
  void Input() override;

private:
  struct Pad {
    SDL_GameController* controller = nullptr; // null when we only hear its events
    std::uint32_t buttons = 0;
    std::array<float, SDL_CONTROLLER_AXIS_MAX> raw{};                  // -1..1, triggers 0..1
    std::array<std::array<bool, 2>, SDL_CONTROLLER_AXIS_MAX> halves{}; // digital [positive, negative]
  };
  struct ActionState {
    bool live = false;                                    // held right now
    bool pendingPressed = false;                          // went down since the last BeginFrame
    bool pendingReleased = false;                         // went up since the last BeginFrame
    bool down = false, pressed = false, released = false; // published
  };

  void Refresh();
  [[nodiscard]] bool SourceDown(const InputSource& s) const;
  [[nodiscard]] float AnalogValue(const InputSource& s) const;
  [[nodiscard]] float PadAxis(const Pad& pad, int axis) const;
  void UpdateHalves(Pad& pad);
  void Pointer(PointerPhase phase, float x, float y, std::int64_t id);
  void OpenGamepad(int deviceIndex);
  void RemoveGamepad(SDL_JoystickID id);
  [[nodiscard]] glm::vec2 ToPixels(float x, float y) const;
  [[nodiscard]] const ActionState* Find(std::string_view action) const;

  InputBindings bindings_;
  std::bitset<SDL_NUM_SCANCODES> keys_;
  std::uint32_t mouseButtons_ = 0;
  int wheel_ = 0; // +1 / -1 only while a wheel turn is being applied
  std::map<SDL_JoystickID, Pad> pads_;
  std::array<ActionState, InputBindings::kActions.size()> actions_{};
  std::array<float, InputBindings::kAxes.size()> axes_{};
  std::array<float, InputBindings::kAxes.size()> virtualAxes_{};
  glm::vec2 pendingMouse_{0.0f};
  glm::vec2 look_{0.0f};
  bool mouseCaptured_ = false;
  glm::vec2 pixelScale_{1.0f}; // drawable pixels per window point
  glm::ivec2 windowSize_{0, 0};
  glm::vec2 drawableSize_{1280.0f, 720.0f};
  std::function<void(const PointerEvent&)> sink_;
  std::vector<InputSource> pendingSources_; // since the last BeginFrame
  std::vector<InputSource> pressedSources_; // published
  std::deque<PointerEvent> queue_;
  std::map<std::int64_t, glm::vec2> pointersDown_; // UI pointers held down, at their last position
  bool touchUsed_ = false;
  std::function<void(const InputRecord&)> recorder_;
  bool replaying_ = false;
  bool fromReplay_ = false; // inside Replay: the call is the demo's, not the window's
  // Whether a call from outside is taken (and recorded) now.
  [[nodiscard]] bool Take(const InputRecord& record);
};

} // namespace sp
