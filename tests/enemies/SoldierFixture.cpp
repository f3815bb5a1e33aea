/*
 * Builds a flat test arena in which soldiers from the game's own template meet a player that
 * records its hits. SetUp registers the engine systems, LoadArena then fills a scene that uses
 * them, and after that Soldier can place enemies and the counters can read the scene. The player
 * pointers are set during the load and point into that scene, so they are good only while it
 * lives. RunUntil moves time on frame by frame and measures its limit in game seconds.
 */
#include "enemies/SoldierFixture.hpp"

#include <filesystem>

#include "anim/AnimationSystem.hpp"
#include "app/BuildPaths.hpp"
#include "audio/AudioListener.hpp"
#include "audio/AudioSystem.hpp"
#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "core/Transform.hpp"
#include "enemies/Enemy_Controller.hpp"
#include "level/Game_Manager.hpp"
#include "level/Roster.hpp"
#include "nav/NavGeometry.hpp"
#include "nav/NavigationSystem.hpp"
#include "physics/BoxCollider.hpp"
#include "physics/CapsuleCollider.hpp"
#include "physics/PhysicsWorld.hpp"
#include "scenes/EnemyFactory.hpp"
#include "scenes/LevelLayout.hpp"

namespace enemiestest {

namespace {
// The game's content folder, found from this file's place in the source tree.
std::filesystem::path ContentDir() { return std::filesystem::path(app::ContentDir()); }
} // namespace

void SoldierFixture::SetUp() {
  EngineFixture::SetUp();
  engine().AddSystem(std::make_unique<sp::PhysicsWorld>());
  engine().AddSystem(std::make_unique<sp::NavigationSystem>());
  engine().AddSystem(std::make_unique<sp::AnimationSystem>(ContentDir()));
  engine().AddSystem(std::make_unique<sp::AudioSystem>(engine()));
}

void SoldierFixture::LoadArena(const std::function<void(sp::Scene&)>& extra) {
  sp::NavGeometry geometry;
  geometry.AddFloor({-40, 0, -40}, {40, 0, 40});
  // An empty mesh ends this function at the check below, before the scene is loaded; the calling
  // test itself carries on.
  const auto blob = sp::NavigationSystem::PrepareNavMesh(geometry, sp::NavBuildSettings{}, dir_->path() / "navcache");
  ASSERT_FALSE(blob.empty());
  Load([&](sp::Scene& scene) {
    engine().System<sp::NavigationSystem>()->SetNavMesh(blob);
    sp::GameObject& ground = scene.CreateObject("Ground");
    // The box is one unit thick and centred half a unit down, so its top lies at y = 0, level with
    // the navigation floor. Its 80 by 80 extent matches the floor's -40 to 40.
    ground.AddComponent<sp::BoxCollider>().SetCenterAndSize({0, -0.5f, 0}, {80, 1, 80});
    sp::GameObject& player = scene.CreateObject("Player");
    player.transform().SetPosition(kPlayerAt);
    auto& capsule = player.AddComponent<sp::CapsuleCollider>();
    capsule.SetRadius(0.4f);
    capsule.SetHeight(1.8f);
    // Half of the height 1.8 puts the capsule's lower end at the object's origin, so kPlayerAt is
    // where the feet stand.
    capsule.SetCenter({0, 0.9f, 0});
    playerProbe_ = &player.AddComponent<HitProbe>();
    player.AddComponent<sp::AudioListener>(); // the audio log records only what is heard
    sp::GameObject& aim = scene.CreateObject("PlayerPlayerBody", &player.transform());
    aim.transform().SetLocalPosition({0, 1.3f, 0});
    player_ = &player;
    // The level's roster, as the gameplay scene fills it.
    auto& roster = scene.CreateObject("Roster").AddComponent<level::Roster>();
    roster.Player = &player;
    roster.PlayerAim = &aim;
    scene.CreateObject("Game_Manager").AddComponent<level::Game_Manager>();
    // This runs last so that the callback finds the player, the roster and the manager already in
    // the scene.
    if (extra) extra(scene);
  });
}

enemies::Enemy_Controller& SoldierFixture::Soldier(int type, int destination, glm::vec3 at, glm::vec3 combat,
                                                   bool patrol) {
  scenes::EnemyPlacement p;
  p.type = type;
  p.destination = destination;
  p.at = at;
  p.combat = combat;
  // For any other destination the point is still copied but marked as absent.
  p.hasCombat = destination >= 1 && destination <= 3;
  p.patrol = patrol;
  sp::GameObject& holder = scene().CreateObject("Soldiers");
  sp::GameObject& s = scenes::EnemyFactory::PlaceSoldier(scene(), holder, p, {0, 0, 0});
  return *s.GetComponent<enemies::Enemy_Controller>();
}

bool SoldierFixture::RunUntil(const std::function<bool()>& done, double seconds) {
  const double end = Now() + seconds;
  // The predicate is asked before each frame, so one that already holds costs no time. The final
  // call catches one that came true in the last frame.
  while (Now() < end) {
    if (done()) return true;
    Frames(1);
  }
  return done();
}

double SoldierFixture::Now() { return engine().time().time(); }

int SoldierFixture::CountTagged(const std::string& tag) {
  int n = 0;
  // Objects already being destroyed can still be listed, so they are left out.
  for (const auto& o : scene().Objects())
    if (o->tag() == tag && !o->IsDestroying()) ++n;
  return n;
}

// With no manager the answer is -1, which cannot be mistaken for zero kills.
int SoldierFixture::Kills() { return level::Game_Manager::Instance ? level::Game_Manager::Instance->EnemyKilled : -1; }

} // namespace enemiestest
