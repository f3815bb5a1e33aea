// The player's weapons against the real soldiers of a level: head shots, the grenade's reach,
// and the objective manager's nearest-enemy tracking.

#include <gtest/gtest.h>

#include <vector>

#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "core/Transform.hpp"
#include "enemies/Enemy_Controller.hpp"
#include "fps/FpsHud.hpp"
#include "fps/Hit.hpp"
#include "fps/Weapon.hpp"
#include "fps/WeaponHolder.hpp"
#include "level/GameManager1.hpp"
#include "level/Game_Manager.hpp"
#include "physics/BoxCollider.hpp"
#include "physics/Rigidbody.hpp"
#include "player/Gernade.hpp"
#include "player/HitscanShot.hpp"
#include "scenes/EnemyFactory.hpp"
#include "support/GameFixture.hpp"

namespace {

class PlayerVersusSoldiersTest : public sptest::GameFixture {
protected:
  void SetUp() override {
    GameFixture::SetUp();
    ASSERT_EQ(Ask("pref.set int GamePlayedForFirstTime 1"), "ok");
    PlayLevel(0);
    ASSERT_EQ(Ask("advance 0.2"), "ok");
    for (auto* s : engine().scene().FindObjectsOfType<enemies::Enemy_Controller>()) soldiers_.push_back(s);
    ASSERT_GE(soldiers_.size(), 2u) << "level 0 starts with soldiers";
  }
  sp::Scene& scene() { return engine().scene(); }
  sp::GameObject& Player() { return *scene().Find("Player"); }
  // The object named `name` below `root`, or null.
  static sp::GameObject* Below(sp::GameObject& root, const std::string& name) {
    for (sp::Transform* c : root.transform().Children()) {
      if (c->gameObject().name() == name) return &c->gameObject();
      if (sp::GameObject* found = Below(c->gameObject(), name)) return found;
    }
    return nullptr;
  }
  std::vector<enemies::Enemy_Controller*> soldiers_;
};

TEST_F(PlayerVersusSoldiersTest, AHeadShotTakesAllOfASoldiersLifeAndTheNextHitKills) {
  enemies::Enemy_Controller& soldier = *soldiers_[0];
  sp::GameObject* head = Below(soldier.gameObject(), "genSWAT_Head");
  ASSERT_NE(head, nullptr);
  const int kills = level::Game_Manager::Instance->EnemyKilled;
  // A pistol bullet from two metres in front of the head, aimed at it.
  auto shoot = [&](glm::vec3 target) -> player::HitscanShot& {
    sp::GameObject& shot = scene().CreateObject("Bullet");
    shot.transform().SetPosition(target + glm::vec3(0, 0, -2));
    shot.transform().LookAt(target);
    auto& bullet = shot.AddComponent<player::HitscanShot>();
    bullet.ignoreRoot = &Player();
    EXPECT_EQ(Ask("frames 2"), "ok");
    return bullet;
  };
  const int life = soldier.Life;
  ASSERT_GT(life, 0);
  player::HitscanShot& first = shoot(head->transform().position());
  ASSERT_TRUE(first.hitObject);
  EXPECT_EQ(first.hitObject->name(), "genSWAT_Head");
  EXPECT_EQ(soldier.Life, life - 100) << "100 from the soldier's root, whatever the gun";
  EXPECT_FALSE(soldier.Dead) << "a soldier left at no life dies at the next hit";
  player::HitscanShot& second = shoot(soldier.transform().position() + glm::vec3(0, 0.8f, 0));
  ASSERT_TRUE(second.hitObject);
  EXPECT_TRUE(soldier.Dead);
  EXPECT_EQ(level::Game_Manager::Instance->EnemyKilled, kills + 1);
}

TEST_F(PlayerVersusSoldiersTest, TheGrenadeKillsSoldiersCloserThanThreeAndAHalfUnits) {
  // A grenade resting on open ground, a soldier on either side of its reach.
  const glm::vec3 at = Player().transform().position() + glm::vec3(0, 0.08f, 5);
  auto* holder = Player().GetComponent<sp::fps::WeaponHolder>();
  sp::GameObject* grenadeTemplate = holder->weapons[2]->bulletTemplate.Get(); // pistol, rifle, grenade, launcher
  ASSERT_NE(grenadeTemplate, nullptr);
  ASSERT_NE(grenadeTemplate->GetComponent<player::Gernade>(), nullptr);
  soldiers_[0]->transform().SetPosition(at + glm::vec3(3.49f, -0.08f, 0));
  soldiers_[1]->transform().SetPosition(at + glm::vec3(-3.5f, -0.08f, 0));
  sp::GameObject& grenade = scene().Instantiate(*grenadeTemplate, at, glm::quat(1, 0, 0, 0));
  grenade.GetComponent<sp::Rigidbody>()->SetKinematic(true);
  ASSERT_EQ(Ask("advance 1.9"), "ok");
  EXPECT_FALSE(soldiers_[0]->Dead) << "nothing before the fuse";
  ASSERT_EQ(Ask("advance 0.3"), "ok");
  EXPECT_TRUE(soldiers_[0]->Dead);
  EXPECT_TRUE(soldiers_[0]->Exploded);
  EXPECT_FALSE(soldiers_[1]->Dead) << "3.5 units is out of reach";
  EXPECT_EQ(Ask("player.health"), "ok [10,10]") << "the player is never hurt by it";
}

TEST_F(PlayerVersusSoldiersTest, TheNearestSwitchedOffSoldierLosesItsEnemyTag) {
  // Every soldier far away but two, at the same distance: the later one found is the nearest.
  const glm::vec3 p = Player().transform().position();
  for (auto* s : soldiers_) s->transform().SetPosition(p + glm::vec3(0, 0, 70));
  soldiers_[0]->transform().SetPosition(p + glm::vec3(6, 0, 8));
  soldiers_[1]->transform().SetPosition(p + glm::vec3(-6, 0, 8));
  ASSERT_EQ(Ask("set GameManager1.CloseEnemy null"), "ok");
  ASSERT_EQ(Ask("frames 1"), "ok");
  sp::GameObject* found = nullptr;
  scene().ForEachWithTag("Enemy", [&](sp::GameObject& e) {
    if (glm::distance(e.transform().position(), p) < 11.0f) found = &e; // the later of the two
  });
  ASSERT_NE(found, nullptr);
  auto* close = engine().scene().FindObjectOfType<level::GameManager1>();
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->CloseEnemy.Get(), found);

  // A soldier at the player's exact depth is never chosen, however near.
  soldiers_[2 % soldiers_.size()]->transform().SetPosition(p + glm::vec3(1, 0, 0));
  ASSERT_EQ(Ask("frames 1"), "ok");
  EXPECT_EQ(close->CloseEnemy.Get(), found);

  // The nearest one's soldier goes off: its marker loses the tag that same frame.
  auto* soldier = found->GetComponentInParent<enemies::Enemy_Controller>();
  ASSERT_NE(soldier, nullptr);
  soldier->SetEnabled(false);
  ASSERT_EQ(Ask("frames 1"), "ok");
  EXPECT_EQ(found->tag(), "Untagged");
  EXPECT_EQ(close->CloseEnemy.Get(), nullptr);
}

} // namespace

namespace {

// What the shooter's HUD shows after each shot: a plain mark for a body hit, its own mark for a
// head, another for the shot that kills, and nothing for a shot that hurts nothing.
TEST_F(PlayerVersusSoldiersTest, EveryHurtingShotShowsItsMarkAndOthersShowNone) {
  auto* hud = Player().GetComponent<sp::fps::FpsHud>();
  ASSERT_NE(hud, nullptr);
  sp::GameObject* marker = hud->hitMarker.Get();
  ASSERT_NE(marker, nullptr);
  auto shoot = [&](glm::vec3 target) {
    hud->lastHitMark = 0;
    ASSERT_EQ(Ask("advance 0.6"), "ok"); // the last mark has gone
    ASSERT_FALSE(marker->activeSelf());
    sp::GameObject& shot = scene().CreateObject("Bullet");
    shot.transform().SetPosition(target + glm::vec3(0, 0, -2));
    shot.transform().LookAt(target);
    shot.AddComponent<player::HitscanShot>().ignoreRoot = &Player();
    ASSERT_EQ(Ask("frames 2"), "ok");
  };
  enemies::Enemy_Controller& soldier = *soldiers_[0];
  const glm::vec3 chest = soldier.transform().position() + glm::vec3(0, 0.8f, 0);
  shoot(chest);
  EXPECT_EQ(hud->lastHitMark, static_cast<int>(sp::fps::HitMark::Hit)) << "a body hit";
  EXPECT_TRUE(marker->activeSelf());
  sp::GameObject* head = Below(soldier.gameObject(), "genSWAT_Head");
  ASSERT_NE(head, nullptr);
  shoot(head->transform().position());
  EXPECT_EQ(hud->lastHitMark, static_cast<int>(sp::fps::HitMark::Head));
  shoot(chest);
  EXPECT_EQ(hud->lastHitMark, static_cast<int>(sp::fps::HitMark::Kill)) << "the shot that killed";
  EXPECT_TRUE(soldier.Dead);

  // A drum set off is a hit; a box with nothing to hurt shows nothing.
  const glm::vec3 ahead = Player().transform().position() + glm::vec3(0, 1.3f, 10);
  sp::GameObject& drum = scene().Instantiate(scenes::EnemyFactory::DrumTemplate(scene()), ahead, glm::quat(1, 0, 0, 0));
  ASSERT_EQ(Ask("frames 1"), "ok");
  shoot(drum.transform().position() + glm::vec3(0, 0.45f, 0));
  EXPECT_EQ(hud->lastHitMark, static_cast<int>(sp::fps::HitMark::Hit)) << "a drum";
  sp::GameObject& crate = scene().CreateObject("Crate");
  crate.transform().SetPosition(ahead + glm::vec3(4, 0, 0));
  crate.AddComponent<sp::BoxCollider>().SetSize({1, 1, 1});
  ASSERT_EQ(Ask("frames 1"), "ok");
  shoot(crate.transform().position());
  EXPECT_EQ(hud->lastHitMark, 0) << "nothing hurt, no mark";
  EXPECT_FALSE(marker->activeSelf());
}

} // namespace
