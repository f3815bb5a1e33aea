// A real gun turret: it tracks the player, falls apart on any blast without counting a kill,
// and a second hit before its removal adds no second set of pieces nor moves the removal.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "core/Transform.hpp"
#include "enemies/Sub_Controller.hpp"
#include "enemies/TurretGun.hpp"
#include "enemies/VehicleFixture.hpp"
#include "physics/BoxCollider.hpp"
#include "physics/Rigidbody.hpp"

namespace {

using enemies::TurretGun;

// Puts an enemy into the fixture's arena, lets simulated time pass and then reads its state.
// Frames(1) comes before the first look at a looked-up player, and Run and RunUntil move the clock
// on in seconds.
class VehicleTurretTest : public enemiestest::VehicleFixture {};

TEST_F(VehicleTurretTest, ATurretTracksThePlayer) {
  LoadVehicleArena();
  // Facing away at first.
  TurretGun& t = *Vehicle("turret", "", {6, 0, 10}, {}, 0.0f).GetComponent<TurretGun>();
  Frames(1);
  ASSERT_NE(t.Player_Body.Get(), nullptr);
  Run(2.0);
  const glm::vec3 to = glm::normalize(t.Player_Body->transform().position() - t.transform().position());
  // Both vectors have length 1, so the dot product is the cosine of the angle between them; 0.99
  // allows about 8 degrees.
  EXPECT_GT(glm::dot(t.transform().forward(), to), 0.99f);
  player_->transform().SetPosition({20, 0, 10});
  Run(2.0);
  const glm::vec3 now = glm::normalize(t.Player_Body->transform().position() - t.transform().position());
  EXPECT_GT(glm::dot(t.transform().forward(), now), 0.99f) << "and follows it";
}

TEST_F(VehicleTurretTest, AnyBlastBreaksItOnceCountsNoKillAndItGoesTwoSecondsAfterTheFirstHit) {
  LoadVehicleArena();
  TurretGun& t = *Vehicle("turret", "", {6, 0, 10}).GetComponent<TurretGun>();
  // The handle can still be asked after the turret is removed, which the plain reference t cannot.
  sp::Handle<sp::GameObject> turret(&t.gameObject());
  Frames(1);
  EXPECT_NE(t.gameObject().tag(), "EnemyBody") << "the wave logic does not wait for turrets";
  // No part has a body yet, so the one counted after the blasts must come from the break-up.
  for (const auto& part : t.EnemyParts) EXPECT_EQ(part->GetComponent<sp::Rigidbody>(), nullptr);
  Blast({6, 0, 14});
  ASSERT_TRUE(RunUntil([&] { return t.Destroyed(); }, 0.5));
  const double hit = Now();
  Run(1.0);
  // A second blast and a direct hit before the removal.
  Blast({6, 0, 14});
  Run(0.1);
  t.Dg(50);
  for (const auto& part : t.EnemyParts) {
    SCOPED_TRACE(part->name());
    EXPECT_EQ(part->GetComponents<sp::Rigidbody>().size(), 1u);
    EXPECT_EQ(part->GetComponents<sp::BoxCollider>().size(), 1u);
  }
  EXPECT_LT(t.EnemyParts[1]->transform().position().y, 1.9f) << "the barrels fell";
  EXPECT_EQ(Kills(), 0) << "no kill for a turret";
  // The time already spent is subtracted: with about 1.1 s gone this runs 0.75 s. A timer
  // restarted by the second blast would end near 3 s and still hold the turret at the 2.05 s
  // check.
  Run(1.85 - (Now() - hit));
  EXPECT_TRUE(turret);
  Run(2.05 - (Now() - hit));
  EXPECT_FALSE(turret) << "removed 2 s after the first hit, not after the last";
}

TEST_F(VehicleTurretTest, ASubmarineLooksUpThePlayerAndLiesInItsHarbour) {
  LoadVehicleArena();
  sp::GameObject& sub = Vehicle("submarine", "", {10, 0, 10}, {}, 0.0f);
  Frames(1);
  auto* marker = sub.GetComponent<enemies::Sub_Controller>();
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->Player.Get(), player_);
  EXPECT_LT(sub.transform().position().y, 0.0f) << "its keel is under the water line";
  EXPECT_NE(scene().Find("Harbour"), nullptr);
  EXPECT_EQ(Kills(), 0);
}

} // namespace
