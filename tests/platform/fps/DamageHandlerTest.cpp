// The damage handler and the damageable prop: intake of the "Damage" message as a real and as a
// whole number, a death that happens once and only while the component is on, death spawns,
// and the prop's removal or respawn.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "fps/DamageableProp.hpp"
#include "platform/fps/FpsFixture.hpp"

namespace {

using sp::fps::Activity;
using sp::fps::DamageableProp;
using sp::fps::DamageHandler;

// Counts deaths and halves every hit (an armour rule).
class ArmouredHandler final : public sp::ComponentOf<ArmouredHandler, DamageHandler> {
public:
  static constexpr const char* kTypeName = "TestArmouredHandler";
  static void Reflect(sp::TypeBuilder<ArmouredHandler>&) {}
  // Halves the amount before it reaches health, so a test has to count half of each hit it sends.
  float AdjustDamage(float amount) override { return amount * 0.5f; }
  // Does not call the base class. The spawns and the Dead activity still happen with this handler,
  // so they do not depend on this hook.
  void OnDeath() override { ++deaths; }
  int deaths = 0;
};

class DamageHandlerTest : public sptest::FpsFixture {};

TEST_F(DamageHandlerTest, TakesTheDamageMessageAsARealAndAsAWholeNumberFromBelow) {
  sp::GameObject& root = scene().CreateObject("Player");
  auto& h = root.AddComponent<DamageHandler>();
  h.maxHealth = h.health = 100.0f;
  // The handler sits on the parent only, so a hit on the arm has to climb to reach it.
  sp::GameObject& limb = scene().CreateObject("Arm", &root.transform());
  Frames(1);
  EXPECT_FLOAT_EQ(h.health, 100.0f) << "starts full";
  limb.SendMessageUpwards("Damage", sp::Value(12.5f));
  EXPECT_FLOAT_EQ(h.health, 87.5f);
  // A whole number this time, where the first hit was a real one; both must be subtracted the same
  // way.
  limb.SendMessageUpwards("Damage", sp::Value(10));
  EXPECT_FLOAT_EQ(h.health, 77.5f);
  // The bad values are each refused for a reason: a negative one would heal, and a NaN would stay
  // in health for good, since every later sum with it is NaN again.
  for (float bad : {-5.0f, 0.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
    root.SendMessage("Damage", sp::Value(bad));
  EXPECT_FLOAT_EQ(h.health, 77.5f) << "no healing, no poisoning through the damage message";
  // 77.5 + 50 would be 127.5, so the limit of 100 takes effect.
  h.Heal(50.0f);
  EXPECT_FLOAT_EQ(h.health, 100.0f) << "healing stops at the maximum";
}

TEST_F(DamageHandlerTest, DiesOnceWithItsSpawnsAndTheDeadActivity) {
  sp::GameObject& body = scene().CreateTemplate("Corpse");
  sp::GameObject& root = scene().CreateObject("Player");
  root.transform().SetPosition({3, 1, 2});
  auto& acts = root.AddComponent<sp::fps::Activities>();
  auto& h = root.AddComponent<ArmouredHandler>();
  h.maxHealth = h.health = 20.0f;
  // The handler keeps a reference to the template, and a death places a copy of it in the scene.
  h.deathSpawns.emplace_back(&body);
  Frames(1);
  ASSERT_TRUE(acts.TryStart(Activity::Run));
  root.SendMessage("Damage", sp::Value(30.0f)); // halved to 15
  EXPECT_FLOAT_EQ(h.health, 5.0f);
  EXPECT_EQ(h.deaths, 0);
  // The first hit kills: 5 - 100 / 2 = -45. The second hit and Kill() then meet a handler that is
  // already dead and must change neither health nor the death count.
  root.SendMessage("Damage", sp::Value(100.0f));
  root.SendMessage("Damage", sp::Value(100.0f));
  h.Kill();
  EXPECT_EQ(h.deaths, 1) << "dies once however often it is hit";
  EXPECT_TRUE(h.IsDead());
  EXPECT_FLOAT_EQ(h.health, -45.0f) << "the first overkill counts, later hits are ignored";
  EXPECT_TRUE(acts.IsActive(Activity::Dead));
  EXPECT_FALSE(acts.IsActive(Activity::Run));
  ASSERT_EQ(scene().CountWithName("Corpse"), 1u);
  // The position shows that the corpse took its place from the dying object, which was moved away
  // from the origin for this.
  EXPECT_EQ(scene().Find("Corpse")->transform().position(), glm::vec3(3, 1, 2)) << "spawned where it died";
}

TEST_F(DamageHandlerTest, AnInstantKillFlagMakesTheNextHitFatalAndIsClearedByTheDeath) {
  sp::GameObject& root = scene().CreateObject("Tower");
  auto& h = root.AddComponent<ArmouredHandler>();
  h.maxHealth = h.health = 500.0f;
  Frames(1);
  h.instantKill = true;
  // The armour would halve this hit to 0.5 and leave 499.5 of 500, so only the flag can explain
  // the death.
  root.SendMessage("Damage", sp::Value(1));
  EXPECT_EQ(h.deaths, 1);
  EXPECT_LE(h.health, 0.0f);
  // The flag must not survive the death, or it would make a hit after a revival fatal too.
  EXPECT_FALSE(h.instantKill);
}

TEST_F(DamageHandlerTest, ASwitchedOffHandlerLosesHealthButDoesNotDie) {
  sp::GameObject& root = scene().CreateObject("Player");
  auto& h = root.AddComponent<ArmouredHandler>();
  h.maxHealth = h.health = 10.0f;
  Frames(1);
  h.SetEnabled(false);
  root.SendMessage("Damage", sp::Value(40.0f));
  // The hit is halved to 20, and 10 - 20 = -10: switched off, the handler still takes messages and
  // applies its armour.
  EXPECT_FLOAT_EQ(h.health, -10.0f);
  EXPECT_EQ(h.deaths, 0);
  // Being dead is a state of its own and does not follow from health below zero.
  EXPECT_FALSE(h.IsDead());
}

TEST_F(DamageHandlerTest, APropIsRemovedOrComesBackAfterItsRespawnDelay) {
  sp::GameObject& crate = scene().CreateObject("Crate");
  auto& prop = crate.AddComponent<DamageableProp>();
  prop.maxHealth = prop.health = 30.0f;
  prop.respawn = true;
  prop.respawnDelay = 2.0f;
  sp::GameObject& barrel = scene().CreateObject("Barrel");
  auto& barrelProp = barrel.AddComponent<DamageableProp>();
  barrelProp.maxHealth = barrelProp.health = 5.0f;
  Frames(1);

  // One point more than its health, so a single hit is enough.
  crate.SendMessage("Damage", sp::Value(31));
  EXPECT_EQ(prop.deaths, 1);
  EXPECT_FALSE(crate.activeSelf()) << "hidden while it waits";
  // 1.9 s and then 0.2 s more put the two checks on either side of the 2 s delay. The wait has to
  // go on while the object is inactive, or it would never come back.
  Seconds(1.9);
  EXPECT_FALSE(crate.activeSelf());
  Seconds(0.2);
  EXPECT_TRUE(crate.activeSelf());
  EXPECT_FALSE(prop.IsDead());
  // Coming back fills the health up again and clears the dead state, which is what lets the next
  // hit count as a new death.
  EXPECT_FLOAT_EQ(prop.health, 30.0f);
  crate.SendMessage("Damage", sp::Value(31));
  EXPECT_EQ(prop.deaths, 2) << "it can die again after coming back";

  barrel.SendMessage("Damage", sp::Value(6.0f));
  Frames(1);
  // The barrel is looked up by name, because the reference to it must not be used once the object
  // is gone.
  EXPECT_EQ(scene().Find("Barrel"), nullptr) << "a prop that does not respawn is removed";
}

} // namespace
