// Physics costs: one fixed step with many dynamic bodies among static level colliders, ray
// casts against that level, and a whole 60-soldier frame's physics (one step with the soldiers'
// colliders moved by their navigation, the player, flying bullets, and 200 ray casts).
// Target: the 60-soldier frame well under 1.5 ms on one core.

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "BenchWorld.hpp"
#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "physics/BoxCollider.hpp"
#include "physics/CapsuleCollider.hpp"
#include "physics/PhysicsWorld.hpp"
#include "physics/Rigidbody.hpp"
#include "physics/SphereCollider.hpp"

namespace {

constexpr double kStep = 0.02;
constexpr float kField = 100.0f; // the level spans -50..50 on x and z

// A headless engine with a physics world and an empty scene to fill.
class PhysicsBench {
public:
  PhysicsBench()
      : bench_({}, [this](sp::Engine& e) {
          world_ = static_cast<sp::PhysicsWorld*>(&e.AddSystem(std::make_unique<sp::PhysicsWorld>()));
        }) {}

  sp::Scene& scene() { return bench_.scene(); }
  sp::PhysicsWorld& world() { return *world_; }
  std::mt19937& rng() { return rng_; }
  float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }

  // A floor and `count` static boxes of 1..3 units scattered over it.
  void Level(int count) {
    sp::GameObject& floor = scene().CreateObject("Floor");
    floor.transform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<sp::BoxCollider>().SetSize({kField + 20, 1, kField + 20});
    for (int i = 1; i < count; ++i) {
      sp::GameObject& o = scene().CreateObject("Wall");
      const glm::vec3 size(Uniform(1, 3), Uniform(1, 3), Uniform(1, 3));
      o.transform().SetPosition({Uniform(-kField / 2, kField / 2), size.y / 2, Uniform(-kField / 2, kField / 2)});
      o.AddComponent<sp::BoxCollider>().SetSize(size);
    }
  }
  // `count` dynamic bodies, alternately balls and crates, dropped over the level.
  std::vector<sp::Rigidbody*> Bodies(int count) {
    std::vector<sp::Rigidbody*> out;
    for (int i = 0; i < count; ++i) {
      sp::GameObject& o = scene().CreateObject("Body");
      o.transform().SetPosition({Uniform(-kField / 2, kField / 2), Uniform(1, 6), Uniform(-kField / 2, kField / 2)});
      if (i % 2 == 0) o.AddComponent<sp::SphereCollider>().SetRadius(0.3f);
      else o.AddComponent<sp::BoxCollider>().SetSize({0.6f, 0.6f, 0.6f});
      out.push_back(&o.AddComponent<sp::Rigidbody>());
    }
    return out;
  }
  // Ray casts from above the level, slanting down, 100 units long.
  void CastRays(int count) {
    for (int i = 0; i < count; ++i) {
      const glm::vec3 from(Uniform(-kField / 2, kField / 2), 1.5f, Uniform(-kField / 2, kField / 2));
      const glm::vec3 dir(Uniform(-1, 1), Uniform(-0.05f, 0.0f), Uniform(-1, 1));
      benchmark::DoNotOptimize(world().Raycast(from, dir, 100.0f));
    }
  }

private:
  sp::PhysicsWorld* world_ = nullptr;
  std::mt19937 rng_{12345};
  // Declared last: its constructor sets world_, which must hold its default by then.
  sp::bench::BenchWorld bench_;
};

// One step with every body awake (woken each step, so resting ones cost what moving ones do).
void BM_PhysicsStep(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  PhysicsBench bench;
  bench.Level(500 * scale);
  std::vector<sp::Rigidbody*> bodies = bench.Bodies(200 * scale);
  for (int i = 0; i < 50; ++i) bench.world().FixedStep(kStep); // let them land first
  for (auto _ : state) {
    for (sp::Rigidbody* b : bodies) b->WakeUp();
    bench.world().FixedStep(kStep);
  }
  state.counters["bodies"] = static_cast<double>(200 * scale);
  state.counters["statics"] = static_cast<double>(500 * scale);
}
BENCHMARK(BM_PhysicsStep)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);

// 1000 ray casts (times the scale) against the level with its bodies.
void BM_Raycasts(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  PhysicsBench bench;
  bench.Level(500 * scale);
  bench.Bodies(200 * scale);
  for (int i = 0; i < 50; ++i) bench.world().FixedStep(kStep);
  const int rays = 1000 * scale;
  for (auto _ : state) bench.CastRays(rays);
  state.SetItemsProcessed(state.iterations() * rays);
}
BENCHMARK(BM_Raycasts)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);

// A 60-soldier frame: soldiers' box colliders walked by navigation every step, the player's
// kinematic capsule, 20 flying bullets, 20 resting ragdoll pieces, then 200 ray casts.
void BM_SoldierFrame(benchmark::State& state) {
  const int soldiers = static_cast<int>(state.range(0));
  PhysicsBench bench;
  bench.Level(500);
  std::vector<sp::GameObject*> walkers;
  for (int i = 0; i < soldiers; ++i) {
    sp::GameObject& o = bench.scene().CreateObject("Enemy");
    o.transform().SetPosition({bench.Uniform(-40, 40), 0, bench.Uniform(-40, 40)});
    auto& box = o.AddComponent<sp::BoxCollider>();
    box.SetCenterAndSize({0, 0.8f, 0}, {0.6f, 1.4f, 0.6f});
    walkers.push_back(&o);
  }
  sp::GameObject& player = bench.scene().CreateObject("Player");
  auto& capsule = player.AddComponent<sp::CapsuleCollider>();
  capsule.SetHeight(1.8f);
  capsule.SetRadius(0.4f);
  player.AddComponent<sp::Rigidbody>().SetKinematic(true);
  std::vector<sp::Rigidbody*> bullets;
  for (int i = 0; i < 20; ++i) {
    sp::GameObject& o = bench.scene().CreateObject("EnemyBullet");
    o.AddComponent<sp::SphereCollider>().SetRadius(0.05f);
    auto& body = o.AddComponent<sp::Rigidbody>();
    body.SetUseGravity(false);
    body.SetMass(0.01f);
    bullets.push_back(&body);
  }
  bench.Bodies(20);
  for (int i = 0; i < 50; ++i) bench.world().FixedStep(kStep);
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    for (sp::GameObject* w : walkers) w->transform().Translate({0.03f * ((frame / 100) % 2 ? 1.0f : -1.0f), 0, 0});
    player.transform().Translate({0, 0, 0.05f * ((frame / 200) % 2 ? 1.0f : -1.0f)});
    // Bullets are refired every 30 steps from random soldiers toward the middle.
    if (frame % 30 == 1)
      for (sp::Rigidbody* b : bullets) {
        sp::GameObject* from = walkers[static_cast<std::size_t>(bench.rng()() % walkers.size())];
        b->transform().SetPosition(from->transform().position() + glm::vec3(0, 1.4f, 0));
        b->SetVelocity(glm::normalize(-from->transform().position() + glm::vec3(0, 0.01f, 0)) * 70.0f);
      }
    bench.world().FixedStep(kStep);
    bench.CastRays(200);
  }
  state.counters["soldiers"] = static_cast<double>(soldiers);
}
BENCHMARK(BM_SoldierFrame)->Arg(60)->Arg(120)->Arg(240)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
