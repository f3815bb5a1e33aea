// The soldiers and drums of a real level through the automation console: every field and
// operation under its name, the difficulty bonus, and a kill driven from the console.

#include <gtest/gtest.h>

#include <string>

#include "support/GameFixture.hpp"

namespace {

// Plays level 0 and drives it purely through console text, comparing the text that comes back. Ask
// sends one command and returns its answer, "ok", "ok" with a value, or an error; Expect runs a
// list of such commands in order. The commands of a test act on one running game, so later answers
// depend on what earlier commands changed. Each test loads the level and lets some game time pass
// before it touches a soldier.
class EnemyConsoleTest : public sptest::GameFixture {};

// The number after # tells apart objects of the same name, counting from 0. Commands add a colon,
// the component and the member.
const std::string kSoldier = "/Enemies/Level_00/Start/Enemy#0";

TEST_F(EnemyConsoleTest, EverySoldierFieldAndOperationAnswersUnderItsName) {
  PlayLevel(0);
  ASSERT_EQ(Ask("frames 2"), "ok");
  // Only the "ok" at the start is checked, so the loop proves that each name can be read, not what
  // it holds. The names must be spelled just as the console knows them.
  for (const char* field : {"Enemy_Anim",       "Player",       "PlayerBody",    "PistolMuzzleFlash",
                            "RifleMuzzleFlash", "Bullet",       "DestroyedBody", "DeadBody",
                            "DeadModel",        "Model",        "EnemyNosel",    "PlayerBodyRuntime",
                            "Des_Pos",          "EnemyLife",    "EnemyWeapon",   "DeadBody_Weapon",
                            "AnimSpeed",        "BulletDamage", "FirstTime",     "Dead",
                            "Exploded",         "DieCheck",     "Right",         "Left",
                            "Movement_Check",   "Reached",      "Alert",         "OnAlert",
                            "PatrolingEnemy",   "MoveFro",      "EnemyType",     "Life",
                            "EnemyDestination", "EnemyFire",    "EnemyDie",      "EnemySoldier_Nav"}) {
    const std::string got = Ask("get " + kSoldier + ":Enemy_Controller." + field);
    EXPECT_EQ(got.rfind("ok", 0), 0u) << field << " -> " << got;
  }
  // Order matters: Coll_Decrease lowers the box from 1.4 to 1.05, and Coll_Increase must bring the
  // full height back. Damage without its amount has to be refused.
  Expect({
      {"get " + kSoldier + ":Enemy_Controller.Player", "ok \"/Player\""},
      {"get " + kSoldier + ":Enemy_Controller.PlayerBodyRuntime", "ok \"/Player\""},
      {"call " + kSoldier + ":Enemy_Controller.Coll_Decrease", "ok"},
      {"get " + kSoldier + ":BoxCollider.size", "ok [0.6,1.05,0.6]"},
      {"call " + kSoldier + ":Enemy_Controller.Coll_Increase", "ok"},
      {"get " + kSoldier + ":BoxCollider.size", "ok [0.6,1.4,0.6]"},
      {"get " + kSoldier + ":BoxCollider.center", "ok [0,0.8,0]"},
      {"call " + kSoldier + ":Enemy_Controller.Stop_Player_Rifle_Muzzle", "ok"},
      {"call " + kSoldier + ":Enemy_Controller.Stop_Player_Pistol_Muzzle", "ok"},
      {"call " + kSoldier + ":Enemy_Controller.Damage", "error"},
      {"get /Enemies/Level_00/Start/OilDrum:OilDrum_Explosion.E_Check", "ok false"},
      {"get /Enemies/Level_00/Start/OilDrum:OilDrum_Explosion.Explosion", "ok \"/Drum_Explosion\""},
      {"get Bullet.BulletDamage", "error"}, // no bullet is flying yet
  });
  // These run on Enemy#1, away from the soldier checked above. Die sits in the middle of the list,
  // so Enemy_Texture and those after it must also answer for a dead soldier.
  for (const char* op : {"TimetoAlert", "AlertNow", "Call_Fire", "Call_StopFire", "Call_Player_Pistol_Muzzle",
                         "Call_Player_Rifle_Muzzle", "Die", "Enemy_Texture", "Enemy_Life", "MovementWalk_Controller",
                         "Enemy0_Behavior", "Move", "Enemy_Behaviour"})
    EXPECT_EQ(Ask("call /Enemies/Level_00/Start/Enemy#1:Enemy_Controller." + std::string(op)), "ok") << op;
}

TEST_F(EnemyConsoleTest, TheDifficultyBonusRaisesPointsAndDamageOnlyInModesTwoAndThree) {
  struct Case {
    int mode;
    long lifeBonus;
    float damageBonus;
  };
  // Modes 0, 1 and 4 surround the two that give a bonus, so a plain "2 or higher" test in the game
  // would fail on mode 4.
  for (const Case& c : {Case{0, 0, 0}, Case{1, 0, 0}, Case{2, 25, 0.1f}, Case{3, 50, 0.2f}, Case{4, 0, 0}}) {
    SCOPED_TRACE("LevelMode " + std::to_string(c.mode));
    // The mode is stored before the level is loaded, so the soldiers start under it.
    ASSERT_EQ(Ask("pref.set int LevelMode " + std::to_string(c.mode)), "ok");
    PlayLevel(0);
    ASSERT_EQ(Ask("frames 2"), "ok");
    const long life = GetInt(kSoldier + ":Enemy_Controller.Life");
    // Skips the three characters of "ok " to leave the number.
    const float damage = std::stof(Ask("get " + kSoldier + ":Enemy_Controller.BulletDamage").substr(3));
    // Applies the bonus by hand once more. Comparing against the values read just before makes the
    // result independent of the soldier's starting points: mode 2, for example, must add 25 points
    // and 0.1 damage.
    ASSERT_EQ(Ask("call " + kSoldier + ":Enemy_Controller.Enemy_Life"), "ok");
    EXPECT_EQ(GetInt(kSoldier + ":Enemy_Controller.Life"), life + c.lifeBonus);
    EXPECT_NEAR(std::stof(Ask("get " + kSoldier + ":Enemy_Controller.BulletDamage").substr(3)), damage + c.damageBonus,
                1e-5f);
  }
}

TEST_F(EnemyConsoleTest, ExtremeAmountsFromTheConsoleSaturateInsteadOfOverflowing) {
  PlayLevel(0);
  ASSERT_EQ(Ask("frames 2"), "ok");
  // Negative damage adds points, and the sum stops at 2147483647. Taking away that same amount
  // lands exactly on 0, where a soldier still stands. The next hit would kill, so DieCheck staying
  // false shows that the out-of-range amount was refused without being applied.
  Expect({
      {"call " + kSoldier + ":Enemy_Controller.Damage -2147483648", "ok"},
      {"get " + kSoldier + ":Enemy_Controller.Life", "ok 2147483647"},
      {"call " + kSoldier + ":Enemy_Controller.Damage 2147483647", "ok"},
      {"get " + kSoldier + ":Enemy_Controller.Life", "ok 0"},
      {"call " + kSoldier + ":Enemy_Controller.Damage 2147483648", "error"}, // outside the 32-bit range
      {"get " + kSoldier + ":Enemy_Controller.DieCheck", "ok false"},
  });
}

TEST_F(EnemyConsoleTest, AHeadShotsWorthOfDamageFromTheConsoleKillsOnTheSecondCallAndCountsOnce) {
  PlayLevel(0);
  ASSERT_EQ(Ask("frames 2"), "ok");
  // The first 100 uses up the points but leaves the soldier standing; the second kills. Calling
  // Die on the dead soldier must not raise the count again. The 3.2 seconds run past the soldier's
  // removal, three seconds after death, so the one weapon still counted is the dropped one.
  Expect({
      {"call " + kSoldier + ":Enemy_Controller.Damage 100", "ok"},
      {"get " + kSoldier + ":Enemy_Controller.DieCheck", "ok false"},
      {"call " + kSoldier + ":Enemy_Controller.Damage 100", "ok"},
      {"get " + kSoldier + ":Enemy_Controller.DieCheck", "ok true"},
      {"get Game_Manager.EnemyKilled", "ok 1"},
      {"call " + kSoldier + ":Enemy_Controller.Die", "ok"},
      {"get Game_Manager.EnemyKilled", "ok 1"},
      {"frames 2", "ok"},
      {"active " + kSoldier + "/Soldier_Ragdoll", "ok true"},
      {"active " + kSoldier + "/Soldier_Body", "ok false"},
      {"advance 3.2", "ok"},
      {"count.tag \"EnemyWeapon\"", "ok 1"}, // the dropped weapon stays when the soldier goes
  });
}

TEST_F(EnemyConsoleTest, ThePlayersFirstShotWakesEverySoldierAndTheirBulletsHurtThePlayer) {
  ASSERT_EQ(Ask("pref.set int GamePlayedForFirstTime 1"), "ok");
  PlayLevel(0);
  ASSERT_EQ(Ask("advance 0.5"), "ok");
  const std::string before = Ask("player.health");
  const auto soldiers = Ask("objects Enemy_Controller");
  // With no soldiers in the level the checks below would prove nothing.
  ASSERT_NE(soldiers, "ok []");
  // The soldier must be unaware beforehand, or the alert after the shot could have another cause.
  ASSERT_EQ(Ask("get " + kSoldier + ":Enemy_Controller.Alert"), "ok false");
  Expect({{"call PlayerController.Fire", "ok"}, {"call PlayerController.StopFire", "ok"}, {"advance 1.25", "ok"}});
  // Walks the numbered soldiers until one is not active or does not exist, so the level's soldier
  // count is not fixed here.
  for (int k = 0; Ask("active /Enemies/Level_00/Start/Enemy#" + std::to_string(k)) == "ok true"; ++k)
    EXPECT_EQ(Ask("get /Enemies/Level_00/Start/Enemy#" + std::to_string(k) + ":Enemy_Controller.Alert"), "ok true")
        << k;
  ASSERT_EQ(Ask("advance 20"), "ok");
  const std::string after = Ask("player.health");
  // Makes sure there is a list to read before the number is cut out of it.
  ASSERT_EQ(after.rfind("ok [", 0), 0u);
  // Skipping the four characters of "ok [" lets stof read the first number in the list and stop at
  // the character after it.
  EXPECT_LT(std::stof(after.substr(4)), std::stof(before.substr(4))) << before << " -> " << after;
}

} // namespace
