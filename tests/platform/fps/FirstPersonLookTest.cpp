// Looking and zooming: mouse and touch turn and tilt the view with sensitivity and invert,
// pitch stays within its limits, recoil kicks and eases back, and the zoom narrows the camera.

#include <gtest/gtest.h>

#include "fps/FirstPersonLook.hpp"
#include "platform/fps/FpsFixture.hpp"
#include "platform/input/SdlEvents.hpp"
#include "render/Camera.hpp"

namespace {

using sp::fps::Activity;
using sp::fps::FirstPersonLook;

class FirstPersonLookTest : public sptest::FpsFixture {
protected:
  void SetUp() override {
    FpsFixture::SetUp();
    player_ = &Character();
    eye_ = &scene().CreateObject("Eye", &player_->transform());
    camera_ = &eye_->AddComponent<sp::Camera>();
    look_ = &player_->AddComponent<FirstPersonLook>();
    look_->cameraPivot = sp::Handle<sp::Transform>(&eye_->transform());
    look_->camera = sp::Handle<sp::Camera>(camera_);
    input().SetMouseSensitivity(0.1f);
    input().SetMouseCaptured(true);
    Frames(1);
  }
  // Move the mouse by (dx, dy) pixels during the next frame.
  void Mouse(int dx, int dy) {
    input().HandleEvent(sptest::MouseMotion(0, 0, dx, dy));
    Frames(1);
  }
  sp::GameObject* player_ = nullptr;
  sp::GameObject* eye_ = nullptr;
  sp::Camera* camera_ = nullptr;
  FirstPersonLook* look_ = nullptr;
};

TEST_F(FirstPersonLookTest, TheMouseTurnsTheBodyAndTiltsThePivotWithinTheLimits) {
  Mouse(100, 0); // 10 degrees right
  EXPECT_NEAR(look_->yaw(), 10.0f, 0.01f);
  const glm::vec3 f = player_->transform().forward();
  EXPECT_NEAR(f.x, std::sin(glm::radians(10.0f)), 1e-3f) << "turned right";
  Mouse(0, -200); // mouse up: look up 20 degrees
  EXPECT_NEAR(look_->pitch(), 20.0f, 0.01f);
  EXPECT_GT(eye_->transform().forward().y, 0.3f) << "the camera looks up";
  EXPECT_NEAR(player_->transform().forward().y, 0.0f, 1e-4f) << "the body stays level";
  Mouse(0, -5000);
  EXPECT_FLOAT_EQ(look_->pitch(), look_->maxPitch);
  Mouse(0, 9000);
  EXPECT_FLOAT_EQ(look_->pitch(), look_->minPitch);

  look_->invertY = true;
  look_->sensitivity = 2.0f;
  Mouse(0, 100); // down on an inverted mouse looks up by 2 x 10 degrees
  EXPECT_NEAR(look_->pitch(), look_->minPitch + 20.0f, 0.01f);

  look_->lookEnabled = false;
  Mouse(300, 300);
  EXPECT_NEAR(look_->pitch(), look_->minPitch + 20.0f, 0.01f) << "switched off, the mouse does nothing";
}

TEST_F(FirstPersonLookTest, AControllersLookStickTurnsAtItsRate) {
  input().HandleEvent(sptest::PadAxis(2, SDL_CONTROLLER_AXIS_RIGHTX, 1.0f));
  Seconds(0.5);
  const float rate = input().bindings().settings.stickLookRate;
  EXPECT_NEAR(look_->yaw(), rate * 0.5f, rate * 0.05f);
  input().HandleEvent(sptest::PadAxis(2, SDL_CONTROLLER_AXIS_RIGHTX, 0.0f));
  input().HandleEvent(sptest::PadAxis(2, SDL_CONTROLLER_AXIS_RIGHTY, -1.0f)); // stick pushed up
  Seconds(0.1);
  EXPECT_GT(look_->pitch(), 10.0f) << "looks up";
}

TEST_F(FirstPersonLookTest, ABodyTurnedFromOutsideKeepsItsNewHeading) {
  Mouse(100, 0);
  player_->transform().SetEulerAngles({0, 90, 0}); // placed at a spawn point facing +x
  Frames(1);
  EXPECT_NEAR(look_->yaw(), 90.0f, 0.01f);
  EXPECT_NEAR(player_->transform().forward().x, 1.0f, 1e-3f) << "not snapped back to the old heading";
  Mouse(100, 0);
  EXPECT_NEAR(look_->yaw(), 100.0f, 0.01f);
}

TEST_F(FirstPersonLookTest, TouchDragsTurnTheViewToo) {
  look_->touchSensitivity = 0.2f;
  look_->AddTouchDrag({50.0f, 0.0f});
  look_->AddTouchDrag({25.0f, -50.0f}); // a finger moving up the screen looks up
  Frames(1);
  EXPECT_NEAR(look_->yaw(), 15.0f, 0.01f);
  EXPECT_NEAR(look_->pitch(), 10.0f, 0.01f);
  Frames(1);
  EXPECT_NEAR(look_->yaw(), 15.0f, 0.01f) << "a drag counts once";
}

TEST_F(FirstPersonLookTest, RecoilKicksTheViewUpAndEasesBack) {
  look_->AddRecoil(4.0f);
  EXPECT_NEAR(look_->ViewPitch(), 4.0f, 1e-4f);
  Seconds(1.5);
  EXPECT_LT(look_->ViewPitch(), 0.1f);
  EXPECT_FLOAT_EQ(look_->pitch(), 0.0f) << "the aim itself never moved";
}

TEST_F(FirstPersonLookTest, TheZoomNarrowsTheFieldOfViewAndSlowsTheLook) {
  auto& acts = *player_->GetComponent<sp::fps::Activities>();
  EXPECT_FLOAT_EQ(camera_->fieldOfView, 60.0f);
  acts.TryStart(Activity::Zoom);
  Seconds(1.0);
  EXPECT_NEAR(camera_->fieldOfView, look_->zoomFieldOfView, 0.1f);
  Mouse(100, 0);
  EXPECT_NEAR(look_->yaw(), 10.0f * look_->zoomSensitivity, 0.01f);

  // A weapon with its own zoom (a scope) narrows further.
  auto& w = scene().CreateObject("Rifle", &player_->transform()).AddComponent<sp::fps::Weapon>();
  w.zoomFieldOfView = 15.0f;
  auto& holder = *player_->GetComponent<sp::fps::WeaponHolder>();
  holder.weapons.emplace_back(&w);
  holder.SelectWeapon(0);
  Seconds(1.0);
  EXPECT_NEAR(camera_->fieldOfView, 15.0f, 0.1f);
  acts.TryStop(Activity::Zoom);
  Seconds(1.0);
  EXPECT_NEAR(camera_->fieldOfView, 60.0f, 0.1f);
}

} // namespace
