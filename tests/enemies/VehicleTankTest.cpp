// Real tanks on the arena's navigation mesh: the drive to stand-by and the turret swap, the
// main gun and IamIn, the two hits that destroy a tank, its pieces, wreck and removal, and the
// enemy shell that hurts only through its explosion while other projectiles hurt the enemies
// around the impact.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "anim/LegacyAnimation.hpp"
#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "core/Transform.hpp"
#include "enemies/BlastForce.hpp"
#include "enemies/Enemy_Controller.hpp"
#include "enemies/Heli.hpp"
#include "enemies/OilDrum_Explosion.hpp"
#include "enemies/TankController.hpp"
#include "enemies/Tank_Bullet.hpp"
#include "enemies/VehicleFixture.hpp"
#include "enemies/VehicleParts.hpp"
#include "physics/BoxCollider.hpp"
#include "physics/Rigidbody.hpp"
#include "scenes/EnemyFactory.hpp"
#include "scenes/VehicleTemplates.hpp"

namespace {

using enemies::TankController;

// Adds tanks with a default drive of 13 units, from z = 15 to z = 2, and shells whose name and
// blast push can be chosen. Those two choices let a test tell damage from the shell's impact apart
// from damage by its explosion.
class VehicleTankTest : public enemiestest::VehicleFixture {
protected:
  // A tank driving from 15 units ahead of the player's line to its stand-by point.
  TankController& Tank(const std::string& model = "JS 122", glm::vec3 at = {0, 0, 15}, glm::vec3 standby = {0, 0, 2}) {
    return *Vehicle("tank", model, at, standby).GetComponent<TankController>();
  }
  // Shells in flight or gone off (their explosions stay a while).
  int Shells() { return Named("Bomb") + Named("Shell_Explosion"); }
  bool ReachStandby(TankController& t) {
    // Gives up after 20 s and then answers false, so callers assert on it before relying on a
    // parked tank.
    return RunUntil([&] { return t.Standby_Check; }, 20.0);
  }
  // A shell falling onto the ground at `at`; `bomb` names it as the enemies name theirs, and
  // its explosion keeps or loses its blast push.
  void Shell(glm::vec3 at, bool bomb, bool blastPush) {
    // Starts 1.5 units above the ground and points straight down, so it lands at the given spot.
    sp::GameObject& shell = scene().Instantiate(scenes::VehicleTemplates::Shell(scene()), at + glm::vec3(0, 1.5f, 0),
                                                enemies::LookRotation({0, -1, 0}));
    // Written on each call, on as well as off, so the push follows this call's argument and not an
    // earlier one.
    if (auto* explosion = shell.GetComponent<enemies::Tank_Bullet>()->Explosion.Get())
      explosion->GetComponent<enemies::BlastForce>()->SetEnabled(blastPush);
    // Renamed before a frame runs, so the shell already carries the name when it hits.
    if (bomb) shell.SetName("Bomb");
  }
};

TEST_F(VehicleTankTest, DrivesToItsStandbyPointThenSwapsTurretsTrainsThemOnThePlayerAndShells) {
  LoadVehicleArena();
  TankController& t = Tank();
  Frames(1);
  EXPECT_TRUE(t.FakeTurret->activeSelf());
  EXPECT_FALSE(t.Turret->activeSelf());
  EXPECT_EQ(t.Tank_Life, 50);
  EXPECT_EQ(t.gameObject().tag(), "EnemyBody");
  ASSERT_NE(t.Player.Get(), nullptr);
  EXPECT_EQ(t.Player->name(), "PlayerBody");
  Run(1.0);
  EXPECT_FALSE(t.Standby_Check);
  EXPECT_FALSE(t.Lets_Fire) << "no shell while driving";
  ASSERT_TRUE(ReachStandby(t));
  EXPECT_LT(glm::distance(t.transform().position(), t.StandBy_Position->transform().position()), 1.6f);
  EXPECT_FALSE(t.FakeTurret->activeSelf());
  EXPECT_TRUE(t.Turret->activeSelf());
  // The main gun is started one frame after the turrets are swapped.
  Frames(1);
  EXPECT_TRUE(t.Lets_Fire);
  // The two waits add up to 4.6 s and enclose the 4.5 s delay: nothing at 4.3, one shell by the
  // end.
  Run(4.3);
  EXPECT_EQ(Shells(), 0);
  Run(0.3);
  EXPECT_EQ(Shells(), 1) << "a shell after 4.5 s";
  EXPECT_TRUE(t.gameObject().GetComponent<sp::LegacyAnimation>()->IsPlaying("Tank1_Turret_Fire"));
  // Turret, mount and gun end up looking at the player.
  for (sp::GameObject* part : {t.Turret.Get(), t.Mg_Body.Get(), t.MachineGun.Get()}) {
    const glm::vec3 to = glm::normalize(t.Player->transform().position() - part->transform().position());
    EXPECT_GT(glm::dot(part->transform().forward(), to), 0.98f) << part->name();
  }
}

TEST_F(VehicleTankTest, TheMachineGunFiresWhileDrivingAndStopsAtStandby) {
  LoadVehicleArena();
  TankController& t = Tank();
  Run(2.0);
  EXPECT_GE(Named("Tank_MgBullet"), 1) << "the scene starts the machine gun";
  ASSERT_TRUE(ReachStandby(t));
  // Long enough for bullets fired before the stop to disappear as well, since those would still be
  // counted.
  Run(3.0);
  EXPECT_EQ(Named("Tank_MgBullet"), 0) << "its cycle ends once the main gun is started";
}

TEST_F(VehicleTankTest, IamInStopsTheMainGunForGood) {
  LoadVehicleArena();
  TankController& t = Tank("T-90");
  ASSERT_TRUE(ReachStandby(t));
  // Set on arrival, well before the first shell is due after 4.5 s.
  t.IamIn = true;
  Run(5.0);
  EXPECT_EQ(Shells(), 0);
  t.IamIn = false;
  // More than two firing periods, so a cycle that had merely been paused would show up as a shell.
  Run(10.0);
  EXPECT_EQ(Shells(), 0) << "clearing it does not restart the cycle";
}

TEST_F(VehicleTankTest, TwoBlastsDestroyItOnceIntoPiecesBesideItsWreckAndItGoesSixSecondsLater) {
  LoadVehicleArena();
  TankController& t = Tank();
  ASSERT_TRUE(ReachStandby(t));
  const glm::vec3 at = t.transform().position();
  // The blast lands 3 units to the side. It takes the whole life of 50, but a tank at zero is
  // destroyed only by a further hit, which the second blast brings.
  Blast(at + glm::vec3(3, 0, 0));
  Run(0.1);
  EXPECT_EQ(t.Tank_Life, 0) << "one collider in reach: one hit of 50";
  EXPECT_FALSE(t.DieCheck);
  EXPECT_EQ(Kills(), 0);
  Blast(at + glm::vec3(-3, 0, 0));
  // Kept short because the pieces change soon after the death. They start with mass 1000 and drag
  // 10, and the checks after the next 0.3 s find the drag gone and the hatch lighter.
  Run(0.05);
  ASSERT_TRUE(t.DieCheck);
  const double died = Now();
  EXPECT_TRUE(t.Destroyed_Check);
  EXPECT_EQ(Kills(), 1);
  EXPECT_FALSE(t.enabled());
  EXPECT_FALSE(t.Gunner->activeSelf());
  EXPECT_FALSE(t.Bodies[0]->activeSelf());
  EXPECT_TRUE(t.Bodies[1]->activeSelf()) << "the wreck";
  for (const auto& part : t.EnemyParts) {
    SCOPED_TRACE(part->name());
    auto* body = part->GetComponent<sp::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(part->GetComponents<sp::BoxCollider>().size(), 1u) << "the hatch's own box is replaced";
    EXPECT_FLOAT_EQ(body->mass, 1000.0f);
    EXPECT_FLOAT_EQ(body->drag, 10.0f);
  }
  // Hits the dead tank directly and by blast; neither may count another kill.
  t.Dg(50);
  Blast(at);
  Run(0.3);
  EXPECT_EQ(Kills(), 1) << "no second kill";
  for (const auto& part : t.EnemyParts) {
    auto* body = part->GetComponent<sp::Rigidbody>();
    EXPECT_FLOAT_EQ(body->drag, 0.0f) << part->name();
    // The hatch is the piece that ends with its own mass of 100 and a box of fixed size.
    if (part->name() == "polySurface646") {
      EXPECT_FLOAT_EQ(body->mass, 100.0f);
      EXPECT_EQ(part->GetComponent<sp::BoxCollider>()->size, TankController::kHatchSize);
    }
  }
  // From here the tank may vanish, so only the handle is used. The waits are reckoned from the
  // noted time of death, as 5.8 and 6.1 s in total.
  sp::Handle<sp::GameObject> tank(&t.gameObject());
  Run(5.8 - (Now() - died));
  EXPECT_TRUE(tank) << "still there before 6 s";
  Run(6.1 - (Now() - died));
  EXPECT_FALSE(tank);
}

TEST_F(VehicleTankTest, ADrivingTankIsUntouchedByImpactsAndDrumsButHitOnceAtStandby) {
  LoadVehicleArena();
  // A drive of 28 units, so the tank is still on its way when the impacts come after 1 s.
  TankController& t = Tank("T-90", {0, 0, 30}, {0, 0, 2});
  Run(1.0);
  ASSERT_FALSE(t.Standby_Check);
  // A projectile that is not the enemies' own, its explosion without a push, beside the tank.
  Shell(t.transform().position() + glm::vec3(4, 0, 0), false, false);
  sp::GameObject& holder = scene().CreateObject("Drums");
  sp::GameObject& drum =
      scenes::EnemyFactory::PlaceDrum(scene(), holder, t.transform().position() + glm::vec3(-5, 0, 0));
  // Clearing the reference keeps the drum's explosion object, and with it the blast push, out of
  // the result.
  drum.GetComponent<enemies::OilDrum_Explosion>()->Explosion = nullptr;
  Frames(1);
  drum.SendMessageUpwards("Explode");
  Run(0.6);
  // Proves that the shell did hit something; otherwise an unchanged life of 50 would say nothing.
  EXPECT_EQ(Named("Tank_Shell"), 0) << "the projectile went off";
  EXPECT_EQ(t.Tank_Life, 50);
  ASSERT_TRUE(ReachStandby(t));
  // The same shell at the same distance as before, so the only change that matters is that the
  // tank now stands by.
  Shell(t.transform().position() + glm::vec3(4, 0, 0), false, false);
  Run(0.3);
  EXPECT_EQ(t.Tank_Life, 0);
  Shell(t.transform().position() + glm::vec3(4, 0, 0), false, false);
  Run(0.3);
  EXPECT_TRUE(t.DieCheck);
  EXPECT_EQ(Kills(), 1);
}

TEST_F(VehicleTankTest, ABombHurtsOnlyThroughItsExplosionWhileOtherShellsHitTanksHeli1AndSoldiersWithinEight) {
  LoadVehicleArena();
  // Placed on its own stand-by point, so it arrives almost at once.
  TankController& t = Tank("JS 122", {10, 0, 8}, {10, 0, 8});
  ASSERT_TRUE(ReachStandby(t));
  // The impact is 5 units from the tank. The two helicopters mirror each other at about 5.7 units,
  // so only their names differ, and the soldiers at 7.5 and 8.5 units lie on either side of the
  // reach of 8.
  const glm::vec3 impact = t.transform().position() + glm::vec3(0, 0, -5);
  auto& heli1 = *Vehicle("heli", "Heli1", impact + glm::vec3(-4, 4, 0), impact + glm::vec3(-4, 4, 0))
                     .GetComponent<enemies::Heli>();
  auto& heli =
      *Vehicle("heli", "Heli", impact + glm::vec3(4, 4, 0), impact + glm::vec3(4, 4, 0)).GetComponent<enemies::Heli>();
  enemies::Enemy_Controller& nearSoldier = Soldier(0, 0, impact + glm::vec3(0, 0, -7.5f));
  enemies::Enemy_Controller& farSoldier = Soldier(0, 0, impact + glm::vec3(-8.5f, 0, 0));
  Frames(2);
  // The first shell bears the enemies' name and the second does not, with the same spot and no
  // push for both. The name alone makes the difference.
  Shell(impact, true, false);
  Run(0.5);
  EXPECT_EQ(t.Tank_Life, 50);
  EXPECT_TRUE(heli1.enabled());
  EXPECT_FALSE(nearSoldier.Dead);
  EXPECT_EQ(Kills(), 0);
  Shell(impact, false, false);
  Run(0.5);
  EXPECT_EQ(t.Tank_Life, 0) << "a tank on stand-by takes 50";
  EXPECT_FALSE(heli1.enabled()) << "\"Heli1\" is destroyed";
  EXPECT_TRUE(heli.enabled()) << "\"Heli\" is not looked for";
  EXPECT_TRUE(nearSoldier.Dead);
  EXPECT_TRUE(nearSoldier.Exploded);
  EXPECT_FALSE(farSoldier.Dead);
  // The kills are "Heli1" and the near soldier. The tank is down to 0 but not yet destroyed, so it
  // is not counted.
  EXPECT_EQ(Kills(), 2);
}

TEST_F(VehicleTankTest, TheEnemyShellsExplosionHurtsThePlayer) {
  LoadVehicleArena();
  Frames(1);
  // Lands 1.5 units beside the player, so the damage must be above zero yet below the full amount.
  Shell(enemiestest::kPlayerAt + glm::vec3(1.5f, 0, 0), true, false);
  Run(0.5);
  ASSERT_FALSE(playerProbe_->damage.empty());
  EXPECT_GT(playerProbe_->damage[0], 0.0f);
  EXPECT_LT(playerProbe_->damage[0], scenes::VehicleTemplates::kShellDamage);
}

} // namespace
