#pragma once
// The navigation tests' level and fixture: a 40x40 floor split by a wall the agents must walk
// around, baked once per run, and a headless engine with the navigation system added.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/DebugLog.hpp"
#include "core/Scene.hpp"
#include "nav/NavMeshAgent.hpp"
#include "nav/NavMeshBuilder.hpp"
#include "nav/NavigationSystem.hpp"
#include "support/EngineFixture.hpp"

namespace navtest {

// Half the floor's side; the floor spans -kHalf..kHalf on X and Z at height 0.
constexpr float kHalf = 20.0f;
// The wall: 2 units thick on X, from z = -kWallHalf to kWallHalf, 3 units tall.
constexpr float kWallHalf = 8.0f;

inline sp::NavGeometry TestLevel() {
  sp::NavGeometry g;
  g.AddFloor({-kHalf, 0.0f, -kHalf}, {kHalf, 0.0f, kHalf});
  g.AddObstacle({-1.0f, 0.0f, -kWallHalf}, {1.0f, 3.0f, kWallHalf});
  return g;
}

inline sp::NavBuildSettings TestSettings() {
  sp::NavBuildSettings s;
  s.tileSize = 32; // several tiles, so paths cross tile seams
  return s;
}

// The test level's mesh, baked on first use.
inline const std::vector<std::uint8_t>& TestBlob() {
  static const std::vector<std::uint8_t> blob = [] {
    sp::NavBuildResult r = sp::NavMeshBuilder::Build(TestLevel(), TestSettings());
    EXPECT_TRUE(r.ok()) << r.error;
    return r.data;
  }();
  return blob;
}

class NavFixture : public sptest::EngineFixture {
protected:
  void SetUp() override {
    EngineFixture::SetUp();
    sp::DebugLog::Get().ClearHistory();
    nav_ = &static_cast<sp::NavigationSystem&>(engine().AddSystem(std::make_unique<sp::NavigationSystem>()));
  }

  // Load a scene whose builder installs the test mesh, then runs build.
  sp::Scene& LoadLevel(std::function<void(sp::Scene&)> build = {}) {
    return Load([this, build](sp::Scene& s) {
      EXPECT_TRUE(nav_->SetNavMesh(TestBlob()));
      if (build) build(s);
    });
  }

  // A new object with an agent at pos, placed on the mesh at once.
  sp::NavMeshAgent& Spawn(const std::string& name, glm::vec3 pos) {
    sp::GameObject& o = scene().CreateObject(name);
    o.transform().SetPosition(pos);
    return o.AddComponent<sp::NavMeshAgent>();
  }

  // Run frames until the predicate holds; answers the frames it took, or -1 past the limit.
  int FramesUntil(const std::function<bool()>& done, int limit) {
    for (int i = 1; i <= limit; ++i) {
      Frames(1);
      if (done()) return i;
    }
    return -1;
  }

  sp::NavigationSystem* nav_ = nullptr;
};

} // namespace navtest
