// The radius explosion: damage falling off with distance, one share per receiver, bodies
// pushed away, the exclusion hook, cover, and the plain message for objects without hit points.

#include <gtest/gtest.h>

#include "fps/FirstPersonLook.hpp"
#include "fps/RadiusExplosion.hpp"
#include "platform/fps/FpsFixture.hpp"

namespace {

using sp::fps::DamageHandler;
using sp::fps::RadiusExplosion;

// A game's rule: nothing under a top-level object named "Friends" is touched.
class FriendlyExplosion final : public sp::ComponentOf<FriendlyExplosion, RadiusExplosion> {
public:
  static constexpr const char* kTypeName = "TestFriendlyExplosion";
  static void Reflect(sp::TypeBuilder<FriendlyExplosion>&) {}
  bool Excludes(const sp::Collider& c) override {
    // Going up to the root covers objects at every depth below "Friends", and the root itself.
    return c.gameObject().transform().root().gameObject().name() == "Friends";
  }
};

// Records plain damage messages.
class DamageListener final : public sp::ComponentOf<DamageListener> {
public:
  static constexpr const char* kTypeName = "TestDamageListener";
  // Registering the method under "Damage" lets a message of that name reach it, so this object can
  // be hurt without a DamageHandler.
  static void Reflect(sp::TypeBuilder<DamageListener>& t) { t.Op("Damage", &DamageListener::Damage); }
  void Damage(float amount) { taken.push_back(amount); }
  // One entry per delivery, so a test can check how often the message came as well as how much it
  // carried.
  std::vector<float> taken;
};

// Targets start with 1000 hit points, ten times the default blast, so health lost can be read
// directly as damage dealt.
class RadiusExplosionTest : public sptest::FpsFixture {
protected:
  DamageHandler& Target(const std::string& name, glm::vec3 at, sp::Transform* parent = nullptr) {
    sp::GameObject& o = StaticBox(name, at, {0.5f, 0.5f, 0.5f});
    if (parent) o.transform().SetParent(parent);
    auto& h = o.AddComponent<DamageHandler>();
    h.maxHealth = h.health = 1000.0f;
    return h;
  }
  template <class E = RadiusExplosion>
  E& Blast(glm::vec3 at, float radius = 5.0f, float damage = 100.0f) {
    sp::GameObject& o = scene().CreateObject("Blast");
    o.transform().SetPosition(at);
    // The blast does not go off while the component is being added, which leaves time to set its
    // radius, damage and other options before the next frame or a call to Explode.
    auto& e = o.AddComponent<E>();
    e.radius = radius;
    e.damage = damage;
    return e;
  }
};

TEST_F(RadiusExplosionTest, DamageFallsOffLinearlyToNothingAtTheRadius) {
  struct Case {
    float distance, expectedDamage;
  };
  // With radius 5 and damage 100 the share is 100 x (1 - distance / 5): 80 at 1 unit, 50 at 2.5
  // and 20 at 4. At 6 units nothing is left. The distances are to the boxes' centres, not to their
  // nearest faces.
  const Case cases[] = {{0.0f, 100.0f}, {1.0f, 80.0f}, {2.5f, 50.0f}, {4.0f, 20.0f}, {6.0f, 0.0f}};
  std::vector<DamageHandler*> targets;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // Each target on its own ray out from the centre so none shelters another.
    const float angle = static_cast<float>(i) * 1.2f;
    targets.push_back(
        &Target("T" + std::to_string(i), glm::vec3(std::cos(angle), 0, std::sin(angle)) * cases[i].distance));
  }
  Frames(2);
  auto& blast = Blast({0, 0, 0});
  Frames(1);
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_NEAR(1000.0f - targets[i]->health, cases[i].expectedDamage, 0.01f) << "at " << cases[i].distance;
  // Four of the five targets; the one at 6 units lies outside the radius and is not counted.
  EXPECT_EQ(blast.targetsHit, 4);
  // The blast has already gone off during the frame. A second share of 80 would leave 840 in place
  // of 920.
  blast.Explode();
  EXPECT_NEAR(targets[1]->health, 920.0f, 0.01f) << "goes off once";
}

TEST_F(RadiusExplosionTest, AReceiverWithManyCollidersIsHurtOnceAndBodiesArePushedAway) {
  // The soldier has no collider of its own and is reached only through its three parts.
  sp::GameObject& soldier = scene().CreateObject("Soldier");
  auto& life = soldier.AddComponent<DamageHandler>();
  life.maxHealth = life.health = 1000.0f;
  // The parts lie about 2.0, 2.06 and 2.24 units from the blast, worth roughly 60, 59 and 55
  // damage. A single share therefore falls between 55 and 61, whichever part supplies it, while
  // all three together would take about 174.
  for (int i = 0; i < 3; ++i)
    StaticBox("Part" + std::to_string(i), {2.0f, 0.5f * static_cast<float>(i), 0}, {0.3f, 0.3f, 0.3f})
        .transform()
        .SetParent(&soldier.transform());
  sp::GameObject& crate = scene().CreateObject("Crate");
  // The crate stands on the -x side, so being pushed away from the centre means a negative x
  // velocity.
  crate.transform().SetPosition({-2, 0, 0});
  crate.AddComponent<sp::BoxCollider>();
  auto& body = crate.AddComponent<sp::Rigidbody>();
  body.SetUseGravity(false);
  Frames(2);
  Blast({0, 0, 0});
  Frames(2);
  EXPECT_GT(life.health, 1000.0f - 61.0f) << "one share, not one per collider";
  EXPECT_LT(life.health, 1000.0f - 55.0f);
  EXPECT_LT(body.velocity().x, -0.5f) << "pushed away from the centre";
}

TEST_F(RadiusExplosionTest, TheExclusionHookSparesWholeGroupsAndCoverShelters) {
  sp::GameObject& friends = scene().CreateObject("Friends");
  // Buddy and Enemy are equally far from the blast on opposite sides, so only the exclusion can
  // explain a difference in their health.
  auto& buddy = Target("Buddy", {1, 0, 0}, &friends.transform());
  auto& enemy = Target("Enemy", {-1, 0, 0});
  sp::GameObject& ball = scene().CreateObject("Ball", &friends.transform());
  ball.transform().SetPosition({0, 0, 1.5f});
  ball.AddComponent<sp::BoxCollider>();
  auto& body = ball.AddComponent<sp::Rigidbody>();
  // With gravity off, an excluded body should have no velocity at all, so the check can ask for
  // zero.
  body.SetUseGravity(false);
  Frames(2);
  Blast<FriendlyExplosion>({0, 0, 0});
  Frames(2);
  EXPECT_FLOAT_EQ(buddy.health, 1000.0f);
  EXPECT_LT(enemy.health, 1000.0f);
  EXPECT_NEAR(glm::length(body.velocity()), 0.0f, 1e-4f) << "excluded bodies are not pushed either";

  auto& sheltered = Target("Sheltered", {0, 0, -4});
  // The wall stands halfway to the target and is wider and taller than it. Without cover a target
  // 4 units away in a radius of 6 would lose about 33, so unchanged health shows that the wall
  // counted.
  StaticBox("Wall", {0, 0, -2}, {3, 3, 0.2f});
  Frames(2);
  auto& covered = Blast({0, 0, 0}, 6.0f);
  covered.blockedByCover = true;
  Frames(1);
  EXPECT_FLOAT_EQ(sheltered.health, 1000.0f) << "the wall is in the way";
}

TEST_F(RadiusExplosionTest, ACharacterCaughtInTheBlastHasItsCameraShakenByDistance) {
  Floor();
  sp::GameObject& near = Character({1, 0, 0}, "Near");
  auto& nearLook = near.AddComponent<sp::fps::FirstPersonLook>();
  sp::GameObject& far = Character({4, 0, 0}, "Far");
  auto& farLook = far.AddComponent<sp::fps::FirstPersonLook>();
  // At x = 9 this character is beyond the blast's default radius of 5, while the other two are
  // inside it.
  sp::GameObject& outside = Character({9, 0, 0}, "Outside");
  auto& outsideLook = outside.AddComponent<sp::fps::FirstPersonLook>();
  Frames(2);
  auto& blast = Blast({0, 1, 0});
  blast.cameraShake = 4.0f;
  // Called directly, with no frame run, so the shakes are compared at full strength before they
  // start to die down.
  blast.Explode();
  EXPECT_GT(nearLook.Shake(), farLook.Shake());
  EXPECT_GT(farLook.Shake(), 0.0f);
  EXPECT_FLOAT_EQ(outsideLook.Shake(), 0.0f);
  // The aim is remembered while the camera is still shaking, then compared after 2 seconds, when
  // the shake has died away.
  const float aim = nearLook.pitch();
  Seconds(2.0);
  EXPECT_LT(nearLook.Shake(), 0.01f) << "dies down";
  EXPECT_FLOAT_EQ(nearLook.pitch(), aim) << "the aim is never moved by a shake";
}

TEST_F(RadiusExplosionTest, ObjectsWithoutHitPointsGetThePlainMessageUnlessADamageableIsRequired) {
  sp::GameObject& drum = StaticBox("Drum", {1, 0, 0}, {0.5f, 0.5f, 0.5f});
  auto& ear = drum.AddComponent<DamageListener>();
  Frames(2);
  // The drum is 1 unit from the centre, so it gets 50 x (1 - 1 / 5) = 40.
  Blast({0, 0, 0}, 5.0f, 50.0f);
  Frames(1);
  // Stops the test if no message came, because the next check reads the first entry.
  ASSERT_EQ(ear.taken.size(), 1u);
  EXPECT_NEAR(ear.taken[0], 40.0f, 0.01f);
  auto& strict = Blast({0, 0, 0}, 5.0f, 50.0f);
  // This blast reaches the drum just as the first did, but the drum has no DamageHandler, so the
  // count must stay at the one earlier message.
  strict.requireDamageable = true;
  Frames(1);
  EXPECT_EQ(ear.taken.size(), 1u);
}

} // namespace
