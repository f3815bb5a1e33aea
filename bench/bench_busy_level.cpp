// The busiest frame a level makes, done through the engine's own components the way the game
// does it: 60 soldiers walking the navigation mesh of a 300 x 300 ground among 200 static
// boxes (tagged "EnemyBody", each a collider moved by its agent), 60 bullets in flight (each a
// kinematic body with a small sphere, moved by its own update and sent back to its soldier
// when a contact begins or after 3 s), 60 loose boxes falling and resting, 16 look-ups of
// every soldier by tag and 200 ray casts from soldier to soldier. One iteration is one whole
// engine frame of one physics step (0.02 s). The same scenario, seeded alike, runs in the
// peer programs that this one is compared with, so only the ratio of their figures matters.
// BM_BusyLevelFrameScaled is the same frame with N soldiers and N bullets (N = 60..480), the
// rest as it is, to show how the frame grows with the crowd; the twin takes the same count
// from TWIN_COUNT (bench/peers/godot-twin/README.md).

#include <benchmark/benchmark.h>

#include <cstddef>
#include <functional>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <random>
#include <vector>

#include "BenchWorld.hpp"
#include "core/Component.hpp"
#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "core/Transform.hpp"
#include "nav/NavGeometry.hpp"
#include "nav/NavMeshAgent.hpp"
#include "nav/NavigationSystem.hpp"
#include "physics/BoxCollider.hpp"
#include "physics/CapsuleCollider.hpp"
#include "physics/Collision.hpp"
#include "physics/PhysicsWorld.hpp"
#include "physics/Rigidbody.hpp"
#include "physics/SphereCollider.hpp"

namespace {

constexpr double kStep = 0.02;  // one engine frame of exactly one fixed step
constexpr float kHalf = 150.0f; // the ground spans -150..150 on x and z
constexpr int kObstacles = 200;
constexpr float kObstacleSpread = 140.0f;
constexpr float kObstacleHalfHeight = 1.5f;
constexpr int kSoldiers = 60; // and as many bullets
constexpr float kSoldierStart = 100.0f;
constexpr float kDestinationSpread = 120.0f;
constexpr float kSoldierSpeed = 3.5f;
constexpr float kArrival = 0.6f;
constexpr float kSoldierRadius = 0.3f;
constexpr float kSoldierHeight = 1.8f; // caps included
constexpr float kBulletRadius = 0.05f;
constexpr float kBulletSpeed = 20.0f;
constexpr float kBulletLife = 3.0f;
constexpr float kBulletRise = 2.1f; // above the soldier's feet
constexpr int kLooseBodies = 60;
constexpr float kLooseHalf = 0.4f;
constexpr float kLooseSpread = 30.0f;
constexpr int kTagLookups = 16;
constexpr int kRays = 200;
constexpr float kRayRise = 1.0f;
constexpr int kWarmFrames = 120;
constexpr unsigned kSeed = 7;

std::mt19937& Rng() {
  static std::mt19937 rng(kSeed);
  return rng;
}
float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(Rng()); }

// Walks its agent to a random point and picks the next one on arrival.
class BusyWalker final : public sp::ComponentOf<BusyWalker> {
public:
  static constexpr const char* kTypeName = "BusyWalker";
  static void Reflect(sp::TypeBuilder<BusyWalker>&) {}
  void Update() override {
    sp::NavMeshAgent* agent = agent_.Get();
    if (!agent) agent = gameObject().GetComponent<sp::NavMeshAgent>();
    agent_ = agent;
    if (!agent->hasPath() || agent->remainingDistance() < kArrival) {
      agent->SetDestination(
          {Uniform(-kDestinationSpread, kDestinationSpread), 0, Uniform(-kDestinationSpread, kDestinationSpread)});
      ++repaths;
    }
  }
  static inline int repaths = 0;

private:
  sp::Handle<sp::NavMeshAgent> agent_;
};

// Flies along its facing; a contact or old age sends it back above its soldier, facing anew.
class BusyBullet final : public sp::ComponentOf<BusyBullet> {
public:
  static constexpr const char* kTypeName = "BusyBullet";
  static void Reflect(sp::TypeBuilder<BusyBullet>&) {}
  void Update() override {
    life_ += static_cast<float>(engine().time().deltaTime());
    if (hit_ || life_ > kBulletLife) {
      Restart();
      return;
    }
    transform().Translate(transform().forward() * (kBulletSpeed * static_cast<float>(engine().time().deltaTime())));
  }
  void OnCollisionEnter(const sp::Collision&) override {
    if (!hit_) ++hits;
    hit_ = true;
  }
  void Restart() {
    if (sp::GameObject* s = soldier.Get())
      transform().SetPosition(s->transform().position() + glm::vec3(0, kBulletRise, 0));
    transform().SetRotation(glm::angleAxis(Uniform(0.0f, 6.283f), glm::vec3(0, 1, 0)));
    life_ = 0.0f;
    hit_ = false;
  }
  sp::Handle<sp::GameObject> soldier;
  static inline int hits = 0;

private:
  float life_ = 0.0f;
  bool hit_ = false;
};

// The frame's queries: soldiers found by tag, and rays from soldier i to soldier 7i + 3.
class BusyQueries final : public sp::ComponentOf<BusyQueries> {
public:
  static constexpr const char* kTypeName = "BusyQueries";
  static void Reflect(sp::TypeBuilder<BusyQueries>&) {}
  void Update() override {
    for (int i = 0; i < kTagLookups; ++i) benchmark::DoNotOptimize(scene().FindGameObjectsWithTag("EnemyBody"));
    sp::PhysicsWorld& world = *engine().System<sp::PhysicsWorld>();
    for (int i = 0; i < kRays; ++i) {
      const std::size_t n = soldiers.size();
      const glm::vec3 a = soldiers[static_cast<std::size_t>(i) % n]->transform().position() + glm::vec3(0, kRayRise, 0);
      const glm::vec3 b =
          soldiers[static_cast<std::size_t>(i * 7 + 3) % n]->transform().position() + glm::vec3(0, kRayRise, 0);
      const glm::vec3 d = b - a;
      const float length = glm::length(d);
      if (length <= 0.0f) continue;
      if (world.Raycast(a, d, length)) ++rayHits;
    }
  }
  std::vector<sp::GameObject*> soldiers;
  static inline long rayHits = 0;
};

// The level, its navigation mesh, `count` soldiers and as many bullets and the loose boxes;
// no frame stepped yet.
std::unique_ptr<sp::bench::BenchWorld> BusyLevel(int count) {
  Rng().seed(kSeed);
  auto world = std::make_unique<sp::bench::BenchWorld>(std::function<void(sp::Scene&)>{}, [](sp::Engine& e) {
    e.AddSystem(std::make_unique<sp::PhysicsWorld>());
    e.AddSystem(std::make_unique<sp::NavigationSystem>());
  });
  sp::Engine& engine = world->engine();
  sp::Scene& scene = world->scene();

  sp::GameObject& ground = scene.CreateObject("Ground");
  ground.transform().SetPosition({0, -0.5f, 0});
  ground.AddComponent<sp::BoxCollider>().SetSize({2 * kHalf, 1, 2 * kHalf});
  sp::NavGeometry geometry;
  geometry.AddFloor({-kHalf, 0, -kHalf}, {kHalf, 0, kHalf});
  for (int i = 0; i < kObstacles; ++i) {
    const float ex = Uniform(1, 3), ez = Uniform(1, 3);
    const float x = Uniform(-kObstacleSpread, kObstacleSpread), z = Uniform(-kObstacleSpread, kObstacleSpread);
    sp::GameObject& box = scene.CreateObject("Obstacle");
    box.transform().SetPosition({x, kObstacleHalfHeight, z});
    box.AddComponent<sp::BoxCollider>().SetSize({2 * ex, 2 * kObstacleHalfHeight, 2 * ez});
    geometry.AddObstacle({x - ex, 0, z - ez}, {x + ex, 2 * kObstacleHalfHeight, z + ez});
  }
  sp::NavBuildSettings settings;
  settings.agentRadius = kSoldierRadius;
  auto* nav = engine.System<sp::NavigationSystem>();
  nav->SetNavMesh(sp::NavigationSystem::PrepareNavMesh(geometry, settings, engine.config().cacheDir));

  for (int i = 0; i < kLooseBodies; ++i) {
    sp::GameObject& o = scene.CreateObject("Crate");
    o.transform().SetPosition(
        {Uniform(-kLooseSpread, kLooseSpread), Uniform(1, 7), Uniform(-kLooseSpread, kLooseSpread)});
    o.AddComponent<sp::BoxCollider>().SetSize(glm::vec3(2 * kLooseHalf));
    o.AddComponent<sp::Rigidbody>();
  }
  auto& queries = scene.CreateObject("Queries").AddComponent<BusyQueries>();
  for (int i = 0; i < count; ++i) {
    sp::GameObject& s = scene.CreateObject("Enemy");
    s.SetTag("EnemyBody");
    s.transform().SetPosition({Uniform(-kSoldierStart, kSoldierStart), 0, Uniform(-kSoldierStart, kSoldierStart)});
    auto& agent = s.AddComponent<sp::NavMeshAgent>();
    agent.speed = kSoldierSpeed;
    agent.radius = kSoldierRadius;
    agent.height = kSoldierHeight;
    agent.acceleration = 100.0f; // the peer's soldiers walk at full speed at once
    agent.angularSpeed = 720.0f;
    auto& capsule = s.AddComponent<sp::CapsuleCollider>();
    capsule.SetRadius(kSoldierRadius);
    capsule.SetHeight(kSoldierHeight);
    capsule.SetCenter({0, kSoldierHeight / 2, 0});
    s.AddComponent<BusyWalker>();
    queries.soldiers.push_back(&s);
  }
  for (int i = 0; i < count; ++i) {
    sp::GameObject& o = scene.CreateObject("EnemyBullet");
    o.SetTag("EnemyBullet");
    auto& body = o.AddComponent<sp::Rigidbody>();
    body.SetKinematic(true);
    body.SetUseGravity(false);
    o.AddComponent<sp::SphereCollider>().SetRadius(kBulletRadius);
    auto& bullet = o.AddComponent<BusyBullet>();
    bullet.soldier = queries.soldiers[static_cast<std::size_t>(i)];
    bullet.Restart();
  }
  return world;
}

void RunBusyLevel(benchmark::State& state, int count) {
  auto world = BusyLevel(count);
  sp::Engine& engine = world->engine();
  for (int f = 0; f < kWarmFrames; ++f) engine.Step(kStep);
  BusyWalker::repaths = 0;
  BusyBullet::hits = 0;
  BusyQueries::rayHits = 0;
  long frames = 0;
  for (auto _ : state) {
    engine.Step(kStep);
    ++frames;
  }
  auto* nav = engine.System<sp::NavigationSystem>();
  state.counters["walking"] = nav->PlacedAgentCount();
  state.counters["bullet_hits/frame"] =
      frames ? static_cast<double>(BusyBullet::hits) / static_cast<double>(frames) : 0.0;
  state.counters["ray_hits/frame"] =
      frames ? static_cast<double>(BusyQueries::rayHits) / static_cast<double>(frames) : 0.0;
  state.counters["repaths"] = BusyWalker::repaths;
}

void BM_BusyLevelFrame(benchmark::State& state) { RunBusyLevel(state, kSoldiers); }
// Long enough to even out a shared machine's bursts, as the peers' 600 frames do.
BENCHMARK(BM_BusyLevelFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

void BM_BusyLevelFrameScaled(benchmark::State& state) { RunBusyLevel(state, static_cast<int>(state.range(0))); }
BENCHMARK(BM_BusyLevelFrameScaled)
    ->Arg(60)
    ->Arg(120)
    ->Arg(240)
    ->Arg(480)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
