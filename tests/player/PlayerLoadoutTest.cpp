// The player's loadout at level start, the fire button's rules, the toggles and the magazine
// rule, through the real player of the gameplay scene.

#include <gtest/gtest.h>

#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "fps/Activities.hpp"
#include "fps/CharacterMotor.hpp"
#include "fps/WeaponHolder.hpp"
#include "player/AmmoBank.hpp"
#include "player/PlayerFollower.hpp"
#include "player/UpGrades.hpp"
#include "support/GameFixture.hpp"

namespace {

// Starts levels with chosen preferences and reads back which guns, magazines and reserves the
// player was given, then works the control handlers. Preferences are stored before Start, because
// the loadout is dealt shortly after the level begins and Start waits 0.2 s for it. Start also
// hides the tutorial. Banks are numbered 0 pistol, 1 rifle, 2 shotgun, 3 grenades and 4 rockets; a
// gun that is not carried reads as null.
class PlayerLoadoutTest : public sptest::GameFixture {
protected:
  // Play level 0 and let the loadout (0.1 s after the start) happen.
  void Start(int level = 0) {
    PlayLevel(level);
    ASSERT_EQ(Ask("call UI_Manager.Hide_Tutorial"), "ok");
    ASSERT_EQ(Ask("advance 0.2"), "ok");
  }
  sp::fps::Activities& Acts() { return *engine().scene().Find("Player")->GetComponent<sp::fps::Activities>(); }
};

TEST_F(PlayerLoadoutTest, AFreshInstallCarriesPistolRifleAndTheFirstGrant) {
  // The menu's first start grants the missiles and grenades, as a new player's road does.
  ASSERT_EQ(Ask("scene 0"), "ok");
  ASSERT_EQ(Ask("frames 2"), "ok");
  Start();
  Expect({
      {"player.weapons", "ok [\"1Pistol\",\"2AssaultRifle\",\"4Grenade\",\"5RocketLauncher\"]"},
      {"player.weapon", "ok \"1Pistol\""},
      {"player.bank 0", "ok [9,9]"},
      {"player.reserve 0", "ok 54"},
      {"player.bank 1", "ok [22,22]"},
      {"player.reserve 1", "ok 98"},
      {"player.bank 2", "ok null"},
      {"player.bank 3", "ok [2,-1]"},
      {"player.bank 4", "ok [1,-1]"},
  });
}

TEST_F(PlayerLoadoutTest, TheStoredSecondaryWeaponDecidesWhichGunsAreCarried) {
  struct Case {
    int stored;
    const char* weapons;
    const char* rifle;
    const char* shotgun;
  };
  // 1 gives the rifle, 2 the shotgun, and 3 and 4 both. A gun left out has to be missing from the
  // weapon list and from its bank alike.
  const Case cases[] = {
      {1, "ok [\"1Pistol\",\"2AssaultRifle\",\"4Grenade\",\"5RocketLauncher\"]", "ok [22,22]", "ok null"},
      {2, "ok [\"1Pistol\",\"3Shotgun\",\"4Grenade\",\"5RocketLauncher\"]", "ok null", "ok [6,6]"},
      {3, "ok [\"1Pistol\",\"2AssaultRifle\",\"3Shotgun\",\"4Grenade\",\"5RocketLauncher\"]", "ok [22,22]", "ok [6,6]"},
      {4, "ok [\"1Pistol\",\"2AssaultRifle\",\"3Shotgun\",\"4Grenade\",\"5RocketLauncher\"]", "ok [22,22]", "ok [6,6]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    ASSERT_EQ(Ask("pref.set int Secondary_Weapon " + std::to_string(c.stored)), "ok");
    Start();
    Expect({{"player.weapons", c.weapons}, {"player.bank 1", c.rifle}, {"player.bank 2", c.shotgun}});
    // Without the shotgun there is no shotgun reserve to ask for.
    if (c.stored != 1) {
      EXPECT_EQ(Ask("player.reserve 2"), "ok 36");
    }
  }
}

// A missile is charged when a press begins with the launcher in hand, not at each call of Fire.
// The stock of 2 survives the press carried over from the pistol, drops to 1 on the first fresh
// press, to 0 on the second, and stays at 0 on a third.
TEST_F(PlayerLoadoutTest, ALauncherPressSpendsOneStoredMissileAndNeverGoesBelowNone) {
  ASSERT_EQ(Ask("pref.set int Missiles 2"), "ok");
  Start();
  ASSERT_EQ(Ask("call PlayerController.Fire"), "ok"); // on the pistol: nothing spent
  auto* holder = engine().scene().Find("Player")->GetComponent<sp::fps::WeaponHolder>();
  // StopFire is left out on purpose: the press has to span the switch.
  holder->SelectWeaponByName("5RocketLauncher"); // switched while the button is still held
  Expect({
      {"frames 2", "ok"},
      {"call PlayerController.Fire", "ok"},
      {"pref.get Missiles", "ok {\"int\":2}"}, // the press began on the pistol
      {"call PlayerController.StopFire", "ok"},
      {"call PlayerController.Fire", "ok"},
      {"call PlayerController.Fire", "ok"}, // no release between: still one press
      {"pref.get Missiles", "ok {\"int\":1}"},
      {"call PlayerController.StopFire", "ok"},
      {"call PlayerController.Fire", "ok"},
      {"call PlayerController.StopFire", "ok"},
      {"pref.get Missiles", "ok {\"int\":0}"},
      {"call PlayerController.Fire", "ok"},
      {"call PlayerController.StopFire", "ok"},
      {"pref.get Missiles", "ok {\"int\":0}"},
  });
}

TEST_F(PlayerLoadoutTest, CrouchAndZoomToggles) {
  Start();
  using A = sp::fps::Activity;
  ASSERT_EQ(Ask("call PlayerController.Crouch"), "ok");
  ASSERT_EQ(Ask("frames 3"), "ok");
  EXPECT_TRUE(Acts().IsActive(A::Crouch));
  ASSERT_EQ(Ask("call PlayerController.Crouch"), "ok");
  ASSERT_EQ(Ask("frames 3"), "ok");
  EXPECT_FALSE(Acts().IsActive(A::Crouch)) << "the second press stands up";

  // Pressed twice, because a toggle would be standing again after the second press.
  ASSERT_EQ(Ask("call NewPlayerController.Crouch"), "ok");
  ASSERT_EQ(Ask("call NewPlayerController.Crouch"), "ok");
  ASSERT_EQ(Ask("frames 3"), "ok");
  EXPECT_TRUE(Acts().IsActive(A::Crouch)) << "the second set of handlers only ever crouches";
  ASSERT_EQ(Ask("call NewPlayerController.StopCrouch"), "ok");
  ASSERT_EQ(Ask("frames 3"), "ok");
  EXPECT_FALSE(Acts().IsActive(A::Crouch));

  ASSERT_EQ(Ask("call PlayerController.Zoom_In_Out"), "ok");
  ASSERT_EQ(Ask("frames 1"), "ok");
  EXPECT_TRUE(Acts().IsActive(A::Zoom));
  // Ending the activity behind the toggle's back shows that the toggle keeps its own state and
  // applies it again within a frame.
  Acts().SetActive(A::Zoom, false); // the framework ends the zoom...
  ASSERT_EQ(Ask("frames 1"), "ok");
  EXPECT_TRUE(Acts().IsActive(A::Zoom)) << "...and the toggle puts it back";
  ASSERT_EQ(Ask("call PlayerController.Zoom_In_Out"), "ok");
  // The zoom must stay off once toggled, so the upkeep seen above has to end with it.
  ASSERT_EQ(Ask("frames 2"), "ok");
  EXPECT_FALSE(Acts().IsActive(A::Zoom));
}

TEST_F(PlayerLoadoutTest, MagazineCapacityFollowsTheUpgradesByDisplayName) {
  Start();
  auto* inv = engine().scene().Find("Player")->GetComponent<player::AmmoBank>();
  auto* up = player::UpGrades::Instance.Get();
  ASSERT_TRUE(inv && up);
  // Changed after the level has started, so the new sizes can only arrive through the Capacity
  // calls below.
  up->PriamryWeaponMagazine = 12;
  up->SecondaryWeapon_M4A1_Magazine = 30;
  EXPECT_EQ(inv->Capacity(*inv->Bank(0)), 12);
  EXPECT_EQ(inv->Capacity(*inv->Bank(1)), 30);
  // Capacity also writes its answer into the bank, so this holds because of the call two checks
  // earlier.
  EXPECT_EQ(inv->Bank(0)->capacity, 12) << "stored as the bank's capacity";
  // The pistol starts with 9 units and the magazine now takes 12, so only 3 of the 10 offered fit.
  EXPECT_EQ(inv->AddUnits(0, 10), 3) << "room up to the new magazine";
  // A bank without an item type keeps what it has; so does an unknown display name.
  sp::fps::WeaponBank plain{"", "pistol", 0, 4, false};
  EXPECT_EQ(inv->Capacity(plain), 4);
  sp::fps::WeaponBank other{"gun", "minigun", 0, 50, false};
  EXPECT_EQ(inv->Capacity(other), 50);
}

TEST_F(PlayerLoadoutTest, TheFollowerKeepsItsHeightAndDepth) {
  Start();
  sp::GameObject& follower = engine().scene().CreateObject("Follower");
  follower.AddComponent<player::PlayerFollower>();
  ASSERT_EQ(Ask("move /Player 12 0 40"), "ok");
  ASSERT_EQ(Ask("frames 2"), "ok");
  // Only x is taken from the player: it becomes 12, while the player's z of 40 leaves the
  // follower's depth at -1.
  EXPECT_EQ(follower.transform().position(), glm::vec3(12.0f, -4.05f, -1.0f));
}

} // namespace
