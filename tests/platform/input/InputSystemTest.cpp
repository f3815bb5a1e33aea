// The input system in the frame: edges that last one frame, axes from keys and controllers,
// looking with the mouse and the stick, controllers coming and going, odd events.

#include <gtest/gtest.h>

#include <cmath>

#include "core/Scene.hpp"
#include "input/InputSystem.hpp"
#include "platform/input/SdlEvents.hpp"
#include "support/EngineFixture.hpp"

namespace {
using namespace sptest;

// Events go straight into HandleEvent, so no window, device or SDL queue is needed. They only
// change what the system has collected; Frames publishes it, which is why tests send first, run a
// frame and then read.
class InputSystemTest : public EngineFixture {
protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // The engine takes ownership of the system, and the pointer kept here is only borrowed from
    // it.
    input_ = &static_cast<sp::InputSystem&>(engine().AddSystem(std::make_unique<sp::InputSystem>()));
    Load([](sp::Scene&) {});
  }
  void Send(const SDL_Event& e) { input_->HandleEvent(e); }
  sp::InputSystem& input() { return *input_; }

  sp::InputSystem* input_ = nullptr;
};

// Records in its Update what the input system shows that frame.
class InputProbe : public sp::ComponentOf<InputProbe> {
public:
  static constexpr const char* kTypeName = "InputProbe";
  static void Reflect(sp::TypeBuilder<InputProbe>&) {}
  // One entry per Update, so the index is the number of frames since the list was last cleared.
  std::vector<std::string> seen;
  void Update() override {
    auto* input = engine().System<sp::InputSystem>();
    // A missing input system also gives "-", the same as no press.
    seen.push_back(input && input->WasPressed("Reload") ? "pressed" : "-");
  }
};

TEST_F(InputSystemTest, PressedAndReleasedLastExactlyOneFrame) {
  Send(Key(SDL_SCANCODE_R, true));
  EXPECT_FALSE(input().IsDown("Reload")) << "events are published by the frame, not at once";
  Frames(1);
  EXPECT_TRUE(input().IsDown("Reload"));
  EXPECT_TRUE(input().WasPressed("Reload"));
  EXPECT_FALSE(input().WasReleased("Reload"));
  Frames(1);
  EXPECT_TRUE(input().IsDown("Reload")) << "held";
  EXPECT_FALSE(input().WasPressed("Reload")) << "the press lasted one frame";
  // The key is still held here, so a repeat event must change nothing.
  Send(Key(SDL_SCANCODE_R, true, /*repeat=*/true));
  Frames(1);
  EXPECT_FALSE(input().WasPressed("Reload")) << "key repeat is not a new press";

  Send(Key(SDL_SCANCODE_R, false));
  Frames(1);
  EXPECT_FALSE(input().IsDown("Reload"));
  EXPECT_TRUE(input().WasReleased("Reload"));
  Frames(1);
  EXPECT_FALSE(input().WasReleased("Reload"));
}

TEST_F(InputSystemTest, ATapBetweenTwoFramesStillShowsForOneFrame) {
  Send(Key(SDL_SCANCODE_G, true));
  Send(Key(SDL_SCANCODE_G, false));
  // Both events fall before the same frame, so comparing the held state of one frame with the last
  // would show no change. The press and the release have to be remembered as they arrive.
  Frames(1);
  EXPECT_TRUE(input().WasPressed("Grenade"));
  EXPECT_TRUE(input().WasReleased("Grenade"));
  EXPECT_FALSE(input().IsDown("Grenade"));
  Frames(1);
  EXPECT_FALSE(input().WasPressed("Grenade"));
  EXPECT_FALSE(input().WasReleased("Grenade"));
}

TEST_F(InputSystemTest, TwoInputsOfOneActionPressItOnceAndHoldUntilBothLetGo) {
  Send(Key(SDL_SCANCODE_C, true));
  Frames(1);
  Send(Key(SDL_SCANCODE_LCTRL, true));
  Frames(1);
  EXPECT_FALSE(input().WasPressed("Crouch")) << "already held by C";
  // Ctrl still holds the action, so letting go of C is not a release; that comes only when the
  // last held input goes up.
  Send(Key(SDL_SCANCODE_C, false));
  Frames(1);
  EXPECT_TRUE(input().IsDown("Crouch"));
  EXPECT_FALSE(input().WasReleased("Crouch"));
  Send(Key(SDL_SCANCODE_LCTRL, false));
  Frames(1);
  EXPECT_TRUE(input().WasReleased("Crouch"));
}

TEST_F(InputSystemTest, UpdateSeesThePressOfItsOwnFrame) {
  auto& obj = scene().CreateObject("probe");
  auto& probe = obj.AddComponent<InputProbe>();
  Frames(1); // the probe starts
  // Drops what was recorded while the probe was starting, so that the two frames below give
  // exactly two entries.
  probe.seen.clear();
  Send(Key(SDL_SCANCODE_R, true));
  // The key stays down for both frames, so the "-" in the second shows that the press itself has
  // passed, not the key.
  Frames(2);
  EXPECT_EQ(probe.seen, (std::vector<std::string>{"pressed", "-"}));
}

TEST_F(InputSystemTest, KeysMoveAlongAxesAndOppositeKeysCancel) {
  struct Case {
    std::vector<SDL_Scancode> held;
    float moveX, moveY;
  };
  // Two keys for the same direction count once (W and Up give 1, not 2), and opposite directions
  // add up to 0 whichever keys they come from. Two axes are independent: S and A give -1 on both,
  // with no scaling to unit length.
  const std::vector<Case> cases = {
      {{}, 0, 0},
      {{SDL_SCANCODE_D}, 1, 0},
      {{SDL_SCANCODE_LEFT}, -1, 0},
      {{SDL_SCANCODE_A, SDL_SCANCODE_D}, 0, 0},
      {{SDL_SCANCODE_W}, 0, 1},
      {{SDL_SCANCODE_W, SDL_SCANCODE_UP}, 0, 1},
      {{SDL_SCANCODE_S, SDL_SCANCODE_W}, 0, 0},
      {{SDL_SCANCODE_S, SDL_SCANCODE_A}, -1, -1},
      {{SDL_SCANCODE_A, SDL_SCANCODE_RIGHT, SDL_SCANCODE_DOWN}, 0, -1},
  };
  for (const Case& c : cases) {
    for (SDL_Scancode k : c.held) Send(Key(k, true));
    Frames(1);
    EXPECT_FLOAT_EQ(input().Axis("MoveX"), c.moveX) << ::testing::PrintToString(c.held);
    EXPECT_FLOAT_EQ(input().Axis("MoveY"), c.moveY) << ::testing::PrintToString(c.held);
    // Held keys carry over from one case to the next, so each case must let go of its own.
    for (SDL_Scancode k : c.held) Send(Key(k, false));
    Frames(1);
    EXPECT_FLOAT_EQ(input().Axis("MoveX"), 0.0f);
  }
}

TEST_F(InputSystemTest, ControllerSticksHaveARadialDeadZone) {
  // Default dead zone 0.2: the tilt past it is stretched back to 0..1.
  struct Case {
    float x, y; // raw stick, y down
    float moveX, moveY;
  };
  // The result is (tilt - 0.2) / 0.8 along the direction of the stick: 0.6 gives 0.4 / 0.8 = 0.5.
  // In the last row the tilt is 0.15 x 1.414 = 0.212, which gives 0.0152 along the diagonal and
  // 0.0107 on each axis.
  const std::vector<Case> cases = {
      {0.1f, 0.0f, 0.0f, 0.0f},
      {0.2f, 0.0f, 0.0f, 0.0f},
      {0.6f, 0.0f, 0.5f, 0.0f},
      {1.0f, 0.0f, 1.0f, 0.0f},
      {-1.0f, 0.0f, -1.0f, 0.0f},
      {0.0f, -1.0f, 0.0f, 1.0f}, // pushed up is forward
      {0.0f, 0.6f, 0.0f, -0.5f},
      // Each axis alone is inside the dead zone, the tilt as a whole is not.
      {0.15f, -0.15f, 0.0107f, 0.0107f},
  };
  for (const Case& c : cases) {
    Send(PadAxis(3, SDL_CONTROLLER_AXIS_LEFTX, c.x));
    Send(PadAxis(3, SDL_CONTROLLER_AXIS_LEFTY, c.y));
    Frames(1);
    // SDL reports sticks as 16-bit integers, so the values come back slightly rounded.
    EXPECT_NEAR(input().Axis("MoveX"), c.moveX, 2e-3) << c.x << "," << c.y;
    EXPECT_NEAR(input().Axis("MoveY"), c.moveY, 2e-3) << c.x << "," << c.y;
  }
  // Keys and the stick together stay within -1..1.
  Send(PadAxis(3, SDL_CONTROLLER_AXIS_LEFTX, 1.0f));
  // The key and the full stick would sum to 2, which is clamped to 1.
  Send(Key(SDL_SCANCODE_D, true));
  Frames(1);
  EXPECT_FLOAT_EQ(input().Axis("MoveX"), 1.0f);
}

TEST_F(InputSystemTest, TriggersPressActionsWithoutChatterNearTheThreshold) {
  // Raw 0.6 is half-way past the dead zone (the press threshold); release is below 0.35 of it.
  Send(PadAxis(1, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.55f));
  // 0.55 is (0.55 - 0.2) / 0.8 = 0.44 past the dead zone, short of the 0.5 needed to press, while
  // 0.65 gives 0.56 and does press.
  Frames(1);
  EXPECT_FALSE(input().IsDown("Fire"));
  Send(PadAxis(1, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.65f));
  Frames(1);
  EXPECT_TRUE(input().WasPressed("Fire"));
  // The same 0.55 that did not press now holds, since 0.44 is still above the release level of
  // 0.35. Only 0.45, which gives 0.31, lets go.
  Send(PadAxis(1, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.55f));
  Frames(1);
  EXPECT_TRUE(input().IsDown("Fire")) << "held until it drops clearly below the threshold";
  Send(PadAxis(1, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.45f));
  Frames(1);
  EXPECT_TRUE(input().WasReleased("Fire"));
  EXPECT_FALSE(input().IsDown("Zoom")) << "the other trigger is untouched";
}

TEST_F(InputSystemTest, ControllerButtonsDriveActionsAndARemovedControllerLetsGo) {
  Send(PadButton(7, SDL_CONTROLLER_BUTTON_X, true));
  Send(PadButton(8, SDL_CONTROLLER_BUTTON_START, true));
  Send(PadAxis(7, SDL_CONTROLLER_AXIS_LEFTX, -1.0f));
  Frames(1);
  EXPECT_TRUE(input().IsDown("Reload"));
  EXPECT_TRUE(input().IsDown("Pause"));
  EXPECT_FLOAT_EQ(input().Axis("MoveX"), -1.0f);

  // An unplugged controller sends no button-up or centred stick, so its state has to be dropped on
  // removal, and only its own: controller 8 keeps Pause down.
  Send(PadRemoved(7));
  Frames(1);
  EXPECT_TRUE(input().WasReleased("Reload"));
  EXPECT_FLOAT_EQ(input().Axis("MoveX"), 0.0f);
  EXPECT_TRUE(input().IsDown("Pause")) << "the other controller is still held";
}

TEST_F(InputSystemTest, CapturedMouseLooksWithSensitivityAndInvert) {
  input().SetMouseCaptured(true);
  // Motion adds up within a frame: 6 + 4 = 10 pixels across give 1.5 degrees, and -2 - 2 = -4 down
  // give 0.6 up.
  Send(MouseMotion(0, 0, 6, -2));
  Send(MouseMotion(0, 0, 4, -2));
  Frames(1);
  // 0.15 degrees per pixel; mouse up (negative y) looks up.
  EXPECT_NEAR(input().LookDelta().x, 1.5f, 1e-5);
  EXPECT_NEAR(input().LookDelta().y, 0.6f, 1e-5);
  Frames(1);
  EXPECT_EQ(input().LookDelta(), glm::vec2(0.0f)) << "motion counts in the frame it arrived only";

  // Sensitivity is in degrees per pixel and replaces the default 0.15: -2 pixels across now give
  // -1 degree. The -4 pixels of upward motion would give +2, which the inversion turns into -2.
  input().SetMouseSensitivity(0.5f);
  input().SetInvertY(true);
  Send(MouseMotion(0, 0, -2, -4));
  Frames(1);
  EXPECT_NEAR(input().LookDelta().x, -1.0f, 1e-5);
  EXPECT_NEAR(input().LookDelta().y, -2.0f, 1e-5);

  input().SetMouseCaptured(false);
  Send(MouseMotion(10, 10, 50, 50));
  Frames(1);
  EXPECT_EQ(input().LookDelta(), glm::vec2(0.0f)) << "a free mouse does not look";
}

TEST_F(InputSystemTest, TheRightStickLooksAtItsRatePerRealSecond) {
  Send(PadAxis(2, SDL_CONTROLLER_AXIS_RIGHTX, 1.0f));
  Send(PadAxis(2, SDL_CONTROLLER_AXIS_RIGHTY, 0.0f));
  Frames(1);
  // A full tilt turns 180 degrees per second, which is 3 degrees in a frame of 1/60 s.
  EXPECT_NEAR(input().LookDelta().x, 180.0f / 60.0f, 1e-4);
  EXPECT_FLOAT_EQ(input().Axis("LookX"), 1.0f);

  // With the time scale at 0 the scaled frame time is zero too, so a rate based on it would give
  // no turn at all.
  engine().time().SetTimeScale(0.0f);
  Frames(1);
  EXPECT_NEAR(input().LookDelta().x, 3.0f, 1e-4) << "real time: looking works in a paused game";
  engine().time().SetTimeScale(1.0f);

  Send(PadAxis(2, SDL_CONTROLLER_AXIS_RIGHTX, 0.0f));
  Send(PadAxis(2, SDL_CONTROLLER_AXIS_RIGHTY, -1.0f));
  Frames(1);
  EXPECT_NEAR(input().LookDelta().y, 3.0f, 1e-4) << "stick up looks up";
  // The stick has not moved since the last frame. The setting alone flips the result, and it flips
  // the LookY axis as well as the look delta.
  input().SetInvertY(true);
  Frames(1);
  EXPECT_NEAR(input().LookDelta().y, -3.0f, 1e-4);
  EXPECT_FLOAT_EQ(input().Axis("LookY"), -1.0f);
}

TEST_F(InputSystemTest, TheMouseDrivesActionsOnlyWhileCaptured) {
  Send(MouseButton(SDL_BUTTON_LEFT, true, 5, 5));
  Frames(1);
  EXPECT_FALSE(input().IsDown("Fire")) << "a free mouse clicks the UI";
  // Taking the events also empties the list. The release sent below is taken and dropped as well,
  // so that the check for an empty list further down sees only what a captured mouse adds.
  EXPECT_EQ(input().TakePointerEvents().size(), 1u);
  Send(MouseButton(SDL_BUTTON_LEFT, false, 5, 5));
  (void)input().TakePointerEvents();

  input().SetMouseCaptured(true);
  Send(MouseButton(SDL_BUTTON_RIGHT, true));
  Send(Wheel(1));
  Frames(1);
  EXPECT_TRUE(input().IsDown("Zoom"));
  EXPECT_TRUE(input().WasPressed("PrevWeapon")) << "a wheel notch up is a press";
  EXPECT_FALSE(input().WasPressed("NextWeapon"));
  // A notch has no matching release event, so it shows as pressed for one frame without ever being
  // held.
  EXPECT_FALSE(input().IsDown("PrevWeapon"));
  Send(Wheel(-1));
  Frames(1);
  EXPECT_TRUE(input().WasPressed("NextWeapon")) << "a wheel notch down is the next weapon";
  EXPECT_FALSE(input().WasPressed("PrevWeapon"));
  EXPECT_TRUE(input().TakePointerEvents().empty());

  // The right button is still physically down here. Its release has to come from the change of
  // capture, as no button-up event is sent.
  input().SetMouseCaptured(false);
  Frames(1);
  EXPECT_TRUE(input().WasReleased("Zoom")) << "freeing the mouse lets its buttons go";

  // SDL's mouse copies of touches are skipped: the fingers themselves are read.
  input().SetMouseCaptured(true);
  // The mouse is captured again, so an ordinary left click would fire; only the touch id marks
  // this one as a copy.
  Send(MouseButton(SDL_BUTTON_LEFT, true, 0, 0, SDL_TOUCH_MOUSEID));
  Frames(1);
  EXPECT_FALSE(input().IsDown("Fire"));
}

TEST_F(InputSystemTest, LosingFocusLetsEverythingGo) {
  Send(Key(SDL_SCANCODE_LSHIFT, true));
  Send(PadButton(1, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true));
  Send(PadAxis(1, SDL_CONTROLLER_AXIS_LEFTY, -1.0f));
  Frames(1);
  ASSERT_TRUE(input().IsDown("Run"));
  // Called directly in place of a focus event. The keys and the stick get no release events here,
  // so without this call they would stay held.
  input().ReleaseAll();
  // Like other changes, the release shows in the next frame, and it still counts as a proper
  // WasReleased.
  Frames(1);
  EXPECT_TRUE(input().WasReleased("Run"));
  EXPECT_TRUE(input().WasReleased("HealthPack"));
  EXPECT_FLOAT_EQ(input().Axis("MoveY"), 0.0f);
  Send(Key(SDL_SCANCODE_LSHIFT, true));
  Frames(1);
  EXPECT_TRUE(input().WasPressed("Run")) << "pressing again after focus comes back works";
}

TEST_F(InputSystemTest, EventsOutOfRangeAndUnknownNamesAreIgnored) {
  SDL_Event bad = Key(SDL_SCANCODE_R, true);
  // Beyond the last scancode SDL defines, so using it as an index unchecked would read or write
  // outside a table of keys.
  bad.key.keysym.scancode = static_cast<SDL_Scancode>(SDL_NUM_SCANCODES + 40);
  Send(bad);
  // Captured first, because a free mouse does not drive actions and the odd button below would
  // then prove nothing.
  input().SetMouseCaptured(true);
  Send(MouseButton(200, true));
  SDL_Event axis = PadAxis(1, SDL_CONTROLLER_AXIS_LEFTX, 1.0f);
  // The value is a full tilt, so reading the unknown axis as some real one would show up in the
  // results below.
  axis.caxis.axis = 90;
  Send(axis);
  SDL_Event button = PadButton(1, SDL_CONTROLLER_BUTTON_A, true);
  button.cbutton.button = 77;
  Send(button);
  Frames(1);
  for (std::string_view a : sp::InputBindings::kActions) EXPECT_FALSE(input().IsDown(a)) << a;
  EXPECT_FALSE(input().IsDown("Jump"));
  // "Strafe" is not an axis. Asking for an unknown name gives 0 rather than an error.
  EXPECT_FLOAT_EQ(input().Axis("Strafe"), 0.0f);
  EXPECT_FLOAT_EQ(input().Axis("MoveX"), 0.0f);
}

TEST_F(InputSystemTest, TheTouchStickAddsToTheMoveAxes) {
  input().SetVirtualAxis("MoveY", 0.4f);
  Frames(1);
  EXPECT_FLOAT_EQ(input().Axis("MoveY"), 0.4f);
  // The virtual push stays set from before without being sent again, so 0.4 + 1 is clamped to 1.
  Send(Key(SDL_SCANCODE_W, true));
  Frames(1);
  EXPECT_FLOAT_EQ(input().Axis("MoveY"), 1.0f);
  // A NaN would spread through the sum, and since comparisons with it are false, a clamp alone
  // would not reliably stop it.
  input().SetVirtualAxis("MoveY", std::nanf(""));
  Send(Key(SDL_SCANCODE_W, false));
  Frames(1);
  EXPECT_FLOAT_EQ(input().Axis("MoveY"), 0.0f) << "a bad value reads as no push";
}

TEST_F(InputSystemTest, RebindingAppliesToHeldInputs) {
  // F is bound to nothing by default, yet the system must remember that it is down for the
  // rebinding to find it held.
  Send(Key(SDL_SCANCODE_F, true));
  Frames(1);
  EXPECT_FALSE(input().IsDown("Reload"));
  sp::InputBindings b = sp::InputBindings::Defaults();
  // Replaces the whole list, so R and the controller button no longer reload.
  b.actions[static_cast<std::size_t>(sp::InputBindings::ActionIndex("Reload"))] = {*sp::ParseInputSource("key:F")};
  input().SetBindings(b);
  Frames(1);
  // No new key event was sent: the action goes from up to down because of the new bindings alone,
  // and that counts as a press.
  EXPECT_TRUE(input().WasPressed("Reload"));
}

} // namespace
