// Pointer events for the UI: mouse (while free) and fingers, in drawable pixels, in order,
// queued until a sink is connected, and released when focus goes.

#include <gtest/gtest.h>

#include "input/InputSystem.hpp"
#include "platform/input/SdlEvents.hpp"

namespace {
using namespace sptest;
using sp::PointerEvent;
using sp::PointerPhase;

// Reduces an event to what the tests compare. The defaulted equality compares floats exactly,
// which holds here because the expected coordinates scale to whole pixels with no rounding error.
struct Seen {
  PointerPhase phase;
  float x, y;
  std::int64_t id;
  bool operator==(const Seen&) const = default;
};

std::vector<Seen> Collect(const std::deque<PointerEvent>& events) {
  std::vector<Seen> out;
  for (const auto& e : events) out.push_back({e.phase, e.x, e.y, e.pointerId});
  return out;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Seen. Without it a failed comparison would print raw bytes.
void PrintTo(const Seen& s, std::ostream* os) {
  *os << "{" << static_cast<int>(s.phase) << " " << s.x << "," << s.y << " #" << s.id << "}";
}

TEST(PointerEventsTest, MouseAndFingersReachTheSinkInDrawablePixels) {
  sp::InputSystem input;
  // A high-DPI window: 640x360 points, 1280x720 pixels.
  input.SetWindowSize(640, 360, 1280, 720);
  std::vector<Seen> seen;
  input.SetPointerSink([&](const PointerEvent& e) { seen.push_back({e.phase, e.x, e.y, e.pointerId}); });

  // Mouse positions arrive in window points and are scaled by 1280/640 = 2, so 100,50 is expected
  // at 200,100.
  input.HandleEvent(MouseMotion(100, 50, 3, 3));
  input.HandleEvent(MouseButton(SDL_BUTTON_LEFT, true, 100, 50));
  input.HandleEvent(MouseButton(SDL_BUTTON_LEFT, false, 101, 50));
  // Finger positions are fractions of the window, so they scale by the drawable size alone: 0.5 *
  // 1280 = 640 and 0.25 * 720 = 180. The finger's own id becomes the pointer id.
  input.HandleEvent(Finger(SDL_FINGERDOWN, 4, 0.5f, 0.25f));
  input.HandleEvent(Finger(SDL_FINGERDOWN, 9, 0.0f, 1.0f));
  input.HandleEvent(Finger(SDL_FINGERMOTION, 4, 0.75f, 0.25f));
  input.HandleEvent(Finger(SDL_FINGERUP, 4, 0.75f, 0.5f));
  // Copies SDL makes of one pointer kind as the other are not delivered twice.
  input.HandleEvent(MouseButton(SDL_BUTTON_LEFT, true, 1, 1, SDL_TOUCH_MOUSEID));
  input.HandleEvent(Finger(SDL_FINGERDOWN, 0, 0.1f, 0.1f, SDL_MOUSE_TOUCHID));

  const std::vector<Seen> expected = {
      {PointerPhase::Move, 200, 100, sp::kMousePointerId},
      {PointerPhase::Down, 200, 100, sp::kMousePointerId},
      {PointerPhase::Up, 202, 100, sp::kMousePointerId},
      {PointerPhase::Down, 640, 180, 4},
      {PointerPhase::Down, 0, 720, 9},
      {PointerPhase::Move, 960, 180, 4},
      {PointerPhase::Up, 960, 360, 4},
  };
  EXPECT_EQ(seen, expected);
  EXPECT_TRUE(input.TakePointerEvents().empty()) << "with a sink nothing waits in the queue";
}

TEST(PointerEventsTest, EventsWaitForTheSinkAndTheQueueIsBounded) {
  sp::InputSystem input;
  input.HandleEvent(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
  input.HandleEvent(Finger(SDL_FINGERUP, 1, 0.5f, 0.5f));
  std::vector<Seen> seen;
  input.SetPointerSink([&](const PointerEvent& e) { seen.push_back({e.phase, e.x, e.y, e.pointerId}); });
  EXPECT_EQ(seen, (std::vector<Seen>{{PointerPhase::Down, 640, 360, 1}, {PointerPhase::Up, 640, 360, 1}}))
      << "queued events go first, in order, at the default 1280x720";

  // An empty function disconnects the sink, so events collect in the queue again.
  input.SetPointerSink({});
  // The loop index is the x position, which makes each event identifiable. Ten more than the limit
  // are sent, so x = 0 to 9 fall out and the front of the queue is x = 10.
  for (int i = 0; i < static_cast<int>(sp::InputSystem::kMaxQueuedPointerEvents) + 10; ++i)
    input.HandleEvent(MouseMotion(i, 0, 1, 0));
  const auto queued = input.TakePointerEvents();
  ASSERT_EQ(queued.size(), sp::InputSystem::kMaxQueuedPointerEvents);
  EXPECT_EQ(queued.front().x, 10.0f) << "the oldest are dropped";
  EXPECT_TRUE(input.TakePointerEvents().empty());
}

TEST(PointerEventsTest, PointersHeldWhenFocusGoesOrTheMouseIsCapturedAreLifted) {
  sp::InputSystem input;
  input.HandleEvent(MouseButton(SDL_BUTTON_LEFT, true, 10, 20));
  input.HandleEvent(Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
  input.HandleEvent(Finger(SDL_FINGERMOTION, 5, 0.25f, 0.5f));
  (void)input.TakePointerEvents();

  // Capturing lifts only the mouse, at its last position. Finger 5 stays held until ReleaseAll,
  // which is why the two lifts are collected separately.
  input.SetMouseCaptured(true);
  EXPECT_EQ(Collect(input.TakePointerEvents()), (std::vector<Seen>{{PointerPhase::Up, 10, 20, sp::kMousePointerId}}));
  input.ReleaseAll();
  // The expected x is 0.25 * 1280 = 320, from the motion event, not the 640 where the finger first
  // went down.
  EXPECT_EQ(Collect(input.TakePointerEvents()), (std::vector<Seen>{{PointerPhase::Up, 320, 360, 5}}))
      << "the finger is lifted where it last was";
  input.ReleaseAll();
  EXPECT_TRUE(input.TakePointerEvents().empty()) << "nothing is lifted twice";
}

} // namespace
