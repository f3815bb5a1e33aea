// What the player's bullets and explosions do to what they hit.

#include <gtest/gtest.h>

#include <vector>

#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "fps/DamageHandler.hpp"
#include "fps/HitZone.hpp"
#include "fps/Weapon.hpp"
#include "fps/WeaponHolder.hpp"
#include "physics/BoxCollider.hpp"
#include "player/AreaExplosion.hpp"
#include "player/Gernade.hpp"
#include "player/HitscanShot.hpp"
#include "support/GameFixture.hpp"
#include "support/HitProbe.hpp"

namespace {

using sptest::HitProbe;

// Bullets and blasts are set off against boxes placed in a loaded level, and probes or damage
// handlers on those boxes record what reached them. The usual path is to place a box with Target,
// run a frame, pick a weapon with Hold, fire with Shoot and read the probe. Other tests throw
// grenades through the player's controls, sort names and tags into surfaces without a level, or
// fire a copy of the gun's own bullet template and count the effects it leaves.
class PlayerHitsTest : public sptest::GameFixture {
protected:
  void SetUp() override {
    GameFixture::SetUp();
    // Both preferences are written before PlayLevel so that they are in place when the level
    // starts.
    ASSERT_EQ(Ask("pref.set int GamePlayedForFirstTime 1"), "ok");
    ASSERT_EQ(Ask("pref.set int Secondary_Weapon 3"), "ok");
    PlayLevel(0);
    ASSERT_EQ(Ask("advance 0.2"), "ok");
  }
  sp::Scene& scene() { return engine().scene(); }
  sp::GameObject& Player() { return *scene().Find("Player"); }
  // A box target 10 units in front of the player, with the probe on `probeOn` (the box or above).
  sp::GameObject& Target(const std::string& name, sp::Transform* parent = nullptr) {
    sp::GameObject& box = scene().CreateObject(name, parent);
    // The height of 1.3 matches the one Shoot fires from, and both work along world +Z instead of
    // the player's facing, so the box is in the line of fire whichever way the player looks. The
    // position is a world one, so a parent doesn't shift it.
    box.transform().SetPosition(Player().transform().position() + glm::vec3(0, 1.3f, 10));
    box.AddComponent<sp::BoxCollider>().SetSize({1, 1, 1});
    return box;
  }
  // One bullet from the player's chest straight ahead, as the weapon in hand makes it.
  void Shoot() {
    sp::GameObject& shot = scene().CreateObject("Bullet");
    shot.transform().SetPosition(Player().transform().position() + glm::vec3(0, 1.3f, 0));
    shot.transform().LookAt(shot.transform().position() + glm::vec3(0, 0, 1));
    // The bullet starts at the player's own position, so it has to ignore the player's colliders
    // or it could stop there.
    shot.AddComponent<player::HitscanShot>().ignoreRoot = &Player();
    ASSERT_EQ(Ask("frames 2"), "ok");
  }
  void Hold(const char* weapon) { Player().GetComponent<sp::fps::WeaponHolder>()->SelectWeaponByName(weapon); }
};

TEST_F(PlayerHitsTest, EachGunDealsItsUpgradeDamageAndOtherWeaponsKeepTheBulletsOwn) {
  sp::GameObject& target = Target("Crate");
  auto& probe = target.AddComponent<HitProbe>();
  ASSERT_EQ(Ask("frames 1"), "ok");
  // 17 and 23 differ from each other and from the bullet's own 10, so a gun that took the wrong
  // figure would show.
  ASSERT_EQ(Ask("set UpGrades.SecondaryWeapon_M4A1_Damage 17"), "ok");
  ASSERT_EQ(Ask("set UpGrades.SecondaryWeapon_ShotGun_Damage 23"), "ok");
  struct Case {
    const char* weapon;
    float damage;
  };
  for (const Case& c : {Case{"1Pistol", 10}, Case{"2AssaultRifle", 17}, Case{"3Shotgun", 23}, Case{"4Grenade", 10}}) {
    Hold(c.weapon);
    // One probe serves all four weapons; clearing it makes the count below belong to this shot
    // alone.
    probe.damage.clear();
    Shoot();
    ASSERT_EQ(probe.damage.size(), 1u) << c.weapon;
    EXPECT_EQ(probe.damage[0], c.damage) << c.weapon; // the grenade in hand: the bullet's own 10
  }
  EXPECT_EQ(probe.explosions, 0);
}

TEST_F(PlayerHitsTest, AHeadHitSends100FromTheSoldiersRoot) {
  // root / 1 / 2 / 3 / 4 / 5 / 6 / genSWAT_Head: the root hears 100, the levels between nothing.
  sp::GameObject& root = scene().CreateObject("SoldierRoot");
  auto& rootProbe = root.AddComponent<HitProbe>();
  sp::Transform* parent = &root.transform();
  HitProbe* between = nullptr;
  for (int level = 1; level <= 6; ++level) {
    sp::GameObject& o = scene().CreateObject("Bone" + std::to_string(level), parent);
    if (level == 3) between = &o.AddComponent<HitProbe>();
    parent = &o.transform();
  }
  sp::GameObject& head = Target("genSWAT_Head", parent);
  auto& zone = head.AddComponent<sp::fps::HitZone>();
  zone.head = true;
  zone.owner = &root;
  auto& headProbe = head.AddComponent<HitProbe>();
  ASSERT_EQ(Ask("frames 1"), "ok");
  // The shotgun has its own upgrade damage, so hearing exactly 100 shows that a head hit doesn't
  // use the gun's figure.
  Hold("3Shotgun");
  Shoot();
  // Comparing the whole list also proves that the root heard the damage once, not once per level.
  EXPECT_EQ(rootProbe.damage, std::vector<float>{100.0f});
  EXPECT_TRUE(headProbe.damage.empty() && between->damage.empty()) << "sent from the root, upward";
}

TEST_F(PlayerHitsTest, ADrumHearsTheDamageAndTheExplosionAndAMissDoesNothing) {
  sp::GameObject& drum = Target("OilDrum");
  drum.SetTag("OilDrums");
  drum.AddComponent<sp::fps::HitZone>().explodesWhenShot = true;
  auto& probe = drum.AddComponent<HitProbe>();
  ASSERT_EQ(Ask("frames 1"), "ok");
  Shoot();
  EXPECT_EQ(probe.damage, std::vector<float>{10.0f});
  EXPECT_EQ(probe.explosions, 1);

  drum.transform().Translate({30, 0, 0}); // out of the line of fire
  ASSERT_EQ(Ask("frames 1"), "ok");
  // The check below asks for at most this many, not exactly, because the first bullet may
  // disappear in the same frames.
  const std::size_t bullets = scene().CountWithName("Bullet");
  Shoot();
  EXPECT_EQ(probe.damage.size(), 1u);
  EXPECT_EQ(probe.explosions, 1);
  EXPECT_LE(scene().CountWithName("Bullet"), bullets) << "a bullet that met nothing removes itself";
}

TEST_F(PlayerHitsTest, AnExplosionSparesEverythingUnderTheEnemyGroups) {
  const glm::vec3 at = Player().transform().position() + glm::vec3(0, 0, 20);
  auto victim = [&](const char* name, sp::Transform* parent, glm::vec3 offset) -> sp::fps::DamageHandler& {
    sp::GameObject& o = scene().CreateObject(name, parent);
    o.transform().SetPosition(at + offset);
    o.AddComponent<sp::BoxCollider>().SetSize({1, 2, 1});
    return o.AddComponent<sp::fps::DamageHandler>();
  };
  // All three stand 1.5 to the side and 1 up, about 1.8 units from the blast and well within its
  // radius of 6. Only the parent differs, so distance can't explain who is spared.
  sp::fps::DamageHandler& outside = victim("Outside", nullptr, {1.5f, 1, 0});
  sp::fps::DamageHandler& inEnemies = victim("Soldier", &scene().Find("Enemies")->transform(), {-1.5f, 1, 0});
  sp::fps::DamageHandler& inWaves = victim("Soldier", &scene().Find("Enemies2")->transform(), {0, 1, 1.5f});
  ASSERT_EQ(Ask("frames 1"), "ok");
  sp::GameObject& blast = scene().CreateObject("Blast");
  blast.transform().SetPosition(at);
  auto& area = blast.AddComponent<player::AreaExplosion>();
  area.radius = 6.0f;
  area.damage = 50.0f;
  ASSERT_EQ(Ask("frames 2"), "ok");
  EXPECT_LT(outside.health, outside.maxHealth);
  EXPECT_EQ(inEnemies.health, inEnemies.maxHealth);
  EXPECT_EQ(inWaves.health, inWaves.maxHealth);
  // Spared soldiers are left out of the count as well as out of the damage.
  EXPECT_EQ(area.targetsHit, 1);
}

TEST_F(PlayerHitsTest, EachThrowSpendsOneStoredGrenade) {
  ASSERT_EQ(Ask("pref.set int Grenades 3"), "ok");
  // SetUp has already loaded the level once; it is loaded again so that the player starts with the
  // 3 grenades just stored.
  PlayLevel(0);
  ASSERT_EQ(Ask("advance 0.2"), "ok");
  Expect({{"player.bank 3", "ok [3,-1]"}, {"call /Player:FpsWeaponHolder.SelectWeaponByName \"4Grenade\"", "ok"}});
  // Each round holds fire for 0.1 seconds and then waits 1.2, so the throws stay separate. The
  // stored number goes from 3 to 2 and then to 1.
  for (int throws = 1; throws <= 2; ++throws) {
    ASSERT_EQ(Ask("call PlayerController.Fire"), "ok");
    ASSERT_EQ(Ask("advance 0.1"), "ok");
    ASSERT_EQ(Ask("call PlayerController.StopFire"), "ok");
    ASSERT_EQ(Ask("advance 1.2"), "ok");
    EXPECT_EQ(Ask("pref.get Grenades"), "ok {\"int\":" + std::to_string(3 - throws) + "}") << throws;
  }
  EXPECT_EQ(Ask("player.bank 3"), "ok [1,-1]");
  ASSERT_EQ(Ask("advance 4"), "ok");
  EXPECT_TRUE(engine().scene().FindObjectsOfType<player::Gernade>().empty())
      << "each grenade is gone 3.5 s after its throw";
}

} // namespace

namespace {

// Needs no level, as SurfaceNamed is called on the class with just a name and a tag.
TEST(PlayerHitSurfaceTest, NamesAndTagsTellWhatABulletMeets) {
  using S = player::HitscanShot::Surface;
  struct Case {
    const char* name;
    const char* tag;
    S surface;
  };
  // Neither input decides alone: Enemy and T-90 share the EnemyBody tag yet differ by name, while
  // Hull is metal with the Tank tag and genSWAT_Head is flesh with no tag.
  for (const Case& c :
       {Case{"Enemy", "EnemyBody", S::Flesh}, Case{"genSWAT_Head", "", S::Flesh}, Case{"Hull", "Tank", S::Metal},
        Case{"T-90", "EnemyBody", S::Metal}, Case{"OilDrum", "OilDrums", S::Metal}, Case{"Container", "", S::Metal},
        Case{"Car", "", S::Metal}, Case{"Wall", "", S::Stone}, Case{"Boulder", "", S::Stone},
        Case{"Ground", "", S::Soft}, Case{"Sandbags", "", S::Soft}, Case{"Tree", "", S::Soft}})
    EXPECT_EQ(player::HitscanShot::SurfaceNamed(c.name, c.tag), c.surface) << c.name << " / " << c.tag;
}

} // namespace

TEST_F(PlayerHitsTest, TheGunsBulletSparksOffMetalRaisesDustOffTheGroundAndBloodOffSoldiers) {
  sp::GameObject* bullet = nullptr;
  // The bullet is looked up among the scene's templates and copied for each shot, instead of being
  // built bare as in Shoot.
  for (sp::GameObject* t : scene().TemplateRoots())
    if (t->name() == "PlayerBullet") bullet = t;
  ASSERT_NE(bullet, nullptr);
  struct Case {
    const char* target;
    const char* parent; // a named owner above the collider, or none
    int sparks, dust, blood;
  };
  // A collider deep under a vehicle part knows it by its owner's tag.
  for (const Case& c : {Case{"Container", nullptr, 1, 0, 0}, Case{"Collider", "Tank", 1, 0, 0},
                        Case{"Sandbags", nullptr, 0, 1, 0}, Case{"Enemy", nullptr, 0, 0, 1}}) {
    SCOPED_TRACE(c.target);
    sp::GameObject* owner = nullptr;
    if (c.parent) {
      owner = &scene().CreateObject("Turret");
      owner->SetTag(c.parent);
      owner->transform().SetPosition(Player().transform().position() + glm::vec3(0, 1.3f, 10));
    }
    // In the vehicle case the box is merely called Collider and has no tag of its own, so only the
    // tag on Turret above it can make it metal.
    sp::GameObject& box = Target(c.target, owner ? &owner->transform() : nullptr);
    ASSERT_EQ(Ask("frames 1"), "ok");
    // Effects from earlier cases may still be in the scene, so only the increase over these counts
    // is checked.
    const std::size_t sparks = scene().CountWithName("ImpactSparks"), dust = scene().CountWithName("ImpactDust"),
                      blood = scene().CountWithName("BloodDust");
    // An unrotated copy already faces +Z, towards the box, so no LookAt is needed.
    sp::GameObject& shot =
        scene().Instantiate(*bullet, Player().transform().position() + glm::vec3(0, 1.3f, 0), glm::quat(1, 0, 0, 0));
    shot.GetComponent<player::HitscanShot>()->ignoreRoot = &Player();
    ASSERT_EQ(Ask("frames 2"), "ok");
    EXPECT_EQ(scene().CountWithName("ImpactSparks") - sparks, static_cast<std::size_t>(c.sparks));
    EXPECT_EQ(scene().CountWithName("ImpactDust") - dust, static_cast<std::size_t>(c.dust));
    EXPECT_EQ(scene().CountWithName("BloodDust") - blood, static_cast<std::size_t>(c.blood));
    // Destroying the owner takes the box below it along. Otherwise the old box would stand where
    // the next target goes and could catch its bullet.
    scene().Destroy(owner ? *owner : box);
    ASSERT_EQ(Ask("frames 1"), "ok");
  }
}
