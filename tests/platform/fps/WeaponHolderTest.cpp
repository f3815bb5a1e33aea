// Firing through the attack activity: rate of fire, automatic against single shot, pellets and
// spread, reloading from the reserve, empty magazines, and switching weapons.

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <vector>

#include "fps/FirstPersonLook.hpp"
#include "fps/HitscanBullet.hpp"
#include "platform/fps/FpsFixture.hpp"

namespace {

using sp::fps::Activity;
using sp::fps::Inventory;
using sp::fps::Weapon;
using sp::fps::WeaponHolder;

// Tests pull the trigger through Activities, which reaches the weapon in hand through the
// WeaponHolder, and then read shotsFired, the Inventory banks and the "Bullet" copies in the
// scene. Weapon i always uses bank i and reserve bank i, so the index of a gun is also the index
// of its ammunition.
class WeaponHolderTest : public sptest::FpsFixture {
protected:
  // A character holding one weapon per entry, each on its own bank and reserve bank.
  sp::GameObject& Armed(int weapons = 1) {
    // The template has no components, so its copies stay where they were made and can be counted;
    // tests that need a bullet to do something add a component to it.
    bulletTemplate_ = &scene().CreateTemplate("Bullet");
    sp::GameObject& player = Character();
    auto& inv = *player.GetComponent<Inventory>();
    auto& holder = *player.GetComponent<WeaponHolder>();
    for (int i = 0; i < weapons; ++i) {
      // Ten rounds loaded out of ten, so a reload is refused until a test lowers the units.
      inv.weaponBanks.push_back({"gun", "gun " + std::to_string(i), 10, 10, false});
      inv.reserveBanks.push_back({"rounds", 30, sp::fps::kUnlimited});
      sp::GameObject& w = scene().CreateObject("Weapon" + std::to_string(i), &player.transform());
      auto& weapon = w.AddComponent<Weapon>();
      weapon.weaponName = "Gun" + std::to_string(i);
      weapon.bank = i;
      weapon.reserveBank = i;
      weapon.bulletTemplate = sp::Handle<sp::GameObject>(bulletTemplate_);
      // The position in this list is the index that SelectWeapon takes and the order NextWeapon
      // follows.
      holder.weapons.emplace_back(&weapon);
    }
    // Lets the new components start. After this frame the first weapon is in hand and the others
    // are hidden.
    Frames(1);
    return player;
  }
  // i must be below the number passed to Armed, as the list is indexed without a check.
  Weapon& Gun(sp::GameObject& player, int i = 0) {
    return *player.GetComponent<WeaponHolder>()->weapons[static_cast<std::size_t>(i)];
  }
  sp::fps::Activities& Acts(sp::GameObject& p) { return *p.GetComponent<sp::fps::Activities>(); }
  Inventory& Inv(sp::GameObject& p) { return *p.GetComponent<Inventory>(); }
  // Counts copies only, not the template of the same name, so it can be compared directly with the
  // shots fired.
  std::size_t BulletsInScene() const { return engine_->scene().CountWithName("Bullet"); }

  sp::GameObject* bulletTemplate_ = nullptr;
};

TEST_F(WeaponHolderTest, AnAutomaticWeaponFiresAtItsRateWhileTheTriggerIsHeld) {
  sp::GameObject& player = Armed();
  Weapon& gun = Gun(player);
  gun.automatic = true;
  gun.fireRate = 10.0f;
  // A hundred rounds, so that the magazine cannot run dry and start a reload during the second of
  // fire.
  Inv(player).weaponBanks[0] = {"gun", "gun", 100, 100, false};
  ASSERT_TRUE(Acts(player).TryStart(Activity::Attack));
  EXPECT_EQ(gun.shotsFired, 1) << "the first shot leaves on the pull";
  // At 10 shots per second one is due every 6 frames: the one on the pull plus 59 / 6 = 9 more
  // makes 10. An eleventh is allowed for rounding in the summed frame times.
  Frames(59); // one second held in all
  EXPECT_GE(gun.shotsFired, 10);
  EXPECT_LE(gun.shotsFired, 11);
  EXPECT_EQ(Inv(player).Units(0), 100 - gun.shotsFired) << "one round per shot";
  EXPECT_EQ(BulletsInScene(), static_cast<std::size_t>(gun.shotsFired)) << "one bullet copy per shot";

  Acts(player).TryStop(Activity::Attack);
  const int held = gun.shotsFired;
  // Long enough for five more shots if the trigger still counted as held.
  Seconds(0.5);
  EXPECT_EQ(gun.shotsFired, held) << "letting go stops the fire";
}

TEST_F(WeaponHolderTest, ASingleShotWeaponFiresOncePerPullAndNeverFasterThanItsRate) {
  sp::GameObject& player = Armed();
  Weapon& gun = Gun(player);
  gun.automatic = false;
  gun.fireRate = 2.0f; // one shot per 0.5 s
  Acts(player).TryStart(Activity::Attack);
  Seconds(1.0);
  EXPECT_EQ(gun.shotsFired, 1) << "holding the trigger fires one shot";

  // Nine quick pulls 7 frames (0.117 s) apart, the first well over 0.5 s after the last shot:
  // pulls 0 and 5 fire (5 x 0.117 = 0.58 s on); pulls 1 to 4 (at most 0.47 s on) and 6 to 8 are
  // too soon.
  std::vector<int> fired;
  for (int i = 0; i < 9; ++i) {
    Acts(player).TryStop(Activity::Attack);
    // Six frames let go and one frame held give the 7 frames between pulls.
    Frames(6);
    // Read just before the pull, so the shot is credited to pull i whether it leaves on the pull
    // itself or in the frame after it.
    const int before = gun.shotsFired;
    Acts(player).TryStart(Activity::Attack);
    Frames(1);
    if (gun.shotsFired > before) fired.push_back(i);
  }
  EXPECT_EQ(fired, (std::vector<int>{0, 5}));
  // The first held shot and the two from the quick pulls. A pull that came too soon is dropped,
  // not saved up for when the weapon is ready again.
  EXPECT_EQ(gun.shotsFired, 3);
}

TEST_F(WeaponHolderTest, PelletsLeaveTogetherForOneRoundWithinTheSpread) {
  sp::GameObject& player = Armed();
  Weapon& gun = Gun(player);
  gun.pellets = 8;
  gun.spread = 5.0f;
  Acts(player).TryStart(Activity::Attack);
  EXPECT_EQ(Inv(player).Units(0), 9) << "a shot of eight pellets takes one round";
  // No frame has run since the pull, so all eight copies must be made within TryStart.
  ASSERT_EQ(BulletsInScene(), 8u);
  const glm::vec3 aim = gun.transform().forward();
  int distinct = 0;
  glm::vec3 first{0.0f};
  for (const auto& o : scene().Objects()) {
    if (o->name() != "Bullet") continue;
    const glm::vec3 dir = o->transform().forward();
    // Rounding can bring the dot product of two unit vectors slightly above 1, where acos gives
    // NaN and the comparison below would fail, hence the clamp.
    const float angle = glm::degrees(std::acos(std::clamp(glm::dot(dir, aim), -1.0f, 1.0f)));
    EXPECT_LE(angle, gun.spread + 0.01f);
    EXPECT_NEAR(glm::length(o->transform().position() - gun.MuzzleTransform().position()), 0.0f, 1e-4f);
    if (distinct == 0) first = dir;
    // Counts the first pellet and each later one that differs from it, not pairs that differ from
    // each other. Eight equal directions give 1, so anything above 1 shows a spread.
    if (glm::length(dir - first) > 1e-4f || distinct == 0) ++distinct;
  }
  EXPECT_GT(distinct, 1) << "pellets spread out";
}

TEST_F(WeaponHolderTest, AReloadRefillsFromTheReserveWhenItsTimeIsUp) {
  sp::GameObject& player = Armed();
  Weapon& gun = Gun(player);
  gun.reloadTime = 1.0f;
  auto& inv = Inv(player);
  // Leaves room for 8 rounds, which is what the reload takes: 2 + 8 = 10 loaded and 30 - 8 = 22 in
  // reserve.
  inv.weaponBanks[0].units = 2;
  ASSERT_TRUE(Acts(player).TryStart(Activity::Reload));
  EXPECT_FALSE(Acts(player).TryStart(Activity::Attack)) << "no firing while reloading";
  Seconds(0.9);
  EXPECT_EQ(inv.Units(0), 2) << "nothing moves before the reload time";
  Seconds(0.2);
  EXPECT_EQ(inv.Units(0), 10);
  EXPECT_EQ(inv.ReserveUnits(0), 22);
  EXPECT_FALSE(Acts(player).IsActive(Activity::Reload)) << "the reload ends itself";

  EXPECT_FALSE(Acts(player).TryStart(Activity::Reload)) << "a full magazine does not reload";
  inv.weaponBanks[0].units = 0;
  // Fewer than the ten rounds that fit, so all three move and the reserve ends at zero.
  inv.reserveBanks[0].units = 3;
  ASSERT_TRUE(Acts(player).TryStart(Activity::Reload));
  Seconds(1.1);
  EXPECT_EQ(inv.Units(0), 3) << "a short reserve loads what it has";
  EXPECT_EQ(inv.ReserveUnits(0), 0);
  // The magazine has room for nine, so only the empty reserve can be the reason for the refusal.
  inv.weaponBanks[0].units = 1;
  EXPECT_FALSE(Acts(player).TryStart(Activity::Reload)) << "an empty reserve does not reload";
}

TEST_F(WeaponHolderTest, AnEmptyMagazineStartsAReloadInsteadOfFiring) {
  sp::GameObject& player = Armed();
  Weapon& gun = Gun(player);
  gun.reloadTime = 0.5f;
  Inv(player).weaponBanks[0].units = 0;
  // The result is not checked; what matters is that the pull fires nothing and leaves a reload
  // running.
  Acts(player).TryStart(Activity::Attack);
  EXPECT_EQ(gun.shotsFired, 0);
  EXPECT_TRUE(Acts(player).IsActive(Activity::Reload));
  Seconds(0.6);
  EXPECT_EQ(Inv(player).Units(0), 10);

  // With autoReload off, an empty magazine must neither fire nor start a reload.
  gun.autoReload = false;
  Inv(player).weaponBanks[0].units = 0;
  Acts(player).TryStart(Activity::Attack);
  Frames(3);
  EXPECT_EQ(gun.shotsFired, 0);
  EXPECT_FALSE(Acts(player).IsActive(Activity::Reload));
}

TEST_F(WeaponHolderTest, SwitchingShowsOnlyTheWeaponInHandAndCancelsAReload) {
  sp::GameObject& player = Armed(3);
  auto& holder = *player.GetComponent<WeaponHolder>();
  EXPECT_EQ(holder.CurrentWeaponName(), "Gun0");
  EXPECT_TRUE(Gun(player, 0).gameObject().activeSelf());
  EXPECT_FALSE(Gun(player, 1).gameObject().activeSelf());

  // A full magazine would refuse the reload that this test wants to interrupt.
  Inv(player).weaponBanks[0].units = 1;
  ASSERT_TRUE(Acts(player).TryStart(Activity::Reload));
  ASSERT_TRUE(holder.NextWeapon());
  EXPECT_EQ(holder.CurrentWeaponName(), "Gun1");
  EXPECT_FALSE(Acts(player).IsActive(Activity::Reload));
  Seconds(2.0);
  EXPECT_EQ(Inv(player).Units(0), 1) << "the cancelled reload moved nothing";
  EXPECT_FALSE(Gun(player, 0).gameObject().activeSelf());
  EXPECT_TRUE(Gun(player, 1).gameObject().activeSelf());

  // Two steps from index 1: to 2, then past the end to 0.
  holder.NextWeapon();
  holder.NextWeapon();
  EXPECT_EQ(holder.CurrentWeaponName(), "Gun0") << "wraps round";
  EXPECT_TRUE(holder.SelectWeaponByName("Gun2"));
  EXPECT_EQ(holder.current, 2);
  EXPECT_FALSE(holder.SelectWeaponByName("Nothing"));
  // Valid indices are 0 to 2, so 3 and -1 lie just beyond either end.
  EXPECT_FALSE(holder.SelectWeapon(3));
  EXPECT_FALSE(holder.SelectWeapon(-1));
  EXPECT_EQ(holder.CurrentWeaponName(), "Gun2") << "bad selections change nothing";

  // Death blocks NextWeapon but not SelectWeapon, so code that has to change the weapon of a dead
  // character must use the latter.
  Acts(player).TryStart(Activity::Dead);
  EXPECT_FALSE(holder.NextWeapon()) << "the dead do not switch";
  EXPECT_TRUE(holder.SelectWeapon(0)) << "but the weapon can still be put away";
}

TEST_F(WeaponHolderTest, AShotFlashesTheMuzzleBrieflyAndKicksTheView) {
  sp::GameObject& player = Armed();
  auto& look = player.AddComponent<sp::fps::FirstPersonLook>();
  Weapon& gun = Gun(player);
  gun.recoil = 2.0f;
  gun.muzzleFlashTime = 0.1f;
  sp::GameObject& flash = scene().CreateObject("Flash", &gun.transform());
  // Starts hidden, so that seeing it active proves the shot turned it on.
  flash.SetActive(false);
  gun.muzzleFlash = sp::Handle<sp::GameObject>(&flash);
  // The view component was added after the frame in Armed, so it needs one of its own to start
  // before the recoil reaches it.
  Frames(1);
  Acts(player).TryStart(Activity::Attack);
  EXPECT_TRUE(flash.activeSelf());
  // The kick is applied in full on the pull, before any frame: 2 of recoil is 2 degrees of pitch.
  EXPECT_NEAR(look.ViewPitch(), 2.0f, 1e-4f);
  // Three frames are 0.05 s, within the 0.1 s flash; the four after them make about 0.117 s, past
  // it.
  Frames(3);
  EXPECT_TRUE(flash.activeSelf());
  Frames(4);
  EXPECT_FALSE(flash.activeSelf()) << "gone after its time";

  Acts(player).TryStop(Activity::Attack);
  Seconds(0.5);
  Acts(player).TryStart(Activity::Attack);
  ASSERT_TRUE(flash.activeSelf());
  // Armed made a single weapon, so NextWeapon needs a second one to go to.
  player.GetComponent<WeaponHolder>()->weapons.emplace_back(
      &scene().CreateObject("Spare", &player.transform()).AddComponent<Weapon>());
  player.GetComponent<WeaponHolder>()->NextWeapon();
  // Reads the flash's own flag: hiding the weapon it hangs from would not be enough, as the flash
  // would be back when the weapon is drawn again.
  EXPECT_FALSE(flash.activeSelf()) << "putting the weapon away mid-flash hides the flash";
}

TEST_F(WeaponHolderTest, AHitscanWeaponHurtsWhatItAimsAtThroughItsOwnCharacter) {
  Floor();
  sp::GameObject& player = Armed();
  Weapon& gun = Gun(player);
  gun.transform().SetLocalPosition({0, 1.0f, -1.0f}); // behind the capsule's centre: the ray crosses it
  // Added after the weapon got its handle to the template. Copies are made when the shot is fired,
  // so they still have it.
  auto& b = bulletTemplate_->AddComponent<sp::fps::HitscanBullet>();
  b.damage = 7.5f;
  gun.pellets = 3;
  sp::GameObject& target = StaticBox("Target", {0, 1, 8}, {2, 2, 1});
  auto& life = target.AddComponent<sp::fps::DamageHandler>();
  life.maxHealth = life.health = 100.0f;
  auto& own = *player.GetComponent<sp::fps::DamageHandler>();
  // Starts at full health, so that even one pellet hitting the shooter would show.
  own.health = own.maxHealth;
  Frames(2);
  Acts(player).TryStart(Activity::Attack);
  Frames(2);
  // Three pellets of 7.5 take 22.5 and leave 77.5, all for one pull.
  EXPECT_FLOAT_EQ(life.health, 100.0f - 3 * 7.5f) << "every pellet hits";
  EXPECT_FLOAT_EQ(own.health, own.maxHealth) << "nothing hits the shooter";
}

} // namespace
