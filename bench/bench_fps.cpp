// First-person costs in a level of many static colliders: one physics step of the character
// motor (its wall, ground and ceiling probes) walking about, and one hit-scan shot (a bullet
// copy instantiated, its ray cast and damage delivered, the frame it runs in). The empty frame
// of the same world is measured beside the shot so the shot's own share can be read off.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>

#include "BenchWorld.hpp"
#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "core/Transform.hpp"
#include "fps/Activities.hpp"
#include "fps/CharacterMotor.hpp"
#include "fps/DamageHandler.hpp"
#include "fps/HitscanBullet.hpp"
#include "physics/BoxCollider.hpp"
#include "physics/CapsuleCollider.hpp"
#include "physics/PhysicsWorld.hpp"

namespace {

constexpr float kField = 100.0f; // the level spans -50..50 on x and z
constexpr double kFrame = 1.0 / 60.0;

class FpsBench {
public:
  FpsBench()
      : bench_({}, [this](sp::Engine& e) {
          world_ = static_cast<sp::PhysicsWorld*>(&e.AddSystem(std::make_unique<sp::PhysicsWorld>()));
        }) {}

  sp::Scene& scene() { return bench_.scene(); }
  sp::Engine& engine() { return bench_.engine(); }
  sp::PhysicsWorld& world() { return *world_; }
  float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }

  // A floor and `count` boxes, a fifth of them targets with hit points, scattered over it.
  void Level(int count) {
    sp::GameObject& floor = scene().CreateObject("Floor");
    floor.transform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<sp::BoxCollider>().SetSize({kField + 20, 1, kField + 20});
    for (int i = 0; i < count; ++i) {
      sp::GameObject& o = scene().CreateObject("Crate");
      const glm::vec3 size(Uniform(0.5f, 3), Uniform(0.2f, 3), Uniform(0.5f, 3));
      o.transform().SetPosition({Uniform(-kField / 2, kField / 2), size.y / 2, Uniform(-kField / 2, kField / 2)});
      o.AddComponent<sp::BoxCollider>().SetSize(size);
      if (i % 5 == 0) o.AddComponent<sp::fps::DamageHandler>().health = 1e9f;
    }
  }
  // A walking character in the middle of the level.
  sp::fps::CharacterMotor& Walker() {
    sp::GameObject& o = scene().CreateObject("Player");
    o.transform().SetPosition({0, 3, 0});
    o.AddComponent<sp::CapsuleCollider>();
    o.AddComponent<sp::fps::Activities>();
    auto& motor = o.AddComponent<sp::fps::CharacterMotor>();
    motor.SetExternalThrottle({0.3f, 1.0f});
    return motor;
  }

private:
  sp::PhysicsWorld* world_ = nullptr;
  std::mt19937 rng_{4242};
  sp::bench::BenchWorld bench_;
};

// One motor step (as each fixed step runs it), turning slowly so it meets walls, crates and
// steps; the physics world is synced every 50 steps like a real second of frames would.
void BM_MotorStep(benchmark::State& state) {
  FpsBench bench;
  bench.Level(static_cast<int>(state.range(0)));
  sp::fps::CharacterMotor& motor = bench.Walker();
  for (int i = 0; i < 10; ++i) bench.engine().Step(kFrame);
  int n = 0;
  for (auto _ : state) {
    motor.transform().Rotate({0, 1.5f, 0});
    motor.FixedUpdate();
    if (++n % 50 == 0) {
      bench.world().SyncTransforms();
      // Wandered out of the level: back to the middle.
      if (std::abs(motor.transform().position().x) > kField / 2 ||
          std::abs(motor.transform().position().z) > kField / 2)
        motor.Teleport({0, 3, 0});
    }
  }
  state.counters["colliders"] = static_cast<double>(bench.world().ColliderCount());
}
BENCHMARK(BM_MotorStep)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

// A frame of the level with nothing fired (the baseline for the shot below).
void BM_EmptyFrame(benchmark::State& state) {
  FpsBench bench;
  bench.Level(static_cast<int>(state.range(0)));
  for (int i = 0; i < 10; ++i) bench.engine().Step(kFrame);
  for (auto _ : state) bench.engine().Step(kFrame);
  state.counters["colliders"] = static_cast<double>(bench.world().ColliderCount());
}
BENCHMARK(BM_EmptyFrame)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

// A frame in which one hit-scan bullet is instantiated from a template, casts across the level
// and delivers its damage.
void BM_HitscanShotFrame(benchmark::State& state) {
  FpsBench bench;
  bench.Level(static_cast<int>(state.range(0)));
  sp::GameObject& bullet = bench.scene().CreateTemplate("Bullet");
  auto& b = bullet.AddComponent<sp::fps::HitscanBullet>();
  b.lifetime = 0.05f; // read back after its frame, then gone a few frames later
  b.range = 150.0f;
  for (int i = 0; i < 10; ++i) bench.engine().Step(kFrame);
  int hits = 0, shots = 0;
  for (auto _ : state) {
    const float turn = bench.Uniform(0.0f, 6.2831f);
    const glm::vec3 dir(std::cos(turn), -0.01f, std::sin(turn));
    sp::GameObject& copy = bench.scene().Instantiate(bullet, {0, 1.2f, 0}, glm::quatLookAtLH(dir, glm::vec3(0, 1, 0)));
    sp::Handle<sp::fps::HitscanBullet> h(copy.GetComponent<sp::fps::HitscanBullet>());
    bench.engine().Step(kFrame);
    ++shots;
    if (auto* live = h.Get(); live && live->hitObject) ++hits;
  }
  state.counters["colliders"] = static_cast<double>(bench.world().ColliderCount());
  state.counters["hitShare"] = shots ? static_cast<double>(hits) / shots : 0.0;
}
BENCHMARK(BM_HitscanShotFrame)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
