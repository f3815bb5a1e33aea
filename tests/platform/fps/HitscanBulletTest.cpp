// The instant-hit bullet: only the nearest collider is hit, the shooter is looked through, a
// miss removes the bullet and hurts nothing, and the game's hooks change the damage per hit.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "fps/FpsHud.hpp"
#include "fps/HitscanBullet.hpp"
#include "platform/fps/FpsFixture.hpp"

namespace {

using sp::fps::DamageHandler;
using sp::fps::HitscanBullet;

// A game's bullet: head shots deal a fixed amount.
class HeadshotBullet final : public sp::ComponentOf<HeadshotBullet, HitscanBullet> {
public:
  static constexpr const char* kTypeName = "TestHeadshotBullet";
  static void Reflect(sp::TypeBuilder<HeadshotBullet>&) {}
  float DamageFor(const sp::RaycastHit& hit) override {
    // The rule looks at the object whose collider was hit, not at the one that holds the hit
    // points, so parts of one body can be told apart. A hit without an object falls back to the
    // base amount.
    return hit.gameObject && hit.gameObject->name() == "Head" ? 100.0f : HitscanBullet::DamageFor(hit);
  }
};

class HitscanBulletTest : public sptest::FpsFixture {
protected:
  // A target box with hit points at z.
  DamageHandler& Target(const std::string& name, float z) {
    // The box is 1 unit deep around z, so its near face lies at z - 0.5: a target at 5 is struck
    // at 4.5.
    sp::GameObject& o = StaticBox(name, {0, 1, z}, {1, 1, 1});
    auto& h = o.AddComponent<DamageHandler>();
    h.maxHealth = h.health = 1000.0f;
    return h;
  }
  template <class B = HitscanBullet>
  B& Bullet(glm::vec3 at, glm::vec3 dir) {
    sp::GameObject& o = scene().CreateObject("Bullet");
    o.transform().SetPosition(at);
    // The shot follows the object's forward direction. The position has to be set first, because
    // LookAt turns the object from where it stands, and dir must not be zero.
    o.transform().LookAt(at + dir);
    auto& b = o.AddComponent<B>();
    // Set after the component is added, as tests also do with range, ignoreRoot and hitForce. This
    // works because the shot is only taken in a later frame.
    b.damage = 10.0f;
    return b;
  }
};

TEST_F(HitscanBulletTest, OnlyTheNearestColliderIsHitAndTheBulletMovesThere) {
  auto& near = Target("Near", 5.0f);
  auto& far = Target("Far", 10.0f);
  // The targets get two frames to settle into the world before anything is fired at them.
  Frames(2);
  auto& b = Bullet({0, 1, 0}, {0, 0, 1});
  Frames(1);
  EXPECT_FLOAT_EQ(near.health, 990.0f);
  EXPECT_FLOAT_EQ(far.health, 1000.0f);
  EXPECT_EQ(b.hitObject.Get(), &near.gameObject());
  EXPECT_NEAR(b.transform().position().z, 4.5f, 1e-3f) << "at the near face";
  // The shot travels along +z, so the near face's normal is -z; a dot product of 1 means the
  // bullet has turned to face back the way it came.
  EXPECT_NEAR(glm::dot(b.transform().forward(), glm::vec3(0, 0, -1)), 1.0f, 1e-3f) << "facing along the normal";
  // After a hit the bullet stays for a short while, then goes. From here on b must not be used.
  Seconds(0.3);
  EXPECT_EQ(scene().Find("Bullet"), nullptr) << "removed after its lifetime";
}

TEST_F(HitscanBulletTest, AMissDoesNothingAndRemovesTheBullet) {
  auto& side = Target("Side", 5.0f);
  sp::GameObject& effect = scene().CreateTemplate("Dust");
  Frames(2);
  // At x = 3 the ray passes well beside the target, which reaches only from -0.5 to 0.5.
  auto& b = Bullet({3, 1, 0}, {0, 0, 1});
  b.impactEffects.emplace_back(&effect);
  b.range = 50.0f;
  Frames(1);
  EXPECT_FLOAT_EQ(side.health, 1000.0f);
  // One frame is enough here: a miss removes the bullet without the delay that a hit has.
  EXPECT_EQ(scene().Find("Bullet"), nullptr);
  // The template itself does not count, so 0 means that no copy was spawned.
  EXPECT_EQ(scene().CountWithName("Dust"), 0u) << "no impact without a hit";

  // Out of range counts as a miss too.
  auto& shortShot = Bullet({0, 1, 0}, {0, 0, 1});
  // The target's near face is 4.5 units away, half a unit beyond this range.
  shortShot.range = 4.0f;
  Frames(1);
  EXPECT_FLOAT_EQ(side.health, 1000.0f);
}

TEST_F(HitscanBulletTest, TheShooterIsLookedThroughAndHearsOfAConfirmedHit) {
  Floor();
  sp::GameObject& player = Character({0, 0, 0});
  // Only the hit marker is given to this HUD; its text labels stay unset, which it has to cope
  // with.
  auto& hud = player.AddComponent<sp::fps::FpsHud>();
  sp::GameObject& marker = scene().CreateObject("HitMarker");
  marker.SetActive(false);
  hud.hitMarker = sp::Handle<sp::GameObject>(&marker);
  auto& target = Target("Target", 6.0f);
  Frames(3);
  // Fired from behind the shooter, so its own capsule is the first thing on the ray.
  auto& b = Bullet({0, 1, -2}, {0, 0, 1});
  // Names the shooter: its colliders are skipped, and it is the one told when the shot hurts
  // something.
  b.ignoreRoot = sp::Handle<sp::GameObject>(&player);
  Frames(1);
  EXPECT_FLOAT_EQ(target.health, 990.0f);
  EXPECT_FLOAT_EQ(player.GetComponent<DamageHandler>()->health, player.GetComponent<DamageHandler>()->maxHealth);
  EXPECT_TRUE(marker.activeSelf()) << "hit feedback";
  Seconds(0.5);
  EXPECT_FALSE(marker.activeSelf());

  // Without the shooter to look through, the same shot stops at the capsule.
  auto& blind = Bullet({0, 1, -2}, {0, 0, 1});
  // The target stays at 990 from the first shot, because this one ends at the player's capsule.
  Frames(1);
  EXPECT_EQ(blind.hitObject.Get(), &player);
  EXPECT_FLOAT_EQ(target.health, 990.0f);
}

TEST_F(HitscanBulletTest, TheGamesHookChangesTheDamagePerColliderAndAHitBodyIsPushed) {
  // The hit points sit on the parent while the colliders are on its children, so damage has to
  // find its way up from the part that was hit.
  sp::GameObject& soldier = scene().CreateObject("Soldier");
  auto& life = soldier.AddComponent<DamageHandler>();
  life.maxHealth = life.health = 500.0f;
  sp::GameObject& head = StaticBox("Head", {0, 2, 5}, {0.4f, 0.4f, 0.4f});
  head.transform().SetParent(&soldier.transform());
  sp::GameObject& chest = StaticBox("Chest", {2, 1, 5}, {0.6f, 1, 0.4f});
  chest.transform().SetParent(&soldier.transform());
  sp::GameObject& ball = scene().CreateObject("Ball");
  // Head, chest and ball stand at x = 0, 2 and -2, so each of the three shots meets just one of
  // them.
  ball.transform().SetPosition({-2, 1, 5});
  ball.AddComponent<sp::BoxCollider>();
  auto& body = ball.AddComponent<sp::Rigidbody>();
  // Without gravity the shot is the only thing that sets the ball moving.
  body.SetUseGravity(false);
  Frames(2);
  Bullet<HeadshotBullet>({0, 2, 0}, {0, 0, 1});
  Bullet<HeadshotBullet>({2, 1, 0}, {0, 0, 1});
  Bullet<HeadshotBullet>({-2, 1, 0}, {0, 0, 1}).hitForce = 5.0f;
  Frames(1);
  // Both hits land on the same receiver: 100 for the head and the bullet's own 10 for the chest
  // leave 390.
  EXPECT_FLOAT_EQ(life.health, 500.0f - 100.0f - 10.0f) << "the head's fixed amount and the chest's own";
  EXPECT_GT(body.velocity().z, 1.0f) << "the hit body is pushed along the shot";
}

} // namespace
