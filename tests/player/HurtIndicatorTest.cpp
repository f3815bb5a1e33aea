// Being shot in a real level: the edge on the side the shot came from glows as hard as the
// hit was, the hurt sound plays, and the glow fades.

#include <gtest/gtest.h>

#include <cmath>
#include <glm/trigonometric.hpp>

#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "core/Transform.hpp"
#include "player/HurtIndicator.hpp"
#include "support/GameFixture.hpp"

namespace {

class HurtIndicatorTest : public sptest::GameFixture {
protected:
  void SetUp() override {
    GameFixture::SetUp();
    PlayLevel(0);
    ASSERT_EQ(Ask("call UI_Manager.Hide_Tutorial"), "ok");
    ASSERT_EQ(Ask("advance 0.2"), "ok");
    player_ = engine().scene().Find("Player");
    ASSERT_NE(player_, nullptr);
    hurt_ = player_->GetComponent<player::HurtIndicator>();
    ASSERT_NE(hurt_, nullptr);
  }
  // The compass bearing of a direction, as the soldiers' bullets report it.
  static float Bearing(glm::vec3 d) { return glm::degrees(std::atan2(d.x, d.z)); }
  void Shoot(float damage, const glm::vec3* travel) {
    if (travel) {
      ASSERT_EQ(Ask("call /Player:HurtIndicator.ShotFrom " + std::to_string(Bearing(*travel))), "ok");
    }
    ASSERT_EQ(Ask("call /Player:SoldierHealth.Damage " + std::to_string(damage)), "ok");
    ASSERT_EQ(Ask("frames 1"), "ok");
  }
  sp::GameObject* player_ = nullptr;
  player::HurtIndicator* hurt_ = nullptr;
};

TEST_F(HurtIndicatorTest, TheEdgeTowardsTheShooterGlowsAsHardAsTheHit) {
  const glm::vec3 forward = player_->transform().forward();
  const glm::vec3 right = player_->transform().right();
  struct Case {
    const char* name;
    glm::vec3 travel;
    int edge; // 0 front, 1 right, 2 back, 3 left
  };
  const Case cases[] = {
      {"shot from ahead", -forward, 0},
      {"shot from the right", -right, 1},
      {"shot from behind", forward, 2},
      {"shot from the left", right, 3},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Ask("player.sethealth 100"), "ok");
    ASSERT_EQ(Ask("advance 1"), "ok"); // every glow has faded
    for (int e = 0; e < 4; ++e) ASSERT_EQ(hurt_->Glow(e), 0.0f) << c.name;
    Shoot(1.0f, &c.travel);
    for (int e = 0; e < 4; ++e) {
      if (e == c.edge) EXPECT_GT(hurt_->Glow(e), 0.0f) << c.name;
      else EXPECT_EQ(hurt_->Glow(e), 0.0f) << c.name << ", edge " << e;
    }
    const std::string edgeNames[] = {"HurtFront", "HurtRight", "HurtBack", "HurtLeft"};
    EXPECT_EQ(Ask("active /PlayerHUD/" + edgeNames[c.edge]), "ok true") << c.name;
  }

  // A scratch glows faintly, a hard hit fully; both fade out on their own.
  ASSERT_EQ(Ask("player.sethealth 100"), "ok");
  ASSERT_EQ(Ask("advance 1"), "ok");
  Shoot(0.05f, &forward); // under half a percent of the health, after the damage intake
  const float scratch = hurt_->Glow(2);
  ASSERT_EQ(Ask("advance 1"), "ok");
  Shoot(40.0f, &forward);
  const float hard = hurt_->Glow(2);
  EXPECT_LT(scratch, 0.4f);
  EXPECT_GT(hard, 0.9f);
  EXPECT_NE(Ask("audio.last 3").find("player_hurt"), std::string::npos);
  ASSERT_EQ(Ask("advance 1"), "ok");
  EXPECT_EQ(hurt_->Glow(2), 0.0f);
  EXPECT_EQ(Ask("active /PlayerHUD/HurtBack"), "ok false");

  // Harm with no direction (a blast) lights every edge, dimmer.
  Shoot(10.0f, nullptr);
  for (int e = 0; e < 4; ++e) EXPECT_GT(hurt_->Glow(e), 0.0f) << e;
  EXPECT_LT(hurt_->Glow(0), hard);
}

} // namespace
