// Waves, the distance target, trigger volumes and checkpoints in the real gameplay scene.

#include <gtest/gtest.h>

#include <cstdio>

#include "audio/AudioSource.hpp"
#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "level/Game_Manager.hpp"
#include "physics/BoxCollider.hpp"
#include "physics/Collider.hpp"
#include "support/GameFixture.hpp"

namespace {

class LevelSpineTest : public sptest::GameFixture {
protected:
  // Take the wave release back to its start, with the player no longer asking.
  void Rewind(int level) {
    ASSERT_EQ(Ask("set PlayerController.enabled false"), "ok");
    ASSERT_EQ(Ask("set Game_Manager.i 0"), "ok");
    char name[16];
    std::snprintf(name, sizeof name, "Level_%02d", level);
    for (int w = 1; w < GetInt("Game_Manager.TotalWaves[" + std::to_string(level) + "]"); ++w)
      ASSERT_EQ(Ask(std::string("setactive /Enemies2/") + name + "/Wave_" + std::to_string(w) + " false"), "ok");
  }
  glm::vec3 Pos(const std::string& path) {
    glm::vec3 v{0.0f};
    const std::string got = Ask("pos " + path);
    EXPECT_EQ(std::sscanf(got.c_str(), "ok [%f,%f,%f]", &v.x, &v.y, &v.z), 3) << path << " -> " << got;
    return v;
  }
};

TEST_F(LevelSpineTest, ThePlayerStartsAtItsLevelsPointAndOnlyTheFirstGroupIsOn) {
  for (int level : {0, 13, 29}) {
    SCOPED_TRACE(level);
    PlayLevel(level);
    char name[16];
    std::snprintf(name, sizeof name, "Level_%02d", level);
    const glm::vec3 player = Pos("/Player"), spawn = Pos(std::string("/Spawn_Points/") + name);
    EXPECT_EQ(glm::vec2(player.x, player.z), glm::vec2(spawn.x, spawn.z));
    EXPECT_NEAR(player.y, spawn.y, 0.05f) << "standing on the ground there";
    EXPECT_EQ(Ask(std::string("active /Enemies/") + name + "/Start"), "ok true");
    EXPECT_EQ(Ask("get Game_Manager.Start_Enemies[" + std::to_string(level + 10) + "]"),
              std::string("ok \"/Enemies/") + name + "/Start\"");
    // Another level's first group stays off.
    const int other = (level + 1) % 30;
    std::snprintf(name, sizeof name, "Level_%02d", other);
    EXPECT_EQ(Ask(std::string("active /Enemies/") + name + "/Start"), "ok false");
    EXPECT_EQ(Ask("get Game_Manager.Spawn_Points[3]"), "ok null"); // entries 0..9 belong to no level
  }
}

TEST_F(LevelSpineTest, WavesAreReleasedOneAtATimeAndNoFurther) {
  PlayLevel(3); // four waves: the first group and three more
  // The player asks for waves by itself whenever the field is clear (and the groups are
  // empty until soldiers are placed); here the test asks, from the start.
  Rewind(3);
  for (int wave = 1; wave <= 3; ++wave) {
    const std::string path = "/Enemies2/Level_03/Wave_" + std::to_string(wave);
    EXPECT_EQ(Ask("active " + path), "ok false");
    ASSERT_EQ(Ask("call Game_Manager.Call_Next_Wave"), "ok");
    EXPECT_EQ(Ask("active " + path), "ok true");
    EXPECT_EQ(GetInt("Game_Manager.i"), wave);
    if (wave < 3) {
      EXPECT_EQ(Ask("active /Enemies2/Level_03/Wave_" + std::to_string(wave + 1)), "ok false");
    }
  }
  ASSERT_EQ(Ask("call Game_Manager.Call_Next_Wave"), "ok");
  EXPECT_EQ(GetInt("Game_Manager.i"), 3) << "no fourth wave";

  PlayLevel(0); // two waves: one release
  Rewind(0);
  ASSERT_EQ(Ask("call Game_Manager.Call_Next_Wave"), "ok");
  ASSERT_EQ(Ask("call Game_Manager.Call_Next_Wave"), "ok");
  EXPECT_EQ(GetInt("Game_Manager.i"), 1);
  EXPECT_EQ(Ask("active /Enemies2/Level_00/Wave_1"), "ok true");
}

TEST_F(LevelSpineTest, ThePlayerAsksForTheNextWaveWhileTheFieldIsClearAndKillsAreShort) {
  PlayLevel(3);
  Rewind(3);
  Expect({
      {"setactive /Enemies/Level_03/Start false", "ok"}, // the first group is gone: the field is clear
      {"set Game_Manager.EnemyKilled 13", "ok"},         // the target is reached: nothing more is asked
      {"set PlayerController.enabled true", "ok"},
      {"frames 3", "ok"},
      {"get Game_Manager.i", "ok 0"},
      {"set Game_Manager.EnemyKilled 12", "ok"},
      {"frames 5", "ok"},
      {"get Game_Manager.i", "ok 1"}, // the first wave comes, and its soldiers now stand
      {"active /Enemies2/Level_03/Wave_1", "ok true"},
      {"active /Enemies2/Level_03/Wave_2", "ok false"},
      {"setactive /Enemies2/Level_03/Wave_1 false", "ok"}, // that wave gone too
      {"frames 2", "ok"},
      {"get Game_Manager.i", "ok 2"},
  });
}

TEST_F(LevelSpineTest, DistanceLevelsMoveTheirTargetOutByTheirDistance) {
  struct Case {
    int level;
    float moved;
  };
  for (const Case& c : {Case{0, 150}, Case{4, 200}, Case{10, 250}, Case{1, 0}, Case{3, 0}}) {
    SCOPED_TRACE(c.level);
    PlayLevel(c.level);
    char name[16];
    std::snprintf(name, sizeof name, "Level_%02d", c.level);
    // The scene puts the target near the start point; the level moves it along +x.
    const glm::vec3 placed = Pos(std::string("/Spawn_Points/") + name) + glm::vec3(0, 0, 6);
    const glm::vec3 target = Pos("/Distance_Target");
    EXPECT_FLOAT_EQ(target.x - placed.x, c.moved);
    EXPECT_FLOAT_EQ(target.z, placed.z);
    ASSERT_EQ(Ask("frames 1"), "ok");
    const float distance = glm::distance(Pos("/Player"), target);
    std::string got = Ask("get GameManager1.Distance");
    EXPECT_NEAR(std::strtof(got.c_str() + 3, nullptr), distance, 1e-3f);
  }
}

TEST_F(LevelSpineTest, TriggersAndCheckpointsReactOnlyToTheirNamedObjects) {
  PlayLevel(0);
  sp::Scene& scene = engine().scene();
  sp::GameObject* trigger = scene.Find("Trigger_1");
  sp::GameObject* checkpoint = scene.Find("CheckPoint_1");
  ASSERT_NE(trigger, nullptr);
  ASSERT_NE(checkpoint, nullptr);
  // A stray object walks through both volumes: a bullet or an enemy counts for nothing.
  sp::GameObject& stray = scene.CreateObject("Enemy");
  stray.AddComponent<sp::BoxCollider>().SetSize({1, 1, 1});
  stray.transform().SetPosition(trigger->transform().position());
  ASSERT_EQ(Ask("frames 3"), "ok");
  stray.transform().SetPosition(checkpoint->transform().position());
  ASSERT_EQ(Ask("frames 3"), "ok");
  Expect({
      {"active /Enemies/Level_00/Area_1", "ok false"},
      {"get /Triggers/Level_00/Trigger_1:TriggerCollision.Measure_Distance", "ok false"},
      {"get GameManager.No_EnemyCall", "ok 0"},
  });

  // The player's body (not the root) passes the checkpoint; the root wakes the area.
  ASSERT_EQ(Ask("move /Player -60 0 -48"), "ok");
  ASSERT_EQ(Ask("frames 3"), "ok");
  ASSERT_EQ(Ask("move /Player -60 0 -30"), "ok");
  ASSERT_EQ(Ask("frames 3"), "ok");
  Expect({
      {"active /Enemies/Level_00/Area_1", "ok true"},
      {"get /Triggers/Level_00/Trigger_1:TriggerCollision.Measure_Distance", "ok true"},
      {"get GameManager.No_EnemyCall", "ok 1"},
      {"get /Triggers/Level_00/CheckPoint_1:BoxCollider.enabled", "ok false"},
  });
  EXPECT_EQ(sp::DebugLog::Get().CountContaining("Call_Enemy"), 1u) << "the asked routine does not exist";

  // The area goes off by other means; walking in again wakes it again.
  ASSERT_EQ(Ask("setactive /Enemies/Level_00/Area_1 false"), "ok");
  ASSERT_EQ(Ask("move /Player -60 0 -48"), "ok"); // through the spent checkpoint again
  ASSERT_EQ(Ask("frames 3"), "ok");
  ASSERT_EQ(Ask("move /Player -60 0 -30"), "ok");
  ASSERT_EQ(Ask("frames 3"), "ok");
  EXPECT_EQ(Ask("active /Enemies/Level_00/Area_1"), "ok true");
  EXPECT_EQ(sp::DebugLog::Get().CountContaining("Call_Enemy"), 1u) << "the checkpoint fired once";

  // Another level's volumes in the same zone do not listen.
  EXPECT_EQ(Ask("active /Triggers/Level_01"), "ok false");
}

TEST_F(LevelSpineTest, TheServicesOfEitherSceneInitialiseOncePerRun) {
  ASSERT_EQ(Ask("scene 1"), "ok");
  ASSERT_EQ(Ask("frames 2"), "ok");
  ASSERT_EQ(Ask("scene 0"), "ok");
  ASSERT_EQ(Ask("frames 2"), "ok");
  ASSERT_EQ(Ask("scene 1"), "ok");
  ASSERT_EQ(Ask("frames 2"), "ok");
  EXPECT_EQ(Ask("count.name \"AdsManager\""), "ok 1");
  EXPECT_EQ(sp::DebugLog::Get().CountContaining("Enabling data collection."), 1u);
}

TEST_F(LevelSpineTest, GameplayMusicFollowsTheMusicSetting) {
  for (int music : {0, 1}) {
    ASSERT_EQ(Ask("pref.set int Music " + std::to_string(music)), "ok");
    PlayLevel(0);
    ASSERT_EQ(Ask("frames 2"), "ok");
    sp::GameObject* manager = engine().scene().Find("Game_Manager");
    ASSERT_NE(manager, nullptr);
    auto* source = manager->GetComponent<sp::AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->isPlaying(), music == 1) << "Music " << music;
  }
}

} // namespace
