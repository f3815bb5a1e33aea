// A distance level marks its goal on the display with the metres left; other levels show
// neither a marker nor the goal's pole.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "render/MeshRenderer.hpp"
#include "support/GameFixture.hpp"
#include "ui/UiSystem.hpp"

namespace {

// Compares the goal marker on the display with the distance the game itself measures, then lays
// the label out at several window sizes to see that it stays on screen. A level of another kind
// must have no marker display, and its goal pole must be invisible.
class ObjectiveMarkerTest : public sptest::GameFixture {};

// The waypoint of a distance level: a secondary mark with its metres, inside the screen, with an
// arrow toward it when it is off to a side or behind.
TEST_F(ObjectiveMarkerTest, DistanceLevelsMarkTheWaypointInsideTheScreen) {
  PlayLevel(0); // a "D" level
  ASSERT_EQ(Ask("call UI_Manager.Hide_Tutorial"), "ok");
  ASSERT_EQ(Ask("frames 3"), "ok");
  EXPECT_EQ(Ask("active /ObjectiveHUD/GoalMarker"), "ok true");
  const std::string label = Ask("text /ObjectiveHUD/GoalMarker/Distance");
  const std::size_t word = label.find("waypoint ");
  ASSERT_NE(word, std::string::npos) << label;
  EXPECT_EQ(label.find("GOAL"), std::string::npos) << "the kill count is the goal";
  const long shown = std::strtol(label.c_str() + word + 9, nullptr, 10);
  const std::string distance = Ask("get GameManager1.Distance");
  const double measured = std::strtod(distance.c_str() + 3, nullptr);
  EXPECT_NEAR(static_cast<double>(shown), measured, 3.0) << "the label shows the distance the objective measures";
  EXPECT_GT(shown, 10);

  auto* ui = engine().System<sp::ui::UiSystem>();
  for (const auto size : {glm::ivec2{1280, 720}, glm::ivec2{1024, 768}, glm::ivec2{2560, 1080}}) {
    ui->SetScreenSize(size.x, size.y);
    ASSERT_EQ(Ask("frames 1"), "ok");
    const sp::ui::Rect r = ui->ScreenRectOf(*engine().scene().Find("Distance"));
    EXPECT_GE(r.x, 0.0f) << size.x;
    EXPECT_LE(r.x + r.width, static_cast<float>(size.x)) << size.x;
    EXPECT_GE(r.y, 0.0f) << size.x;
    EXPECT_LE(r.y + r.height, static_cast<float>(size.y)) << size.x;
  }
  // Turned away from it: an arrow says which way to turn.
  sp::GameObject* player = engine().scene().Find("Player");
  ASSERT_NE(player, nullptr);
  player->transform().Rotate({0, 180, 0});
  ASSERT_EQ(Ask("frames 2"), "ok");
  const std::string behind = Ask("text /ObjectiveHUD/GoalMarker/Distance");
  EXPECT_TRUE(behind.find("< waypoint") != std::string::npos || behind.find(" m >") != std::string::npos) << behind;
}

TEST_F(ObjectiveMarkerTest, OtherLevelsShowNoGoal) {
  PlayLevel(1); // an "S" level
  ASSERT_EQ(Ask("frames 2"), "ok");
  // The display is missing altogether rather than hidden, so asking for it is an error and not "ok
  // false".
  EXPECT_EQ(Ask("active /ObjectiveHUD").rfind("error", 0), 0u);
  sp::GameObject* pole = engine().scene().Find("Distance_Target");
  ASSERT_NE(pole, nullptr);
  // The pole still exists in such a level; only its renderer is switched off.
  EXPECT_FALSE(pole->GetComponent<sp::MeshRenderer>()->enabled());
}

} // namespace
