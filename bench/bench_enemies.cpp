// Per-frame cost of live soldiers: each frame of a fight (walking to cover, firing, ducking,
// side-stepping, bullets in flight) with 10, 40 and 160 alerted soldiers of the game's
// template around the player, and of the same soldiers standing by before the alert; and of
// 40 soldiers fighting beside 10 tanks and 10 helicopters (shells, missiles and their
// explosions in flight).

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "BenchWorld.hpp"
#include "anim/AnimationSystem.hpp"
#include "audio/AudioListener.hpp"
#include "audio/AudioSystem.hpp"
#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "core/Transform.hpp"
#include "enemies/Enemy_Controller.hpp"
#include "enemies/Heli.hpp"
#include "enemies/TankController.hpp"
#include "nav/NavGeometry.hpp"
#include "nav/NavigationSystem.hpp"
#include "physics/BoxCollider.hpp"
#include "physics/CapsuleCollider.hpp"
#include "physics/PhysicsWorld.hpp"
#include "scenes/EnemyFactory.hpp"
#include "scenes/LevelLayout.hpp"
#include "scenes/VehicleFactory.hpp"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr float kHalf = 60.0f;

std::filesystem::path ContentDir() { return std::filesystem::path(__FILE__).parent_path().parent_path() / "content"; }

// Vehicles on the outer rings: tanks drive in to their stand-by points, helicopters fly in to
// hover.
constexpr float kTankRing = 48.0f, kTankStandby = 32.0f;
constexpr float kHeliRing = 55.0f, kHeliHover = 28.0f, kHeliHeight = 14.0f;

// The arena: flat ground with its navigation mesh, the player at the centre, `count` soldiers
// on rings around it with every destination in turn, and the vehicles beyond them.
std::unique_ptr<sp::bench::BenchWorld> Arena(int count, bool alerted, int tanks = 0, int helis = 0) {
  auto world = std::make_unique<sp::bench::BenchWorld>(std::function<void(sp::Scene&)>{}, [](sp::Engine& e) {
    e.AddSystem(std::make_unique<sp::PhysicsWorld>());
    e.AddSystem(std::make_unique<sp::NavigationSystem>());
    e.AddSystem(std::make_unique<sp::AnimationSystem>(ContentDir()));
    e.AddSystem(std::make_unique<sp::AudioSystem>(e));
  });
  sp::Engine& engine = world->engine();
  sp::Scene& scene = world->scene();
  sp::NavGeometry geometry;
  geometry.AddFloor({-kHalf, 0, -kHalf}, {kHalf, 0, kHalf});
  engine.System<sp::NavigationSystem>()->SetNavMesh(
      sp::NavigationSystem::PrepareNavMesh(geometry, sp::NavBuildSettings{}, engine.config().cacheDir));
  scene.CreateObject("Ground").AddComponent<sp::BoxCollider>().SetCenterAndSize({0, -0.5f, 0},
                                                                                {2 * kHalf, 1, 2 * kHalf});
  sp::GameObject& player = scene.CreateObject("Player");
  auto& capsule = player.AddComponent<sp::CapsuleCollider>();
  capsule.SetRadius(0.4f);
  capsule.SetHeight(1.8f);
  capsule.SetCenter({0, 0.9f, 0});
  player.AddComponent<sp::AudioListener>();
  scene.CreateObject("PlayerPlayerBody", &player.transform()).transform().SetLocalPosition({0, 1.3f, 0});
  scene.CreateObject("PlayerBody", &player.transform()).transform().SetLocalPosition({0, 0.9f, 0});
  scene.CreateObject("PlayerBody_High", &player.transform()).transform().SetLocalPosition({0, 8.0f, 0});
  // Named as the game's groups are, so the enemies' own explosions leave them alone.
  sp::GameObject& group = scene.CreateObject("Enemies");
  for (int i = 0; i < count; ++i) {
    const float angle = static_cast<float>(i) * 2.399963f; // golden angle: an even spread
    const float r = 18.0f + static_cast<float>(i % 5) * 6.0f;
    scenes::EnemyPlacement p;
    p.type = i % enemies::Enemy_Controller::kTypeCount;
    p.destination = 1 + i % 4;
    p.at = {r * std::cos(angle), 0, r * std::sin(angle)};
    p.combat = p.at * 0.85f;
    p.hasCombat = true;
    p.patrol = !alerted && i % 3 == 0;
    auto& s = *scenes::EnemyFactory::PlaceSoldier(scene, group, p, {0, 0, 0}).GetComponent<enemies::Enemy_Controller>();
    s.Alert = alerted;
  }
  auto ring = [](int i, int n, float r, float y) {
    const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
    return glm::vec3(r * std::cos(a), y, r * std::sin(a));
  };
  for (int i = 0; i < tanks; ++i) {
    scenes::EnemyPlacement p;
    p.kind = "tank";
    p.model = i % 2 == 0 ? "JS 122" : "T-90";
    p.at = ring(i, tanks, kTankRing, 0);
    p.combat = ring(i, tanks, kTankStandby, 0);
    scenes::VehicleFactory::Place(scene, group, p, {0, 0, 0});
  }
  for (int i = 0; i < helis; ++i) {
    scenes::EnemyPlacement p;
    p.kind = "heli";
    p.model = i % 2 == 0 ? "Heli" : "Heli1";
    p.at = ring(i, helis, kHeliRing, kHeliHeight + 6.0f);
    p.combat = ring(i, helis, kHeliHover, kHeliHeight);
    scenes::VehicleFactory::Place(scene, group, p, {0, 0, 0});
  }
  // Into the fight: everyone has set off, most are at their positions and firing.
  for (int f = 0; f < (tanks + helis > 0 ? 900 : 240); ++f) engine.Step(kFrame); // vehicles need longer to arrive
  return world;
}

void BM_SoldiersFighting(benchmark::State& state) {
  auto world = Arena(static_cast<int>(state.range(0)), true);
  for (auto _ : state) world->engine().Step(kFrame);
  state.counters["soldiers"] = static_cast<double>(state.range(0));
  state.counters["bullets"] = static_cast<double>(world->scene().CountWithTag("EnemyBullet"));
}
BENCHMARK(BM_SoldiersFighting)->Arg(10)->Arg(40)->Arg(160)->Unit(benchmark::kMicrosecond);

void BM_SoldiersStandingBy(benchmark::State& state) {
  auto world = Arena(static_cast<int>(state.range(0)), false);
  for (auto _ : state) world->engine().Step(kFrame);
  state.counters["soldiers"] = static_cast<double>(state.range(0));
}
void BM_SoldiersAndVehiclesFighting(benchmark::State& state) {
  auto world =
      Arena(static_cast<int>(state.range(0)), true, static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
  for (auto _ : state) world->engine().Step(kFrame);
  state.counters["soldiers"] = static_cast<double>(state.range(0));
  state.counters["tanks"] = static_cast<double>(state.range(1));
  state.counters["helis"] = static_cast<double>(state.range(2));
  int fighting = 0;
  for (auto* t : world->scene().FindObjectsOfType<enemies::TankController>()) fighting += t->Standby_Check ? 1 : 0;
  for (auto* h : world->scene().FindObjectsOfType<enemies::Heli>()) fighting += h->Fire_Check ? 1 : 0;
  state.counters["fighting"] = fighting;
  state.counters["explosions"] = static_cast<double>(world->scene().CountWithName("Shell_Explosion"));
}
BENCHMARK(BM_SoldiersAndVehiclesFighting)->Args({40, 10, 10})->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_SoldiersStandingBy)->Arg(10)->Arg(40)->Arg(160)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
