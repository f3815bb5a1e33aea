// Recording what the input system takes and feeding it back: a second system fed the records
// at the same frames shows the same actions, axes, looks and pointer events; while it replays,
// the window's own events reach nothing.

#include <gtest/gtest.h>

#include <vector>

#include "input/InputSystem.hpp"
#include "platform/input/SdlEvents.hpp"

namespace {
using namespace sptest;

struct Shown {
  std::vector<bool> down, pressed, released;
  std::vector<float> axes;
  glm::vec2 look{0.0f};
  std::vector<sp::PointerEvent> pointers;
};

Shown Read(sp::InputSystem& s) {
  Shown out;
  for (std::string_view a : sp::InputBindings::kActions) {
    out.down.push_back(s.IsDown(a));
    out.pressed.push_back(s.WasPressed(a));
    out.released.push_back(s.WasReleased(a));
  }
  for (std::string_view a : sp::InputBindings::kAxes) out.axes.push_back(s.Axis(a));
  out.look = s.LookDelta();
  for (const sp::PointerEvent& e : s.TakePointerEvents()) out.pointers.push_back(e);
  return out;
}

TEST(InputRecordTest, RecordsFedBackAtTheSameFramesShowTheSameInput) {
  // Each frame's inputs, as a window or a bot would give them.
  const std::vector<std::vector<SDL_Event>> frames = {
      {Key(SDL_SCANCODE_W, true), Key(SDL_SCANCODE_R, true)},
      {Key(SDL_SCANCODE_R, false), MouseMotion(10, 20, 0, 0)},
      {PadButton(7, SDL_CONTROLLER_BUTTON_A, true), PadAxis(7, SDL_CONTROLLER_AXIS_RIGHTX, 0.6f)},
      {Finger(SDL_FINGERDOWN, 5, 0.25f, 0.5f), Finger(SDL_FINGERUP, 5, 0.25f, 0.5f)},
      {MouseButton(1, true, 300, 200), MouseButton(1, false, 300, 200), Key(SDL_SCANCODE_W, false)},
      {PadButton(7, SDL_CONTROLLER_BUTTON_A, false), PadRemoved(7)},
      {},
  };
  sp::InputSystem live, replayed;
  std::vector<std::vector<sp::InputRecord>> recorded(frames.size());
  std::size_t frame = 0;
  live.SetRecorder([&](const sp::InputRecord& r) { recorded[frame].push_back(r); });
  std::vector<Shown> seen;
  for (frame = 0; frame < frames.size(); ++frame) {
    if (frame == 1) live.SetVirtualAxis("MoveX", -0.4f);
    if (frame == 2) live.SetMouseCaptured(true);
    if (frame == 3) live.SetWindowSize(640, 360, 1280, 720);
    if (frame == 5) live.ReleaseAll();
    for (const SDL_Event& e : frames[frame]) live.HandleEvent(e);
    live.BeginFrame(1.0 / 60.0);
    seen.push_back(Read(live));
  }
  live.SetRecorder({});
  live.SetMouseCaptured(false);

  replayed.SetReplaying(true);
  for (std::size_t f = 0; f < frames.size(); ++f) {
    // The window's events while a demo plays go nowhere.
    replayed.HandleEvent(Key(SDL_SCANCODE_SPACE, true));
    replayed.SetVirtualAxis("LookY", 1.0f);
    for (const sp::InputRecord& r : recorded[f]) replayed.Replay(r);
    replayed.BeginFrame(1.0 / 60.0);
    const Shown now = Read(replayed);
    EXPECT_EQ(now.down, seen[f].down) << "frame " << f;
    EXPECT_EQ(now.pressed, seen[f].pressed) << "frame " << f;
    EXPECT_EQ(now.released, seen[f].released) << "frame " << f;
    EXPECT_EQ(now.axes, seen[f].axes) << "frame " << f;
    EXPECT_EQ(now.look, seen[f].look) << "frame " << f;
    ASSERT_EQ(now.pointers.size(), seen[f].pointers.size()) << "frame " << f;
    for (std::size_t i = 0; i < now.pointers.size(); ++i) {
      EXPECT_EQ(now.pointers[i].phase, seen[f].pointers[i].phase);
      EXPECT_EQ(now.pointers[i].x, seen[f].pointers[i].x);
      EXPECT_EQ(now.pointers[i].y, seen[f].pointers[i].y);
      EXPECT_EQ(now.pointers[i].pointerId, seen[f].pointers[i].pointerId);
    }
  }
  replayed.SetMouseCaptured(false);
  // Something happened to check: the recording is not empty, and the run's input moved.
  EXPECT_TRUE(seen[0].down != seen.back().down || seen[1].axes != seen.back().axes);
  EXPECT_FALSE(seen[3].pointers.empty()) << "the finger's tap made pointer events";
}

} // namespace
