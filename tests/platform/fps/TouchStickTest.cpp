// The on-screen stick: a drag on its area, routed by the UI, becomes the virtual move axes that
// walk the character; the dead zone, the full-deflection clamp and letting go.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "fps/TouchStick.hpp"
#include "platform/fps/FpsFixture.hpp"
#include "ui/Canvas.hpp"
#include "ui/Image.hpp"
#include "ui/RectTransform.hpp"
#include "ui/ScrollRect.hpp"
#include "ui/UiSystem.hpp"

namespace {

using sp::fps::TouchStick;

class TouchStickTest : public sptest::FpsFixture {
protected:
  void SetUp() override {
    FpsFixture::SetUp();
    ui_ = &static_cast<sp::ui::UiSystem&>(engine().AddSystem(std::make_unique<sp::ui::UiSystem>()));
    sp::GameObject& canvas = scene().CreateObject("Controls");
    canvas.AddComponent<sp::ui::RectTransform>();
    canvas.AddComponent<sp::ui::Canvas>();
    // A 300 x 300 area at the bottom left: window x 100..400, y 320..620.
    sp::GameObject& area = scene().CreateObject("Stick", &canvas.transform());
    auto& rt = area.AddComponent<sp::ui::RectTransform>();
    rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
    rt.anchoredPosition = {100, 100};
    rt.sizeDelta = {300, 300};
    area.AddComponent<sp::ui::Image>();
    area.AddComponent<sp::ui::ScrollRect>();
    stick_ = &area.AddComponent<TouchStick>();
    stick_->radiusPixels = 90.0f;
    sp::GameObject& knob = scene().CreateObject("Knob", &area.transform());
    stick_->knob = sp::Handle<sp::ui::RectTransform>(&knob.AddComponent<sp::ui::RectTransform>());
    Frames(1);
  }
  sp::ui::UiSystem* ui_ = nullptr;
  TouchStick* stick_ = nullptr;
};

TEST_F(TouchStickTest, ADragOnTheAreaWalksTheCharacterAndLettingGoStopsIt) {
  Floor();
  sp::GameObject& player = Character();
  Frames(2);
  ui_->PointerDown(0, {250, 470});
  ui_->PointerMove(0, {250, 440});
  ui_->PointerMove(0, {250, 200}); // far past the radius, straight up the screen
  Frames(1);
  EXPECT_NEAR(stick_->Value().x, 0.0f, 1e-4f);
  EXPECT_NEAR(stick_->Value().y, 1.0f, 1e-4f) << "clamped to a full deflection";
  Frames(1); // the input step publishes the axes before the UI routes the drag: one frame on
  EXPECT_FLOAT_EQ(input().Axis("MoveY"), 1.0f);
  EXPECT_NEAR(stick_->knob->anchoredPosition.y, stick_->knobTravel, 1e-3f);
  Seconds(1.0);
  const float walked = player.transform().position().z;
  EXPECT_GT(walked, 3.0f);

  ui_->PointerMove(0, {295, 470}); // half right, level: strafe at half throttle
  Frames(1);
  EXPECT_NEAR(stick_->Value().x, 0.5f, 1e-3f);
  EXPECT_NEAR(stick_->Value().y, 0.0f, 1e-3f);
  ui_->PointerMove(0, {254, 470}); // inside the dead zone
  Frames(1);
  EXPECT_EQ(stick_->Value(), glm::vec2(0.0f));

  ui_->PointerMove(0, {250, 380});
  Frames(1);
  ui_->PointerUp(0, {250, 380});
  Frames(2);
  EXPECT_EQ(stick_->Value(), glm::vec2(0.0f));
  EXPECT_FLOAT_EQ(input().Axis("MoveY"), 0.0f);
  const glm::vec3 stopped = player.transform().position();
  Seconds(0.5);
  EXPECT_NEAR(glm::length(player.transform().position() - stopped), 0.0f, 1e-4f);
}

TEST_F(TouchStickTest, SwitchingTheStickOffMidDragCentresIt) {
  ui_->PointerDown(0, {250, 470});
  ui_->PointerMove(0, {250, 440});
  ui_->PointerMove(0, {340, 470});
  Frames(2);
  ASSERT_NEAR(input().Axis("MoveX"), 1.0f, 1e-4f);
  stick_->SetEnabled(false);
  Frames(2);
  EXPECT_FLOAT_EQ(input().Axis("MoveX"), 0.0f);
}

} // namespace
