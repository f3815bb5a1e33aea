// Ray casts and sphere overlaps: layer masks, nearest and all hits, triggers, shapes resized
// at run time, mesh colliders, and layers outside the table.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "core/DebugLog.hpp"
#include "physics/CapsuleCollider.hpp"
#include "physics/MeshCollider.hpp"
#include "platform/physics/PhysicsFixture.hpp"

namespace {

class PhysicsQueriesTest : public sptest::PhysicsFixture {
protected:
  // Three unit boxes along +x at 2, 4 and 6 on layers 0, 3 and 5.
  void Row() {
    StaticBox("Near", {2, 0, 0}, {1, 1, 1}, 0);
    StaticBox("Middle", {4, 0, 0}, {1, 1, 1}, 3);
    StaticBox("Far", {6, 0, 0}, {1, 1, 1}, 5);
  }
};

TEST_F(PhysicsQueriesTest, ARayFindsTheNearestColliderOnTheMaskedLayers) {
  Row();
  struct Case {
    std::uint32_t mask;
    const char* expected; // null: no hit
    float distance;
  };
  const Case cases[] = {
      {sp::PhysicsWorld::kAllLayers, "Near", 1.5f}, {~1u, "Middle", 3.5f},    {1u << 5, "Far", 5.5f},
      {(1u << 3) | (1u << 5), "Middle", 3.5f},      {1u << 7, nullptr, 0.0f}, {0u, nullptr, 0.0f},
  };
  for (const Case& c : cases) {
    auto hit = world().Raycast({0, 0, 0}, {1, 0, 0}, 100.0f, c.mask);
    if (!c.expected) {
      EXPECT_FALSE(hit) << "mask " << c.mask;
      continue;
    }
    ASSERT_TRUE(hit) << "mask " << c.mask;
    EXPECT_EQ(hit->gameObject->name(), c.expected);
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
    EXPECT_NEAR(hit->point.x, c.distance, 1e-3f);
    EXPECT_NEAR(hit->normal.x, -1.0f, 1e-3f);
    EXPECT_EQ(hit->rigidbody.Get(), nullptr);
  }
  EXPECT_FALSE(world().Raycast({0, 0, 0}, {1, 0, 0}, 1.4f)) << "stops at its length";
  EXPECT_FALSE(world().Raycast({0, 0, 0}, {0, 0, 0})) << "no direction, no hit";
  EXPECT_FALSE(world().Raycast({0, 0, 0}, {-1, 0, 0}));
}

TEST_F(PhysicsQueriesTest, RaycastAllReportsEachColliderOnceNearestFirst) {
  Row();
  std::vector<std::string> names;
  std::vector<float> distances;
  for (const sp::RaycastHit& h : world().RaycastAll({10, 0, 0}, {-1, 0, 0})) {
    names.push_back(h.gameObject->name());
    distances.push_back(h.distance);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Far", "Middle", "Near"}));
  EXPECT_TRUE(std::is_sorted(distances.begin(), distances.end()));
  EXPECT_EQ(world().RaycastAll({10, 0, 0}, {-1, 0, 0}, 100.0f, 1u << 3).size(), 1u);
}

TEST_F(PhysicsQueriesTest, TriggersAreSkippedByRaysUnlessAsked) {
  StaticBox("Volume", {2, 0, 0}, {1, 1, 1}).GetComponent<sp::BoxCollider>()->SetTrigger(true);
  StaticBox("Wall", {4, 0, 0}, {1, 1, 1});
  EXPECT_EQ(world().Raycast({0, 0, 0}, {1, 0, 0})->gameObject->name(), "Wall");
  EXPECT_EQ(world().Raycast({0, 0, 0}, {1, 0, 0}, 100.0f, sp::PhysicsWorld::kAllLayers, true)->gameObject->name(),
            "Volume");
  EXPECT_EQ(world().RaycastAll({0, 0, 0}, {1, 0, 0}).size(), 1u);
}

TEST_F(PhysicsQueriesTest, ResizingAColliderAtRunTimeChangesWhatARayHits) {
  sp::GameObject& soldier = StaticBox("Enemy", {5, 0, 0}, {0.6f, 1.4f, 0.6f});
  auto& box = *soldier.GetComponent<sp::BoxCollider>();
  box.SetCenter({0, 0.8f, 0}); // standing: from 0.1 up to 1.5
  auto headHeight = [this] { return world().Raycast({0, 1.3f, 0}, {1, 0, 0}); };
  ASSERT_TRUE(headHeight());
  EXPECT_NEAR(headHeight()->distance, 4.7f, 1e-3f);

  box.SetCenterAndSize({0, 0.5f, 0}, {0.6f, 1.05f, 0.6f}); // crouching: up to 1.025
  EXPECT_FALSE(headHeight()) << "the setter applies at once";

  box.size = {0.6f, 1.4f, 0.6f}; // field writes apply at the next step
  box.center = {0, 0.8f, 0};
  EXPECT_FALSE(headHeight());
  Steps(1);
  EXPECT_TRUE(headHeight());

  soldier.transform().SetLocalScale({1, 0.5f, 1}); // the object's scale scales the shape
  Steps(1);
  EXPECT_FALSE(headHeight());
  EXPECT_TRUE(world().Raycast({0, 0.6f, 0}, {1, 0, 0}));
}

TEST_F(PhysicsQueriesTest, OverlapSphereFindsTheCollidersItTouches) {
  Row();
  auto names = [this](glm::vec3 c, float r, std::uint32_t mask = sp::PhysicsWorld::kAllLayers) {
    std::vector<std::string> out;
    for (sp::Collider* col : world().OverlapSphere(c, r, mask)) out.push_back(col->gameObject().name());
    std::sort(out.begin(), out.end());
    return out;
  };
  EXPECT_EQ(names({4, 0, 0}, 0.4f), std::vector<std::string>{"Middle"});
  EXPECT_EQ(names({4, 0, 0}, 1.6f), (std::vector<std::string>{"Far", "Middle", "Near"}));
  EXPECT_EQ(names({4, 0, 0}, 1.6f, 1u << 5), std::vector<std::string>{"Far"});
  EXPECT_TRUE(names({4, 3, 0}, 1.0f).empty());
  EXPECT_TRUE(names({4, 0, 0}, 0.0f).empty());

  // A body's colliders answer one by one, each with its body.
  sp::GameObject& tank = scene().CreateObject("Tank");
  tank.transform().SetPosition({0, 10, 0});
  auto& body = tank.AddComponent<sp::Rigidbody>();
  body.SetKinematic(true);
  tank.AddComponent<sp::BoxCollider>();
  sp::GameObject& gun = scene().CreateObject("Gun", &tank.transform());
  gun.transform().SetLocalPosition({2, 0, 0});
  gun.AddComponent<sp::SphereCollider>();
  EXPECT_EQ(names({1, 10, 0}, 1.2f), (std::vector<std::string>{"Gun", "Tank"}));
  for (sp::Collider* c : world().OverlapSphere({2, 10, 0}, 0.2f)) EXPECT_EQ(c->attachedRigidbody(), &body);
}

TEST_F(PhysicsQueriesTest, CapsulesStandAlongTheirAxis) {
  sp::GameObject& post = scene().CreateObject("Post");
  auto& capsule = post.AddComponent<sp::CapsuleCollider>();
  capsule.SetRadius(0.25f);
  capsule.SetHeight(3.0f);
  EXPECT_NEAR(world().Raycast({0, 10, 0}, {0, -1, 0})->distance, 8.5f, 1e-3f);
  EXPECT_NEAR(world().Raycast({5, 1.2f, 0}, {-1, 0, 0})->distance, 4.75f, 1e-3f);
  capsule.direction = 0; // lying along X
  Steps(1);
  EXPECT_NEAR(world().Raycast({0, 10, 0}, {0, -1, 0})->distance, 9.75f, 1e-3f);
  EXPECT_NEAR(world().Raycast({5, 0, 0}, {-1, 0, 0})->distance, 3.5f, 1e-3f);
}

TEST_F(PhysicsQueriesTest, MeshCollidersDropBadTrianglesAndStayOutWhenEmpty) {
  sp::ScopedLogMute mute;
  sp::DebugLog::Get().ClearHistory();
  sp::GameObject& floor = scene().CreateObject("Floor");
  auto& mesh = floor.AddComponent<sp::MeshCollider>();
  // A 10 x 10 quad at y = 0, one triangle that names a missing vertex, and a stray index.
  mesh.SetMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 1, 2, 0, 2, 3, 0, 1, 99, 2});
  EXPECT_EQ(sp::DebugLog::Get().CountContaining("dropped 2 triangle(s)"), 1u);
  ASSERT_EQ(mesh.mesh()->indices.size(), 6u);
  EXPECT_TRUE(mesh.IsInWorld());
  auto hit = world().Raycast({1, 5, 1}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 5.0f, 1e-3f);
  EXPECT_EQ(world().RaycastAll({1, 5, 1}, {0, -1, 0}).size(), 1u);

  // Things land on it.
  sp::GameObject& ball = Ball("Ball", {2, 1, 2});
  Steps(60);
  EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.05f);

  mesh.SetMesh({{0, 0, 0}}, {0, 0});
  EXPECT_FALSE(mesh.IsInWorld());
  EXPECT_EQ(sp::DebugLog::Get().CountContaining("has no triangles"), 1u);
  Steps(3);
  EXPECT_EQ(sp::DebugLog::Get().CountContaining("has no triangles"), 1u) << "said once, not every step";
  EXPECT_FALSE(world().Raycast({1, 5, 1}, {0, -1, 0}, 5.5f));
}

TEST_F(PhysicsQueriesTest, LayersOutsideTheTableActAsLayerZero) {
  sp::ScopedLogMute mute;
  sp::DebugLog::Get().ClearHistory();
  StaticBox("Odd", {2, 0, 0}, {1, 1, 1}, 40);
  EXPECT_EQ(sp::DebugLog::Get().CountContaining("outside 0..31"), 1u);
  EXPECT_TRUE(world().Raycast({0, 0, 0}, {1, 0, 0}, 10.0f, 1u));
  EXPECT_FALSE(world().Raycast({0, 0, 0}, {1, 0, 0}, 10.0f, ~1u));
  world().SetLayerCollision(40, 1, false);
  world().SetLayerCollision(-1, 1, false);
  EXPECT_EQ(sp::DebugLog::Get().CountContaining("layers are 0..31"), 2u);
  EXPECT_FALSE(world().LayersCollide(40, 1));
  EXPECT_TRUE(world().LayersCollide(0, 1));
}

} // namespace

// The nearest-hit cast answers boxes, spheres and capsules (alone, turned, scaled, or as parts
// of a body) with its own exact tests; RaycastAll asks Bullet. Both must agree on what a ray
// meets, where, and facing which way, including rays that start inside a shape.
TEST_F(PhysicsQueriesTest, TheNearestHitMatchesBulletsOwnAnswer) {
  std::mt19937 rng(99);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  for (int i = 0; i < 60; ++i) {
    sp::GameObject& o = scene().CreateObject("Shape" + std::to_string(i));
    o.transform().SetPosition({uniform(-8, 8), uniform(-2, 2), uniform(-8, 8)});
    o.transform().SetEulerAngles({uniform(0, 360), uniform(0, 360), uniform(0, 360)});
    if (i % 7 == 0) o.transform().SetLocalScale({uniform(0.5f, 2), uniform(0.5f, 2), uniform(0.5f, 2)});
    switch (i % 4) {
      case 0:
        o.AddComponent<sp::BoxCollider>().SetCenterAndSize({uniform(-0.5f, 0.5f), 0, 0},
                                                           {uniform(0.3f, 3), uniform(0.3f, 3), uniform(0.3f, 3)});
        break;
      case 1:
        o.AddComponent<sp::SphereCollider>().SetRadius(uniform(0.2f, 1.5f));
        break;
      case 2: {
        auto& c = o.AddComponent<sp::CapsuleCollider>();
        c.direction = i % 3;
        c.SetRadius(uniform(0.2f, 0.8f));
        c.SetHeight(uniform(0.5f, 4));
        break;
      }
      default: { // a body of two parts: a box on the object and a sphere on a child
        o.AddComponent<sp::BoxCollider>().SetSize({uniform(0.3f, 2), uniform(0.3f, 2), uniform(0.3f, 2)});
        sp::GameObject& part = scene().CreateObject("Part" + std::to_string(i), &o.transform());
        part.transform().SetLocalPosition({0, 1.2f, 0});
        part.AddComponent<sp::SphereCollider>().SetRadius(0.4f);
        o.AddComponent<sp::Rigidbody>().SetKinematic(true);
        break;
      }
    }
  }
  world().SyncTransforms();
  constexpr int kRays = 3000;
  constexpr float kDistanceTolerance = 0.05f;
  constexpr float kNormalTolerance = 0.3f;
  int hits = 0, insideStarts = 0, disagreements = 0;
  for (int r = 0; r < kRays; ++r) {
    const glm::vec3 from(uniform(-10, 10), uniform(-3, 3), uniform(-10, 10));
    const glm::vec3 dir(uniform(-1, 1), uniform(-1, 1), uniform(-1, 1));
    const float length = uniform(1, 25);
    const auto mine = world().Raycast(from, dir, length);
    const auto all = world().RaycastAll(from, dir, length);
    if (!world().OverlapSphere(from, 1e-3f).empty()) ++insideStarts;
    // Bullet's iterative cast stops a little short of the surface and takes rays that graze an
    // edge within its tolerance; the exact tests do neither, so a few grazing rays may differ.
    if (mine.has_value() != !all.empty() || (mine && mine->collider.Get() != all.front().collider.Get())) {
      ++disagreements;
      continue;
    }
    if (!mine) continue;
    ++hits;
    // Near an edge Bullet's normal leans between the two faces.
    if (std::abs(mine->distance - all.front().distance) > kDistanceTolerance ||
        glm::length(mine->normal - all.front().normal) > kNormalTolerance)
      ++disagreements;
  }
  EXPECT_LE(disagreements, hits / 20) << "grazing rays aside, both must agree";
  EXPECT_GT(hits, kRays / 6);
  EXPECT_GT(insideStarts, kRays / 60) << "rays starting inside a shape must be among them";
}

// Static boxes that are not turned are answered by the ray grid's own slab test; it must
// agree with Bullet on what is met, where and facing which way, start inside nothing, and keep
// to the layer mask and the trigger choice.
TEST_F(PhysicsQueriesTest, UnturnedStaticBoxesMatchBulletsOwnAnswer) {
  std::mt19937 rng(5);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  constexpr int kHiddenLayer = 3;
  for (int i = 0; i < 80; ++i) {
    sp::GameObject& o = scene().CreateObject("Box" + std::to_string(i));
    o.transform().SetPosition({uniform(-12, 12), uniform(-2, 2), uniform(-12, 12)});
    if (i % 9 == 0) o.SetLayer(kHiddenLayer);
    auto& box = o.AddComponent<sp::BoxCollider>();
    box.SetCenterAndSize({uniform(-0.5f, 0.5f), 0, 0}, {uniform(0.3f, 3), uniform(0.3f, 3), uniform(0.3f, 3)});
    if (i % 11 == 0) box.SetTrigger(true);
  }
  world().SyncTransforms();
  const std::uint32_t mask = sp::PhysicsWorld::kAllLayers & ~(1u << kHiddenLayer);
  constexpr int kRays = 3000;
  int hits = 0, insideStarts = 0, disagreements = 0;
  for (int r = 0; r < kRays; ++r) {
    const glm::vec3 from(uniform(-14, 14), uniform(-3, 3), uniform(-14, 14));
    // Every third ray runs along an axis, where the slab test meets zero direction terms.
    glm::vec3 dir(uniform(-1, 1), uniform(-1, 1), uniform(-1, 1));
    if (r % 3 == 0) {
      dir = glm::vec3(0.0f);
      dir[r % 2 == 0 ? 0 : 2] = r % 4 == 0 ? 1.0f : -1.0f;
    }
    const float length = uniform(1, 30);
    const bool triggers = r % 5 == 0;
    const auto mine = world().Raycast(from, dir, length, mask, triggers);
    const auto all = world().RaycastAll(from, dir, length, mask, triggers);
    if (!world().OverlapSphere(from, 1e-3f, mask, triggers).empty()) ++insideStarts;
    if (mine) {
      const sp::GameObject* o = mine->gameObject.Get();
      ASSERT_NE(o, nullptr);
      EXPECT_NE(o->layer(), kHiddenLayer) << "the mask leaves layer " << kHiddenLayer << " out";
      if (!triggers) {
        EXPECT_FALSE(mine->collider->isTrigger) << "triggers only when asked";
      }
      // The face of an unturned box faces along a world axis.
      EXPECT_NEAR(std::abs(mine->normal.x) + std::abs(mine->normal.y) + std::abs(mine->normal.z), 1.0f, 1e-5f);
    }
    if (mine.has_value() != !all.empty() || (mine && mine->collider.Get() != all.front().collider.Get())) {
      ++disagreements;
      continue;
    }
    if (!mine) continue;
    ++hits;
    if (std::abs(mine->distance - all.front().distance) > 0.05f ||
        glm::length(mine->normal - all.front().normal) > 0.3f)
      ++disagreements;
  }
  EXPECT_LE(disagreements, hits / 20) << "grazing rays aside, both must agree";
  EXPECT_GT(hits, kRays / 6);
  EXPECT_GT(insideStarts, kRays / 100) << "rays starting inside a box must be among them";
}

namespace {

class RayGridTest : public sptest::PhysicsFixture {
protected:
  // The name of what a ray straight down at (x, z) hits first, or "" for nothing.
  std::string Below(float x, float z) {
    const auto hit = world().Raycast({x, 10, z}, {0, -1, 0}, 20);
    return hit && hit->gameObject ? hit->gameObject->name() : "";
  }
  static std::string BoxName(int i) { return "Box" + std::to_string(i); }
  static glm::vec3 BoxAt(int i) { return {static_cast<float>(i) * 3.0f, 0, 10}; }
};

// Rays keep their grid of the static colliders from step to step and read only what moves
// again: whatever moved, joined or left since must still be seen, however far it went.
TEST_F(RayGridTest, RaysSeeWhatMovedJoinedOrLeftSinceTheLastStep) {
  constexpr int kBoxes = 30;
  std::vector<sp::GameObject*> boxes;
  for (int i = 0; i < kBoxes; ++i) boxes.push_back(&StaticBox(BoxName(i), BoxAt(i), {1, 1, 1}));
  sp::GameObject& body = scene().CreateObject("Body");
  body.transform().SetPosition({0, 0, -10});
  body.AddComponent<sp::SphereCollider>().SetRadius(0.5f);
  body.AddComponent<sp::Rigidbody>().SetKinematic(true);
  Steps(1);
  EXPECT_EQ(Below(3, 10), "Box1");
  EXPECT_EQ(Below(0, -10), "Body");

  // A static collider's first move, and its next.
  boxes[1]->transform().SetPosition({3, 0, 20});
  Steps(1);
  EXPECT_EQ(Below(3, 10), "");
  EXPECT_EQ(Below(3, 20), "Box1");
  boxes[1]->transform().SetPosition({3, 0, 25});
  Steps(1);
  EXPECT_EQ(Below(3, 20), "");
  EXPECT_EQ(Below(3, 25), "Box1");

  // A body that moved, and SyncTransforms between steps.
  body.transform().SetPosition({5, 0, -10});
  Steps(1);
  EXPECT_EQ(Below(0, -10), "");
  EXPECT_EQ(Below(5, -10), "Body");
  body.transform().SetPosition({8, 0, -10});
  world().SyncTransforms();
  EXPECT_EQ(Below(8, -10), "Body");

  // Joined far outside everything there was, removed, and switched off and on again.
  StaticBox("Late", {100, 0, 100}, {1, 1, 1});
  scene().Destroy(*boxes[2]);
  boxes[3]->SetActive(false);
  Steps(1);
  EXPECT_EQ(Below(100, 100), "Late");
  EXPECT_EQ(Below(6, 10), "");
  EXPECT_EQ(Below(9, 10), "");
  boxes[3]->SetActive(true);
  Steps(1);
  EXPECT_EQ(Below(9, 10), "Box3");

  // Colliders that already moved once leave the grid's cells: a few, then many more.
  for (int i = 4; i < kBoxes; ++i) boxes[static_cast<std::size_t>(i)]->transform().Translate({0, 0, 0.1f});
  Steps(1);
  const auto farAway = [](int i) { return glm::vec3(500.0f + static_cast<float>(i) * 3.0f, 0, -400); };
  const auto sendAway = [&](int from, int to) {
    for (int i = from; i < to; ++i) boxes[static_cast<std::size_t>(i)]->transform().SetPosition(farAway(i));
    Steps(1);
    for (int i = 4; i < kBoxes; ++i) {
      SCOPED_TRACE(BoxName(i));
      const glm::vec3 at = i < to ? farAway(i) : BoxAt(i) + glm::vec3(0, 0, 0.1f);
      EXPECT_EQ(Below(at.x, at.z), BoxName(i));
    }
  };
  sendAway(4, 10);
  sendAway(10, kBoxes);
  for (int i = 4; i < kBoxes; ++i) EXPECT_EQ(Below(BoxAt(i).x, BoxAt(i).z + 0.1f), "") << BoxName(i);
}

// Boxes from outside: a cube 10 000 units wide, one placed absurdly far away and a body sent
// to infinity must neither overflow the grid's cell counts nor hide the rest from rays.
TEST_F(RayGridTest, HugeFarAndNonFiniteBoxesLeaveTheOthersFound) {
  for (int i = 0; i < 10; ++i) StaticBox(BoxName(i), BoxAt(i), {1, 1, 1});
  StaticBox("Huge", {0, -5001, 0}, {10000, 10000, 10000});
  StaticBox("Far", {3e37f, 0, -3e37f}, {1, 1, 1});
  StaticBox("Distant", {1e5f, 0, 1e5f}, {1, 1, 1});
  sp::GameObject& lost = scene().CreateObject("Lost");
  lost.AddComponent<sp::SphereCollider>().SetRadius(0.5f);
  lost.AddComponent<sp::Rigidbody>().SetKinematic(true);
  Steps(1);
  lost.transform().SetPosition({std::numeric_limits<float>::infinity(), 0, 0});
  Steps(1);
  EXPECT_EQ(Below(3, 10), "Box1");
  EXPECT_EQ(Below(27, 10), "Box9");
  EXPECT_EQ(Below(500, 500), "Huge");
  EXPECT_EQ(Below(1e5f, 1e5f), "Distant");
}

} // namespace
