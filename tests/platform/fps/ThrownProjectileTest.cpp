// Thrown and launched projectiles: a grenade's fuse, a rocket that goes off on contact but
// never on its shooter, and the weapon that launches them.

#include <gtest/gtest.h>

#include "fps/GrenadeThrower.hpp"
#include "fps/RadiusExplosion.hpp"
#include "fps/ThrownProjectile.hpp"
#include "physics/SphereCollider.hpp"
#include "platform/fps/FpsFixture.hpp"

namespace {

using sp::fps::ThrownProjectile;

// Counts throws (a game spends a stored grenade here).
class CountingGrenade final : public sp::ComponentOf<CountingGrenade, ThrownProjectile> {
public:
  static constexpr const char* kTypeName = "TestCountingGrenade";
  static void Reflect(sp::TypeBuilder<CountingGrenade>&) {}
  // Runs on the copy that is thrown, not on the template, so each copy that enters the scene adds
  // one.
  void OnThrown() override { ++throws; }
  // Static because the tests hold no pointer to the thrown copy, which is destroyed when it goes
  // off. The count carries over between tests in one process, so SetUp must zero it.
  static inline int throws = 0;
};

// Each projectile built here shares one explosion template named "Boom". Copies keep their
// template's name and templates are not counted, so counting "Boom" tells whether something went
// off, and its position tells where.
class ThrownProjectileTest : public sptest::FpsFixture {
protected:
  void SetUp() override {
    FpsFixture::SetUp();
    CountingGrenade::throws = 0;
    blast_ = &scene().CreateTemplate("Boom");
    // No damage, so a blast near a character changes nothing but the count of "Boom" objects.
    blast_->AddComponent<sp::fps::RadiusExplosion>().damage = 0.0f;
  }
  // A projectile template with a ball body.
  template <class P = ThrownProjectile>
  sp::GameObject& ProjectileTemplate(const std::string& name) {
    sp::GameObject& t = scene().CreateTemplate(name);
    t.AddComponent<sp::SphereCollider>().radius = 0.1f;
    t.AddComponent<sp::Rigidbody>();
    // P must derive from ThrownProjectile: the next line sets a field of that base, and the tests
    // look the component up by the base type.
    auto& p = t.AddComponent<P>();
    // Needs blast_, so this can run only after SetUp has made the template.
    p.explosionTemplate = sp::Handle<sp::GameObject>(blast_);
    return t;
  }
  sp::GameObject* blast_ = nullptr;
};

TEST_F(ThrownProjectileTest, AGrenadeGoesOffWhenItsFuseRunsOutWhereItLies) {
  Floor();
  sp::GameObject& t = ProjectileTemplate<CountingGrenade>("Grenade");
  t.GetComponent<ThrownProjectile>()->fuseTime = 2.0f;
  Frames(1);
  sp::GameObject& g = scene().Instantiate(t, {0, 1, 0}, glm::quat(1, 0, 0, 0));
  g.GetComponent<sp::Rigidbody>()->SetVelocity({3, 2, 0});
  Frames(1);
  EXPECT_EQ(CountingGrenade::throws, 1);
  // With the frame before it this makes about 1.92 s, just short of the 2 s fuse.
  Seconds(1.9);
  EXPECT_EQ(scene().CountWithName("Boom"), 0u) << "not before the fuse";
  ASSERT_NE(scene().Find("Grenade"), nullptr);
  // Copied by value, because the grenade is destroyed before the position is compared with the
  // blast's.
  const glm::vec3 resting = scene().Find("Grenade")->transform().position();
  EXPECT_GT(resting.x, 1.0f) << "it flew";
  // Brings the total to about 2.12 s, past the fuse. The 0.3 tolerance below leaves room for the
  // grenade to roll on in between.
  Seconds(0.2);
  ASSERT_EQ(scene().CountWithName("Boom"), 1u);
  EXPECT_NEAR(glm::length(scene().Find("Boom")->transform().position() - resting), 0.0f, 0.3f);
  EXPECT_EQ(scene().Find("Grenade"), nullptr) << "the grenade is gone";
}

TEST_F(ThrownProjectileTest, ARocketLaunchedByAWeaponGoesOffOnContactButNotOnItsShooter) {
  Floor();
  sp::GameObject& rocket = ProjectileTemplate("Rocket");
  rocket.GetComponent<sp::Rigidbody>()->useGravity = false;
  auto& fuse = *rocket.GetComponent<ThrownProjectile>();
  // Zero means no timed fuse rather than an instant one: the rocket must still be flying a frame
  // after launch.
  fuse.fuseTime = 0.0f;
  fuse.explodeOnContact = true;
  StaticBox("Wall", {0, 1.5f, 20.0f}, {10, 3, 0.3f});

  sp::GameObject& player = Character();
  auto& inv = *player.GetComponent<sp::fps::Inventory>();
  inv.weaponBanks.push_back({"launcher", "launcher", 2, 2, false});
  // A child of the player, so the rocket starts within reach of its shooter's own capsule and
  // would go off at once if that contact counted.
  sp::GameObject& launcher = scene().CreateObject("Launcher", &player.transform());
  launcher.transform().SetLocalPosition({0, 1.5f, 0}); // inside nothing but its own capsule's reach
  auto& weapon = launcher.AddComponent<sp::fps::Weapon>();
  weapon.bulletTemplate = sp::Handle<sp::GameObject>(&rocket);
  weapon.launchSpeed = 40.0f;
  player.GetComponent<sp::fps::WeaponHolder>()->weapons.emplace_back(&weapon);
  Frames(2);

  ASSERT_TRUE(player.GetComponent<sp::fps::Activities>()->TryStart(sp::fps::Activity::Attack));
  Frames(1);
  sp::GameObject* flying = scene().Find("Rocket");
  ASSERT_NE(flying, nullptr);
  // The root to ignore is the whole player, not the launcher object that fired, since the capsule
  // belongs to the player.
  EXPECT_EQ(flying->GetComponent<ThrownProjectile>()->ignoreRoot.Get(), &player);
  EXPECT_EQ(scene().CountWithName("Boom"), 0u);
  // At 40 units per second the wall 20 units away is reached in about 0.5 s, so one second is
  // ample.
  Seconds(1.0);
  ASSERT_EQ(scene().CountWithName("Boom"), 1u) << "went off at the wall";
  // The rocket moves about 0.67 units in a frame (40 / 60), so the place of contact is only
  // checked to within 0.6.
  EXPECT_NEAR(scene().Find("Boom")->transform().position().z, 19.8f, 0.6f);
  EXPECT_EQ(scene().Find("Rocket"), nullptr);
}

TEST_F(ThrownProjectileTest, AContactProjectileThatMeetsNothingGoesOffAtItsLongestLife) {
  sp::GameObject& t = ProjectileTemplate("Stray");
  auto& p = *t.GetComponent<ThrownProjectile>();
  p.fuseTime = 0.0f;
  p.explodeOnContact = true;
  p.maxLifetime = 1.0f;
  t.GetComponent<sp::Rigidbody>()->useGravity = false;
  Frames(1);
  // There is no floor in this scene and nothing near the projectile, so only maxLifetime can end
  // it: not yet at 0.9 s, but by 1.1 s.
  scene().Instantiate(t, {0, 50, 0}, glm::quat(1, 0, 0, 0));
  Seconds(0.9);
  EXPECT_EQ(scene().CountWithName("Boom"), 0u);
  Seconds(0.2);
  EXPECT_EQ(scene().CountWithName("Boom"), 1u);
}

TEST_F(ThrownProjectileTest, TheThrowerReleasesAfterItsWindUpUpwardAndRefundsWhenPutAway) {
  Floor();
  sp::GameObject& t = ProjectileTemplate<CountingGrenade>("Grenade");
  sp::GameObject& player = Character();
  auto& inv = *player.GetComponent<sp::fps::Inventory>();
  // Bank 0 holds two grenades. The thrower below keeps its default bank, which is this one.
  inv.weaponBanks.push_back({"stock", "grenades", 2, 10, false});
  inv.weaponBanks.push_back({"gun", "gun", 5, 10, false});
  auto& hand = scene().CreateObject("Hand", &player.transform()).AddComponent<sp::fps::GrenadeThrower>();
  hand.transform().SetLocalPosition({0, 1.5f, 0.6f});
  hand.weaponName = "Grenades";
  hand.bulletTemplate = sp::Handle<sp::GameObject>(&t);
  hand.throwDelay = 0.5f;
  auto& gun = scene().CreateObject("Gun", &player.transform()).AddComponent<sp::fps::Weapon>();
  // Keeps the gun off the grenade stock, so that changes in bank 0 come from the thrower alone.
  gun.bank = 1;
  auto& holder = *player.GetComponent<sp::fps::WeaponHolder>();
  // The thrower comes first, which makes it the weapon in hand when the attack starts.
  holder.weapons = {sp::Handle<sp::fps::Weapon>(&hand), sp::Handle<sp::fps::Weapon>(&gun)};
  auto& acts = *player.GetComponent<sp::fps::Activities>();
  Frames(2);

  ASSERT_TRUE(acts.TryStart(sp::fps::Activity::Attack));
  EXPECT_EQ(inv.Units(0), 1) << "the stock is spent at the trigger";
  EXPECT_FALSE(acts.TryStart(sp::fps::Activity::Reload)) << "a thrower never reloads";
  // 0.4 s is inside the 0.5 s throwDelay; the 0.2 s that follow take it past the release.
  Seconds(0.4);
  EXPECT_EQ(scene().CountWithName("Grenade"), 0u) << "still winding up";
  Seconds(0.2);
  ASSERT_EQ(scene().CountWithName("Grenade"), 1u);
  Frames(2);
  const auto* body = scene().Find("Grenade")->GetComponent<sp::Rigidbody>();
  EXPECT_GT(body->velocity().z, 8.0f) << "thrown forward";
  EXPECT_GT(body->velocity().y, 1.0f) << "and up";
  EXPECT_EQ(CountingGrenade::throws, 1);

  acts.TryStop(sp::fps::Activity::Attack);
  Seconds(1.5);
  ASSERT_TRUE(acts.TryStart(sp::fps::Activity::Attack));
  EXPECT_EQ(inv.Units(0), 0);
  // At this point the last unit is spent (1 to 0) but no grenade exists yet, so switching has to
  // cancel the throw and put the unit back (0 to 1).
  holder.NextWeapon(); // put away mid wind-up
  // Twice the throwDelay, so a throw that was only postponed would show up in the count.
  Seconds(1.0);
  EXPECT_EQ(CountingGrenade::throws, 1) << "nothing thrown";
  EXPECT_EQ(inv.Units(0), 1) << "the unit came back";
}

} // namespace
