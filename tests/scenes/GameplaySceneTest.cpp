// The gameplay scene's world: a navigation mesh over every zone that agents cross, served
// from the cache on the next load, and the zone looks.

#include <gtest/gtest.h>

#include <cmath>
#include <glm/trigonometric.hpp>

#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "core/Transform.hpp"
#include "nav/NavMeshAgent.hpp"
#include "nav/NavigationSystem.hpp"
#include "physics/PhysicsWorld.hpp"
#include "render/Light.hpp"
#include "render/MeshRenderer.hpp"
#include "scenes/LevelLayout.hpp"
#include "scenes/ZoneWorld.hpp"
#include "support/GameFixture.hpp"

namespace {

// Plays the gameplay scene through console commands and reads the results back from engine
// objects. Loading scene 1 has to leave a navigation mesh that a walker can cross in each zone,
// and loading it again must not bake a second one. The remaining tests compare what the layout
// file and ZoneWorld describe with what stands in the loaded scene: props, solid cover, sky, sun,
// ground and music. Levels belong to zones in blocks of five, so level n is played in zone n / 5.
class GameplaySceneTest : public sptest::GameFixture {};

TEST_F(GameplaySceneTest, EveryZoneHasANavigationMeshThatAgentsCrossAndTheCacheServesTheNextLoad) {
  ASSERT_EQ(Ask("scene 1"), "ok");
  sp::Engine& engine = game_->engine();
  auto* nav = engine.System<sp::NavigationSystem>();
  ASSERT_NE(nav, nullptr);
  ASSERT_TRUE(nav->HasNavMesh());
  // Exactly one bake must be logged: none would mean the mesh came from somewhere else, and two
  // that the load did the work twice.
  EXPECT_EQ(sp::DebugLog::Get().CountContaining("navmesh: baked"), 1u);

  for (int zone = 0; zone < scenes::ZoneWorld::kZoneCount; ++zone) {
    SCOPED_TRACE(scenes::ZoneWorld::Name(zone));
    const glm::vec3 origin = scenes::ZoneOrigin(zone);
    sp::GameObject& walker = engine.scene().CreateObject("Walker");
    // The walker starts 60 units before the zone's origin along z and its goal lies 60 units past
    // it, so the straight line is 120. The check for at least 119 leaves one unit of tolerance at
    // the ends.
    walker.transform().SetPosition(origin + glm::vec3(0, 0, -60));
    auto& agent = walker.AddComponent<sp::NavMeshAgent>();
    agent.speed = 8.0f;
    const glm::vec3 goal = origin + glm::vec3(0, 0, 60);
    ASSERT_TRUE(agent.SetDestination(goal));
    EXPECT_GE(agent.remainingDistance(), 119.0f) << "at least the straight line, the cover only adds to it";
    // The limit is 2400 steps of 1/60 s, or 40 simulated seconds. At speed 8 that covers up to 320
    // units, well over twice the straight line, so detours fit and a stuck agent ends the loop
    // instead of hanging the test. The distance to the goal is then checked separately, because
    // the loop may also end by running out of steps.
    for (int i = 0; i < 60 * 40 && agent.remainingDistance() > agent.stoppingDistance + 0.5f; ++i)
      engine.Step(1.0 / 60.0);
    EXPECT_LT(glm::distance(walker.transform().position(), goal), 2.0f);
    engine.scene().Destroy(walker);
  }

  ASSERT_EQ(Ask("scene 1"), "ok");
  // The count runs over both loads, so staying at 1 means that the second load added no bake.
  EXPECT_EQ(sp::DebugLog::Get().CountContaining("navmesh: baked"), 1u) << "the second load reads the cache";
  EXPECT_TRUE(engine.System<sp::NavigationSystem>()->HasNavMesh());
}

TEST_F(GameplaySceneTest, EachZoneHasItsOwnCoverAndNoPropStandsOnAStartPoint) {
  ASSERT_EQ(Ask("scene 1"), "ok");
  for (int zone = 0; zone < scenes::ZoneWorld::kZoneCount; ++zone) {
    const std::string path = std::string("/World/") + scenes::ZoneWorld::Name(zone);
    EXPECT_EQ(Ask("active " + path + "/Ground"), "ok true") << path;
  }
  // Each zone's recipe differs: the forest has trees, the city buildings, the dump barrels.
  EXPECT_NE(Ask("count.name \"Tree\""), "ok 0");
  EXPECT_NE(Ask("count.name \"Building\""), "ok 0");
  EXPECT_NE(Ask("count.name \"Barrel\""), "ok 0");
  EXPECT_NE(Ask("count.name \"Tent\""), "ok 0");

  const scenes::LevelLayouts layouts = scenes::LoadLevelLayouts(game_->engine().config().contentDir / "levels.json");
  for (int zone = 0; zone < scenes::ZoneWorld::kZoneCount; ++zone) {
    std::vector<glm::vec3> starts;
    // Zone 2, for instance, takes the starts of levels 10 to 14. The layout stores them relative
    // to the zone, so the origin is added before they are compared with the props' world
    // positions.
    for (int n = zone * 5; n < zone * 5 + 5; ++n)
      starts.push_back(scenes::ZoneOrigin(zone) + layouts.levels[static_cast<std::size_t>(n)].start);
    // The same starts are handed to Props as points to keep clear. Distance is measured on the
    // ground, x and z only, so a difference in height can't hide a prop that is too close.
    for (const scenes::ZoneProp& p : scenes::ZoneWorld::Props(zone, starts))
      for (const glm::vec3& s : starts)
        EXPECT_GT(glm::distance(glm::vec2(p.position.x, p.position.z), glm::vec2(s.x, s.z)), 5.0f) << zone;
  }
}

// The levels' cover is built solid: a shot at a crouched soldier's height toward each piece
// meets that piece, in whichever level of its zone is played.
TEST_F(GameplaySceneTest, TheLevelsCoverStandsSolidInTheirZone) {
  // Level 7 lies in zone 1, which is why the cover of zone 1 is checked below.
  PlayLevel(7);
  auto* physics = engine().System<sp::PhysicsWorld>();
  ASSERT_NE(physics, nullptr);
  const scenes::LevelLayouts layouts = scenes::LoadLevelLayouts(game_->engine().config().contentDir / "levels.json");
  const std::vector<scenes::ZoneProp> cover = scenes::ZoneWorld::CoverOf(layouts, 1);
  ASSERT_FALSE(cover.empty());
  for (const scenes::ZoneProp& c : cover) {
    const float yaw = glm::radians(c.yawDegrees);
    // The direction the piece's front looks: yaw 0 gives +z and yaw 90 gives +x.
    const glm::vec3 facing{std::sin(yaw), 0, std::cos(yaw)};
    // From just off its face: other cover may stand a little further out.
    const float off = scenes::ZoneWorld::BoxOf(c.kind).z * 0.5f + 0.25f;
    // The ray starts 0.25 in front of the face and 0.6 above the piece's position, and runs back
    // as far as its centre. A box 1 deep gives off = 0.75, so the face should be met at about
    // 0.25, inside the 0.3 allowed below.
    const glm::vec3 from = c.position + facing * off + glm::vec3(0, 0.6f, 0);
    const auto hits = physics->RaycastAll(from, -facing, off);
    const sp::GameObject* first = hits.empty() ? nullptr : hits.front().gameObject.Get();
    ASSERT_NE(first, nullptr) << scenes::ZoneWorld::KindName(c.kind) << " at " << c.position.x << ", " << c.position.z;
    EXPECT_EQ(first->name(), scenes::ZoneWorld::KindName(c.kind)) << c.position.x << ", " << c.position.z;
    EXPECT_LT(hits.front().distance, 0.3f) << "it stands where the layout puts it";
  }
}

// Each mission is played under its own sky and sun and on its own ground.
TEST_F(GameplaySceneTest, NoTwoMissionsShareASkyASunOrAGround) {
  struct Seen {
    // The sun is stored as colour times intensity, so the same colour at another brightness counts
    // as a different sun.
    glm::vec3 sky, sun;
    glm::vec4 ground;
    // Only the address is kept, to tell textures apart; it is not read through.
    const void* texture;
  };
  std::vector<Seen> seen;
  for (int mission = 0; mission < 6; ++mission) {
    // The first level of each mission stands for the whole mission: 0, 5, 10 and so on up to 25.
    PlayLevel(mission * 5);
    sp::GameObject* sun = engine().scene().Find("Sun");
    ASSERT_NE(sun, nullptr);
    const auto* light = sun->GetComponent<sp::Light>();
    sp::GameObject* zone = engine().scene().Find(scenes::ZoneWorld::Name(mission));
    ASSERT_NE(zone, nullptr) << mission;
    const sp::GameObject* ground = nullptr;
    // Each zone has a child named Ground, so the search stays among this zone's own children; a
    // search of the whole scene by that name could return another zone's.
    for (const sp::Transform* child : zone->transform().Children())
      if (child->gameObject().name() == "Ground") ground = &child->gameObject();
    ASSERT_NE(ground, nullptr) << mission;
    const auto* renderer = ground->GetComponent<sp::MeshRenderer>();
    ASSERT_FALSE(renderer->materials.empty());
    const sp::Material& m = renderer->materials[0];
    seen.push_back(
        {scenes::ZoneWorld::Look(mission).skyColor, light->color * light->intensity, m.color, m.mainTexture.get()});
  }
  // Each pair is compared once, 15 pairs for six missions.
  for (std::size_t a = 0; a < seen.size(); ++a)
    for (std::size_t b = a + 1; b < seen.size(); ++b) {
      EXPECT_NE(seen[a].sky, seen[b].sky) << a << " and " << b;
      EXPECT_NE(seen[a].sun, seen[b].sun) << a << " and " << b;
      // Two grounds may share a texture if their tint differs, or a tint if their texture differs;
      // only both being equal fails.
      EXPECT_TRUE(seen[a].texture != seen[b].texture || seen[a].ground != seen[b].ground) << a << " and " << b;
    }
}

TEST_F(GameplaySceneTest, EachSceneStartsItsMusic) {
  ASSERT_EQ(Ask("scene 0"), "ok");
  ASSERT_EQ(Ask("frames 1"), "ok");
  EXPECT_NE(Ask("audio.last 3").find("menu_theme"), std::string::npos);
  ASSERT_EQ(Ask("scene 1"), "ok");
  ASSERT_EQ(Ask("frames 1"), "ok");
  EXPECT_NE(Ask("audio.last 3").find("level_theme"), std::string::npos);
}

} // namespace
