// Armour, health packs, the displayed health and the death of the real player.

#include <gtest/gtest.h>

#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "fps/CharacterMotor.hpp"
#include "physics/Collider.hpp"
#include "player/SoldierHealth.hpp"
#include "player/SoldierHud.hpp"
#include "player/SoldierInput.hpp"
#include "player/TouchCharacter.hpp"
#include "support/GameFixture.hpp"

namespace {

class PlayerHealthTest : public sptest::GameFixture {
protected:
  void Start() {
    ASSERT_EQ(Ask("pref.set int GamePlayedForFirstTime 1"), "ok");
    PlayLevel(0);
    ASSERT_EQ(Ask("advance 0.2"), "ok");
  }
  sp::GameObject& Player() { return *engine().scene().Find("Player"); }
  player::SoldierHealth& Health() { return *Player().GetComponent<player::SoldierHealth>(); }
};

TEST_F(PlayerHealthTest, ArmourIsCutToFiveAndScalesTheDisplay) {
  struct Case {
    int stored, kept;
    const char* multiplier;
    const char* shown;
  };
  // Each kept piece of armour adds 2.5 to a multiplier of 10, and full health is 10: two pieces
  // give 15 and show 150. A stored 9 is cut to 5, which gives 22.5 and shows 225.
  for (const Case& c :
       {Case{0, 0, "ok 10", "ok \"100\""}, Case{2, 2, "ok 15", "ok \"150\""}, Case{9, 5, "ok 22.5", "ok \"225\""}}) {
    SCOPED_TRACE(c.stored);
    ASSERT_EQ(Ask("pref.set int Armour " + std::to_string(c.stored)), "ok");
    Start();
    EXPECT_EQ(Ask("pref.get Armour"), c.stored == 0 ? "ok {\"int\":0}" : "ok {\"int\":" + std::to_string(c.kept) + "}");
    EXPECT_EQ(Ask("get SoldierHud.ArmourCount"), "ok " + std::to_string(c.kept));
    EXPECT_EQ(Ask("get SoldierHud.HealthMultiplier"), c.multiplier);
    EXPECT_EQ(Ask("player.health"), "ok [10,10]") << "the raise never passes the maximum";
    EXPECT_EQ(Ask("text /PlayerHUD/Health"), c.shown);
    EXPECT_EQ(Ask("text /PlayerHUD/Percent"), "ok \"%\"");
  }
}

// A pack is worth 2.5 health. From 9.9 that would make 12.4, so the maximum of 10 holds; from 2,
// two packs give 2 + 2.5 + 2.5 = 7 and use up the stock.
TEST_F(PlayerHealthTest, AHealthPackWorksOnlyBelowTenAndOnlyWithPacksLeft) {
  ASSERT_EQ(Ask("pref.set int HealthPack 3"), "ok");
  Start();
  Expect({
      {"text /PlayerHUD/No_of_MK", "ok \"3\""},
      {"player.sethealth 10", "ok"},
      {"call SoldierHud.HealthPack", "ok"},
      {"pref.get HealthPack", "ok {\"int\":3}"}, // at 10: refused, nothing spent
      {"player.sethealth 9.9", "ok"},
      {"call SoldierHud.HealthPack", "ok"},
      {"player.health", "ok [10,10]"}, // min(maximum, 12.4)
      {"pref.get HealthPack", "ok {\"int\":2}"},
      {"text /PlayerHUD/No_of_MK", "ok \"2\""},
      {"player.sethealth 2", "ok"},
      {"call SoldierHud.HealthPack", "ok"},
      {"call SoldierHud.HealthPack", "ok"}, // still below 10 after the first
      {"player.health", "ok [7,10]"},
      {"pref.get HealthPack", "ok {\"int\":0}"},
      {"call SoldierHud.HealthPack", "ok"}, // none left
      {"player.health", "ok [7,10]"},
  });
}

TEST_F(PlayerHealthTest, TheShownHealthOfTheLivingAndTheDead) {
  Start();
  Expect({
      {"player.sethealth 0.01", "ok"},
      {"frames 1", "ok"},
      {"text /PlayerHUD/Health", "ok \"1\""}, // alive: never below 1
      {"player.sethealth 5.55", "ok"},
      {"frames 1", "ok"},
      {"text /PlayerHUD/Health", "ok \"55\""},
  });
  player::SoldierHud& hud = *Player().GetComponent<player::SoldierHud>();
  Health().Damage(100.0f);
  EXPECT_TRUE(Health().IsDead());
  EXPECT_LE(hud.DisplayedHealth(Health()), 0.0f) << "dead: never above 0";
  // The bonus would lift the sum well above 0 if it still counted after death.
  hud.HealthPackValue = 200.0f; // even with a large display bonus
  EXPECT_EQ(hud.DisplayedHealth(Health()), 0.0f);
}

TEST_F(PlayerHealthTest, DeathSwitchesThePlayerOffAndLosesTheLevel) {
  ASSERT_EQ(Ask("pref.set int HealthPack 3"), "ok");
  ASSERT_EQ(Ask("pref.set int Armour 2"), "ok");
  Start();
  ASSERT_EQ(Ask("call /Player:FpsWeaponHolder.SelectWeapon 1"), "ok");
  EXPECT_EQ(Ask("player.weapon"), "ok \"2AssaultRifle\"");
  // Soldiers' bullets arrive as the damage message with a real number.
  Player().SendMessageUpwards("Damage", sp::Value(4.0f));
  EXPECT_EQ(Ask("player.health"), "ok [6,10]");
  // 6 health are left after the first hit, so this one is fatal with 0.5 to spare.
  Player().SendMessageUpwards("Damage", sp::Value(6.5f));
  Expect({
      {"player.weapon", "ok \"1Pistol\""}, // the weapon is put away
      {"active /Player", "ok true"},       // the body stays in the scene
      {"active /GameUI/InGameGUI", "ok false"},
  });
  EXPECT_FALSE(Player().GetComponent<player::SoldierInput>()->gameplayInput);
  EXPECT_FALSE(Player().GetComponent<player::TouchCharacter>()->enabled());
  // With the colliders off, nothing can go on hitting the body that stays in the scene.
  for (sp::Collider* c : Player().GetComponentsInChildren<sp::Collider>(true)) EXPECT_FALSE(c->enabled());
  Expect({
      {"advance 4.7", "ok"},
      {"active /GameUI/GameOver_GUI", "ok true"},
      {"pref.get Armour", "ok {\"int\":0}"},
      {"pref.get HealthPack", "ok {\"int\":3}"}, // packs are kept
  });
  // The death ran once: one dead body, and a later hit on the dead changes nothing.
  EXPECT_EQ(engine().scene().CountWithName("DeadBody_Player"), 1u);
  // Sent after the death has run its course; a second pass through it would leave another body.
  Player().SendMessageUpwards("Damage", sp::Value(5.0f));
  ASSERT_EQ(Ask("frames 1"), "ok");
  EXPECT_EQ(engine().scene().CountWithName("DeadBody_Player"), 1u);
}

} // namespace
