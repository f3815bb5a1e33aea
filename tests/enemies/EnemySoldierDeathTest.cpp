// A soldier's hit points and death: the hit after the points run out kills, the health bar
// steps by type, one kill report per death, the ragdoll's push by the player's weapon or by
// a blast, the removal three seconds later and the weapon left on the ground.

#include <gtest/gtest.h>

#include "anim/Animator.hpp"
#include "audio/AudioSystem.hpp"
#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "core/Transform.hpp"
#include "enemies/Enemy_Controller.hpp"
#include "enemies/SoldierFixture.hpp"
#include "fps/WeaponHolder.hpp"
#include "nav/NavMeshAgent.hpp"
#include "physics/BoxCollider.hpp"
#include "physics/Rigidbody.hpp"
#include "progress/ProgressKeys.hpp"
#include "store/Prefs.hpp"

namespace {

using enemies::Enemy_Controller;

class EnemySoldierDeathTest : public enemiestest::SoldierFixture {};

TEST_F(EnemySoldierDeathTest, TheHitThatUsesUpThePointsLeavesTheSoldierStandingTheNextKills) {
  struct Case {
    int type;
    std::vector<int> hits; // the last one kills, none before it
  };
  const Case cases[] = {
      {0, {40, 1}},    // 40 points: exactly used up, alive at 0
      {0, {39, 1, 1}}, // 39 leaves 1, the next takes it to 0, the third kills
      {1, {10, 10, 10, 10, 10}},
      {2, {100, 1}}, // far below 0 is still alive
      {4, {59, 1, 100}},
  };
  LoadArena();
  int kills = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type) + ", " + std::to_string(c.hits.size()) + " hits");
    Enemy_Controller& s = Soldier(c.type, 0, {0, 0, 10});
    Frames(1);
    for (std::size_t i = 0; i + 1 < c.hits.size(); ++i) {
      s.Damage(c.hits[i]);
      EXPECT_FALSE(s.DieCheck) << "after hit " << i;
      EXPECT_FALSE(s.Dead);
    }
    const int lifeBefore = s.Life;
    EXPECT_LE(lifeBefore, 0);
    s.Damage(c.hits.back());
    EXPECT_TRUE(s.DieCheck);
    EXPECT_TRUE(s.Dead);
    EXPECT_EQ(s.Life, lifeBefore) << "the killing hit takes no points";
    EXPECT_EQ(Kills(), ++kills);
    scene().Destroy(s.gameObject());
    Frames(1);
  }
}

TEST_F(EnemySoldierDeathTest, TheHealthBarShrinksOneStepPerHitWhateverTheDamage) {
  struct Case {
    int type;
    int hitsToEmpty;
    float step;
  };
  LoadArena();
  for (const Case& c : {Case{0, 5, 0.2f}, Case{1, 5, 0.2f}, Case{2, 10, 0.1f}, Case{4, 10, 0.1f}}) {
    SCOPED_TRACE("type " + std::to_string(c.type));
    Enemy_Controller& s = Soldier(c.type, 0, {0, 0, 10});
    Frames(1);
    sp::Transform& bar = s.EnemyLife->transform();
    const glm::vec3 full = bar.localScale();
    ASSERT_FLOAT_EQ(full.x, 1.0f);
    s.Damage(1);
    EXPECT_NEAR(bar.localScale().x, 1.0f - c.step, 1e-5f);
    s.Damage(500); // a huge hit is one step too
    EXPECT_NEAR(bar.localScale().x, 1.0f - 2 * c.step, 1e-5f);
    for (int i = 2; i < c.hitsToEmpty; ++i) s.Damage(1);
    EXPECT_NEAR(bar.localScale().x, 0.0f, 1e-5f);
    s.Damage(1);
    EXPECT_NEAR(bar.localScale().x, -c.step, 1e-5f) << "further hits go below 0";
    EXPECT_FLOAT_EQ(bar.localScale().y, full.y);
    EXPECT_FLOAT_EQ(bar.localScale().z, full.z);
    scene().Destroy(s.gameObject());
    Frames(1);
  }
}

TEST_F(EnemySoldierDeathTest, ADeathSwitchesTheSoldierOffAndIsReportedOnce) {
  LoadArena();
  Enemy_Controller& s = Soldier(3, 1, {0, 0, 10}, {4, 0, 6});
  s.Alert = true;
  Frames(2);
  s.Die();
  EXPECT_FALSE(s.enabled());
  EXPECT_FALSE(s.gameObject().GetComponent<sp::BoxCollider>()->enabled());
  EXPECT_FALSE(s.EnemySoldier_Nav->enabled());
  EXPECT_FALSE(s.DestroyedBody->activeSelf());
  EXPECT_TRUE(s.DeadBody->activeSelf());
  EXPECT_EQ(Kills(), 1);
  // Later hits, a second death and a blast's kill find it dead already.
  s.Die();
  s.Damage(100);
  s.Damage(100);
  Frames(1);
  s.Die();
  s.Exploded = true;
  EXPECT_EQ(Kills(), 1);
  // Its running firing cycle ends at the next shot attempt.
  s.Call_Player_Rifle_Muzzle();
  EXPECT_EQ(CountTagged("EnemyBullet"), 0);
  EXPECT_FALSE(s.Enemy_Anim->GetBool("Attack"));
}

TEST_F(EnemySoldierDeathTest, TheDeathSoundPlaysOnlyWithSoundsOn) {
  LoadArena();
  auto* audio = engine().System<sp::AudioSystem>();
  for (int sound : {1, 0}) {
    progress::Write(progress::Sound, sound);
    Enemy_Controller& s = Soldier(0, 0, {0, 0, 10});
    Frames(1);
    const auto before = audio->LastStarted(1000).size();
    s.Die();
    Frames(1);
    const auto played = audio->LastStarted(1000);
    const bool grunt = played.size() > before && played.back() == "death_grunt";
    EXPECT_EQ(grunt, sound == 1) << "Sound " << sound;
  }
}

struct PushCase {
  const char* weapon;
  bool exploded;
  float strength; // 0: no push
  float radius;
};

TEST_F(EnemySoldierDeathTest, TheRagdollIsThrownByTheWeaponOrTheBlastAndTheSoldierGoesThreeSecondsLater) {
  const PushCase cases[] = {
      {"1Pistol", false, 3000, 25},     {"2AssaultRifle", false, 4500, 22}, {"3Shotgun", false, 6000, 25},
      {"5RocketLauncher", false, 0, 0}, {"1Pistol", true, 2000, 25},        {"5RocketLauncher", true, 2000, 25},
  };
  LoadArena();
  auto& holder = player_->AddComponent<sp::fps::WeaponHolder>();
  Frames(1);
  for (const PushCase& c : cases) {
    SCOPED_TRACE(std::string(c.weapon) + (c.exploded ? " blast" : ""));
    holder.currentWeaponName = c.weapon;
    Enemy_Controller& s = Soldier(0, 0, enemiestest::kPlayerAt + glm::vec3(0, 0, 5));
    Frames(1);
    s.Die();
    if (c.exploded) s.Exploded = true; // the area attacks set it right after the death
    const double died = Now();
    sp::Handle<sp::GameObject> root(&s.gameObject());
    auto* body = s.DeadBody->GetComponent<sp::Rigidbody>();
    Frames(2); // the parts start and push, then one physics step moves them
    const glm::vec3 v = body->velocity();
    if (c.strength == 0) {
      EXPECT_NEAR(v.z, 0.0f, 0.05f) << "no push for other weapons";
    } else {
      const float expected = c.strength * (1.0f - 5.0f / c.radius) * 0.02f / body->mass;
      EXPECT_NEAR(v.z, expected, expected * 0.2f) << "away from the player, once, as a force";
    }
    // The dropped weapon is loose, thrown on its own, and stays.
    sp::GameObject* weapon = s.DeadBody_Weapon[0].Get();
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(weapon->transform().Parent(), nullptr);
    EXPECT_EQ(weapon->tag(), "EnemyWeapon");
    EXPECT_GT(weapon->GetComponent<sp::Rigidbody>()->velocity().z, 1.0f);
    sp::Handle<sp::GameObject> dropped(weapon);
    RunUntil([] { return false; }, 2.9 - (Now() - died));
    EXPECT_TRUE(root) << "still there before three seconds";
    RunUntil([] { return false; }, 3.1 - (Now() - died));
    EXPECT_FALSE(root) << "removed three seconds after the death";
    EXPECT_TRUE(dropped) << "the weapon outlives the soldier";
  }
}

} // namespace
