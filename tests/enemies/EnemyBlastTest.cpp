// What kills in an area: the oil drum (twice when shot twice, reach 8 units exclusive), the
// blast push ("Dg" once per collider, bodies thrown, soldiers unhurt) and the destroyed prop
// that takes the soldiers within 6 units with it.

#include <gtest/gtest.h>

#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "core/Transform.hpp"
#include "enemies/BlastForce.hpp"
#include "enemies/DamageableObject.hpp"
#include "enemies/Enemy_Controller.hpp"
#include "enemies/OilDrum_Explosion.hpp"
#include "enemies/SoldierFixture.hpp"
#include "physics/BoxCollider.hpp"
#include "physics/Rigidbody.hpp"
#include "render/MeshRenderer.hpp"
#include "scenes/EnemyFactory.hpp"

namespace {

using enemies::Enemy_Controller;
using enemiestest::HitProbe;

class EnemyBlastTest : public enemiestest::SoldierFixture {
protected:
  // Objects already marked for destruction can still be in the scene's list, so they are left out
  // of the count.
  int Count(const std::string& name) {
    int n = 0;
    for (const auto& o : scene().Objects())
      if (o->name() == name && !o->IsDestroying()) ++n;
    return n;
  }
};

TEST_F(EnemyBlastTest, ADrumShotTwiceExplodesTwiceAndKillsOnlyWithinEightUnits) {
  LoadArena();
  const glm::vec3 drumAt{0, 0, 10};
  sp::GameObject& holder = scene().CreateObject("Drums");
  sp::GameObject& drum = scenes::EnemyFactory::PlaceDrum(scene(), holder, drumAt);
  sp::Handle<sp::GameObject> drumHandle(&drum);
  EXPECT_EQ(drum.tag(), "OilDrums");
  Enemy_Controller& near = Soldier(0, 0, drumAt + glm::vec3(7.9f, 0, 0));
  // The offset lies along one axis with whole numbers, so the distance is exactly 8 with no
  // rounding, and the test can tell "less than" from "at most".
  Enemy_Controller& edge = Soldier(0, 0, drumAt + glm::vec3(0, 0, 8.0f));
  // It carries the soldiers' tag but no Enemy_Controller, and stands 1 unit from the drum, so the
  // blast has to cope with such an object and must not count it as a kill.
  sp::GameObject& crate = scene().CreateObject("Crate"); // an enemy that is no soldier
  crate.SetTag("EnemyBody");
  crate.transform().SetPosition(drumAt + glm::vec3(1, 0, 0));
  Frames(1);
  drum.SendMessageUpwards("Explode"); // as the player's shot delivers it
  // Later waits are given as a target time minus what has passed since this moment, so the
  // rounding of each wait to whole frames does not add up.
  const double first = Now();
  EXPECT_FALSE(drum.GetComponent<sp::MeshRenderer>()->enabled());
  EXPECT_EQ(Count("Drum_Explosion"), 1);
  // A condition that is never true makes RunUntil use up its whole time, which turns it into a
  // plain wait.
  RunUntil([] { return false; }, 0.1);
  drum.SendMessageUpwards("Explode"); // its collider is still there
  EXPECT_EQ(Count("Drum_Explosion"), 2) << "a second explosion";
  // The checks at 0.28 s and 0.32 s close in on the 0.3 s delay from both sides.
  RunUntil([] { return false; }, 0.28 - (Now() - first));
  EXPECT_FALSE(near.Dead) << "the damage comes 0.3 s after the blast";
  RunUntil([] { return false; }, 0.32 - (Now() - first));
  EXPECT_TRUE(near.Dead);
  EXPECT_TRUE(near.Exploded);
  EXPECT_FALSE(edge.Dead) << "exactly 8 units away is out of reach";
  EXPECT_EQ(Kills(), 1);
  // The second explosion came about 0.1 s after the first, so its damage falls due near 0.4 s and
  // has happened by 0.45 s.
  RunUntil([] { return false; }, 0.45 - (Now() - first));
  EXPECT_EQ(Kills(), 1) << "the second blast finds the soldier dead";
  EXPECT_FALSE(edge.Dead);
  // A second after the damage is about 1.3 s for the first blast and 1.4 s for the second. Both
  // lie between this check at 1.25 s and the one at 1.5 s.
  RunUntil([] { return false; }, 1.25 - (Now() - first));
  EXPECT_TRUE(drumHandle) << "kept a second after the damage";
  RunUntil([] { return false; }, 1.5 - (Now() - first));
  EXPECT_FALSE(drumHandle);
}

TEST_F(EnemyBlastTest, ABlastSendsDgOncePerColliderAndThrowsTheBodiesButNotTheSoldiers) {
  LoadArena();
  const glm::vec3 centre{0, 0, 10};
  sp::GameObject& twin = scene().CreateObject("TwoColliders");
  twin.transform().SetPosition(centre + glm::vec3(5, 0, 0));
  auto& twinProbe = twin.AddComponent<HitProbe>();
  // Boxes one unit wide at -0.6 and 0.6 leave a gap of 0.2 between them, from -0.1 to 0.1. The
  // probe sits on their parent, so a hit on either part is recorded in the same list.
  for (float dz : {-0.6f, 0.6f}) {
    sp::GameObject& part = scene().CreateObject("Part", &twin.transform());
    part.transform().SetLocalPosition({0, 0.5f, dz});
    part.AddComponent<sp::BoxCollider>().SetSize({1, 1, 1});
  }
  sp::GameObject& far = scene().CreateObject("Far");
  far.transform().SetPosition(centre + glm::vec3(-23.5f, 0, 0));
  far.AddComponent<sp::BoxCollider>();
  auto& farProbe = far.AddComponent<HitProbe>();
  sp::GameObject& crate = scene().CreateObject("Crate");
  crate.transform().SetPosition(centre + glm::vec3(0, 0.6f, 6));
  crate.AddComponent<sp::BoxCollider>();
  auto& crateBody = crate.AddComponent<sp::Rigidbody>();
  crateBody.mass = 10;
  // Without gravity or any other push, the speed measured later can only come from the blast.
  crateBody.useGravity = false;
  // At 4 units the soldier is closer than the two colliders at 5 and the crate at 6, which are
  // both affected, so distance cannot be the reason it stays unhurt.
  Enemy_Controller& soldier = Soldier(2, 0, centre + glm::vec3(0, 0, -4));
  Frames(1);
  const int life = soldier.Life;
  sp::GameObject& blast = scene().CreateObject("Blast");
  blast.transform().SetPosition(centre);
  blast.AddComponent<enemies::BlastForce>().Power = 200;
  Frames(1); // it starts, then waits a frame
  EXPECT_TRUE(twinProbe.dg.empty());
  Frames(2);
  EXPECT_EQ(twinProbe.dg, (std::vector<int>{50, 50})) << "one per collider";
  EXPECT_TRUE(farProbe.dg.empty());
  EXPECT_GT(crateBody.velocity().z, 0.5f) << "thrown away from the blast";
  EXPECT_EQ(soldier.Life, life);
  EXPECT_FALSE(soldier.Dead) << "soldiers have no Dg";
}

TEST_F(EnemyBlastTest, ADestroyedPropKillsTheSoldiersWithinSixUnitsOnly) {
  LoadArena();
  const glm::vec3 propAt{0, 0, 10};
  sp::GameObject& prop = scene().CreateObject("FuelTank");
  prop.transform().SetPosition(propAt);
  prop.AddComponent<sp::BoxCollider>();
  auto& damageable = prop.AddComponent<enemies::DamageableObject>();
  // With 30 points, the single hit of 40 below is enough to destroy the prop.
  damageable.maxHealth = damageable.health = 30;
  Enemy_Controller& near = Soldier(0, 0, propAt + glm::vec3(5.9f, 0, 0));
  // Exactly 6 units away along one axis, so the limit itself is tested and must be out of reach.
  Enemy_Controller& edge = Soldier(2, 0, propAt + glm::vec3(0, 0, -6.0f));
  sp::GameObject& vehicle = scene().CreateObject("Heli");
  vehicle.SetTag("EnemyBody");
  vehicle.transform().SetPosition(propAt + glm::vec3(1, 0, 0));
  auto& vehicleProbe = vehicle.AddComponent<HitProbe>();
  Frames(2);
  // The list holds both soldiers and the vehicle, so it is not narrowed by distance or kind when
  // it is filled. The choice of who dies has to be made when the prop is destroyed.
  ASSERT_EQ(damageable.Enemies.size(), 3u);
  damageable.Damage(40.0f);
  EXPECT_EQ(damageable.deaths, 1);
  EXPECT_TRUE(near.Dead);
  EXPECT_TRUE(near.Exploded);
  EXPECT_FALSE(edge.Dead);
  // The vehicle is in the list and only 1 unit away, yet it must receive neither kind of damage
  // message.
  EXPECT_TRUE(vehicleProbe.damage.empty() && vehicleProbe.dg.empty());
  EXPECT_EQ(Kills(), 1);
}

TEST_F(EnemyBlastTest, APropSwitchedOffOrDyingBeforeItsFirstFrameKillsNobody) {
  LoadArena();
  const glm::vec3 propAt{0, 0, 10};
  Enemy_Controller& soldier = Soldier(0, 0, propAt + glm::vec3(2, 0, 0));
  Frames(1);
  {
    SCOPED_TRACE("switched off");
    sp::GameObject& prop = scene().CreateObject("Prop");
    prop.transform().SetPosition(propAt);
    auto& d = prop.AddComponent<enemies::DamageableObject>();
    Frames(1);
    // The soldier has to be in the list first; otherwise it would survive for the reason tested in
    // the second block and not because the component is off.
    ASSERT_FALSE(d.Enemies.empty());
    d.SetEnabled(false);
    d.Damage(500.0f);
    d.Die();
    EXPECT_EQ(d.deaths, 0);
    EXPECT_FALSE(soldier.Dead);
  }
  {
    SCOPED_TRACE("before its first frame");
    sp::GameObject& prop = scene().CreateObject("Prop");
    prop.transform().SetPosition(propAt);
    auto& d = prop.AddComponent<enemies::DamageableObject>();
    // No frame runs between adding the component and this hit, so the list has not been filled,
    // although the soldier is only 2 units away.
    d.Damage(500.0f);
    EXPECT_EQ(d.deaths, 1) << "the prop itself dies";
    EXPECT_FALSE(soldier.Dead) << "its list of enemies is still empty";
  }
}

} // namespace
