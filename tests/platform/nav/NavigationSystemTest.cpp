// The navigation system in the engine: meshes baked while a scene loads, agents waiting for a
// mesh, growth of the crowd, cloned agents, and the agent's table for the console.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "core/Engine.hpp"
#include "core/Reflection.hpp"
#include "core/Transform.hpp"
#include "platform/nav/NavFixture.hpp"

namespace {
using navtest::TestLevel;
using navtest::TestSettings;

// Adds nothing to the fixture, but gives these tests a suite name of their own.
class NavigationSystemTest : public navtest::NavFixture {};

// Distance on the ground plane. Height is left out, so an agent standing slightly above or below
// its spawn point still counts as being in place.
float Flat(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

// A level builder the way the game writes one: bake in Prepare, install in Build.
class LevelBuilder final : public sp::SceneBuilder {
public:
  // Only a reference to the navigation system is kept, so that system must outlive the builder.
  LevelBuilder(sp::NavigationSystem& nav, std::filesystem::path cacheDir) : nav_(nav), cacheDir_(std::move(cacheDir)) {}
  // Touches neither the scene nor the navigation system. The result waits in the builder until
  // Build installs it.
  void Prepare(const std::function<void(float)>& progress) override {
    blob_ = sp::NavigationSystem::PrepareNavMesh(TestLevel(), TestSettings(), cacheDir_, progress);
  }
  // The mesh goes in before the agent is created, so the agent finds ground under it at once. A
  // failed bake leaves an empty blob, which is passed on all the same.
  void Build(sp::Scene& scene) override {
    nav_.SetNavMesh(blob_);
    sp::GameObject& o = scene.CreateObject("Tank");
    o.transform().SetPosition({-10, 0, 0});
    o.AddComponent<sp::NavMeshAgent>();
  }

private:
  sp::NavigationSystem& nav_;
  std::filesystem::path cacheDir_;
  std::vector<std::uint8_t> blob_;
};

TEST_F(NavigationSystemTest, SceneBakesInItsBackgroundLoadAndItsAgentsWalk) {
  // The factory runs for each load, so every builder starts with an empty blob and has to fetch
  // its mesh again.
  engine().RegisterScene(1, "Level",
                         [this] { return std::make_unique<LevelBuilder>(*nav_, engine().config().cacheDir); });
  auto load = engine().LoadSceneAsync(1);
  // A single frame must be enough to complete the load, baking included.
  Frames(1);
  ASSERT_TRUE(load->IsDone());
  ASSERT_FALSE(load->Failed());
  EXPECT_TRUE(nav_->HasNavMesh());
  EXPECT_TRUE(std::filesystem::exists(engine().config().cacheDir / "navmesh"));
  sp::GameObject* tank = scene().Find("Tank");
  ASSERT_NE(tank, nullptr);
  auto* agent = tank->GetComponent<sp::NavMeshAgent>();
  ASSERT_TRUE(agent->isOnNavMesh());
  ASSERT_TRUE(agent->SetDestination({10, 0, 0}));
  // The walk is 20 units long. At 3.5 units/s the first 19 take about 5.4 seconds, or some 326
  // frames at 60 per second, so 900 leaves ample room for detours.
  ASSERT_GT(FramesUntil([&] { return agent->remainingDistance() < 1.0f; }, 900), 0);

  // Loading again reads the cache instead of baking.
  sp::DebugLog::Get().ClearHistory();
  engine().LoadSceneNow(1);
  EXPECT_EQ(sp::DebugLog::Get().CountContaining("navmesh: baked"), 0u);
  EXPECT_EQ(sp::DebugLog::Get().CountContaining("from the cache"), 1u);
  // One and not two: the agent of the replaced scene has left the crowd.
  EXPECT_EQ(nav_->PlacedAgentCount(), 1);
}

TEST_F(NavigationSystemTest, AgentsWaitForAMeshAndSceneChangesDropIt) {
  // Filled in while the scene loads and valid only as long as that scene lives, so it must not be
  // used after the second Load below.
  sp::NavMeshAgent* agent = nullptr;
  Load([&](sp::Scene& s) {
    sp::GameObject& o = s.CreateObject("Early");
    o.transform().SetPosition({5, 0, 5});
    agent = &o.AddComponent<sp::NavMeshAgent>();
  });
  EXPECT_FALSE(agent->isOnNavMesh());
  {
    sp::ScopedLogMute mute;
    EXPECT_FALSE(agent->SetDestination({0, 0, 0}));
  }
  // Waiting agents are placed inside this call. No frame runs before the next check.
  ASSERT_TRUE(nav_->SetNavMesh(navtest::TestBlob()));
  EXPECT_TRUE(agent->isOnNavMesh());
  EXPECT_TRUE(agent->SetDestination({5, 0, -5}));

  // A damaged mesh leaves no mesh and parks the agents.
  {
    sp::ScopedLogMute mute;
    auto broken = navtest::TestBlob();
    // Half a mesh is refused, and the good mesh installed before it is not kept as a fallback.
    broken.resize(broken.size() / 2);
    EXPECT_FALSE(nav_->SetNavMesh(broken));
  }
  EXPECT_FALSE(nav_->HasNavMesh());
  EXPECT_FALSE(agent->isOnNavMesh());
  EXPECT_FALSE(agent->hasPath());
  Frames(5); // nothing to move, nothing breaks

  // The next scene without a mesh of its own has none.
  ASSERT_TRUE(nav_->SetNavMesh(navtest::TestBlob()));
  // Loading a scene drops the mesh even though it was installed just before and this scene brings
  // none.
  Load([](sp::Scene& s) { s.CreateObject("Menu"); });
  EXPECT_FALSE(nav_->HasNavMesh());
  EXPECT_EQ(nav_->PlacedAgentCount(), 0);
}

TEST_F(NavigationSystemTest, AgentFarFromTheMeshIsNotPlacedAndSaysSo) {
  LoadLevel();
  sp::ScopedLogMute mute;
  // Forty units up is too far for the agent to be snapped onto the mesh.
  sp::NavMeshAgent& agent = Spawn("Lost", {0, 40, 0});
  EXPECT_FALSE(agent.isOnNavMesh());
  EXPECT_EQ(sp::DebugLog::Get().CountContaining("too far from the navigation mesh"), 1u);
  Frames(3);
  // Exact equality holds because updates leave the transform of an unplaced agent alone.
  EXPECT_EQ(agent.transform().position(), glm::vec3(0, 40, 0));
  // Warping onto the mesh places the agent without a new SetNavMesh call.
  EXPECT_TRUE(agent.Warp({-6, 0, 3}));
  EXPECT_TRUE(agent.isOnNavMesh());
}

TEST_F(NavigationSystemTest, CrowdGrowsForManyAgentsAndWideOnes) {
  LoadLevel();
  std::vector<sp::NavMeshAgent*> agents;
  // Sixteen more than the crowd first holds, so it has to grow while earlier agents already have
  // orders.
  const int count = sp::NavigationSystem::kInitialCapacity + 16;
  for (int i = 0; i < count; ++i) {
    // Rows of ten, 1.5 units apart; the integer division picks the row. Agent 23 stands at x = -18
    // + 3 * 1.5 = -13.5 and z = -18 + 2 * 1.5 = -15.
    const float x = -18.0f + static_cast<float>(i % 10) * 1.5f, z = -18.0f + static_cast<float>(i / 10) * 1.5f;
    agents.push_back(&Spawn("Agent" + std::to_string(i), {x, 0, z}));
    ASSERT_TRUE(agents.back()->SetDestination({x + 30.0f, 0, z})) << i;
  }
  EXPECT_EQ(nav_->PlacedAgentCount(), count);
  // Wider than the crowd was made for: it is remade, and everyone keeps its way.
  sp::NavMeshAgent& tank = Spawn("Tank", {10, 0, -15});
  // A plain field write, picked up by the next frame, which is why a frame runs before the count.
  tank.radius = sp::NavigationSystem::kInitialMaxRadius + 1.0f;
  Frames(1);
  EXPECT_EQ(nav_->PlacedAgentCount(), count + 1);
  // The mean is used because a single agent may be held up or pushed back by its neighbours.
  const auto meanX = [&] {
    float sum = 0;
    for (sp::NavMeshAgent* a : agents) sum += a->transform().position().x;
    return sum / static_cast<float>(agents.size());
  };
  const float before = meanX();
  // Unhindered, 30 frames would carry an agent 1.75 units, so the 0.7 asked for below is well
  // under half of that.
  Frames(30);
  for (sp::NavMeshAgent* a : agents) EXPECT_TRUE(a->hasPath());
  // Half a second at 3.5 units/s, jostling included: the block as a whole moves on.
  EXPECT_GT(meanX(), before + 0.7f);
}

TEST_F(NavigationSystemTest, ClonedAgentsAreIndependentWithTheTemplatesSettings) {
  LoadLevel();
  sp::GameObject& tmpl = scene().CreateTemplate("SoldierTemplate");
  auto& proto = tmpl.AddComponent<sp::NavMeshAgent>();
  // Set before the copies are made, since the copies take over the values the template has at that
  // moment.
  proto.speed = 5.0f;
  proto.stoppingDistance = 0.8f;
  sp::GameObject& one = scene().Instantiate(tmpl, {-8, 0, -8}, glm::quat(1, 0, 0, 0));
  sp::GameObject& two = scene().Instantiate(tmpl, {-8, 0, 8}, glm::quat(1, 0, 0, 0));
  Frames(1);
  // Two and not three: the template has an agent too, but it is never placed.
  EXPECT_EQ(nav_->PlacedAgentCount(), 2);
  auto* a = one.GetComponent<sp::NavMeshAgent>();
  auto* b = two.GetComponent<sp::NavMeshAgent>();
  EXPECT_EQ(a->speed, 5.0f);
  EXPECT_EQ(b->stoppingDistance, 0.8f);
  // Only the first copy gets an order, so any movement of the second would mean they share state.
  ASSERT_TRUE(a->SetDestination({-8, 0, 0}));
  Frames(30);
  EXPECT_TRUE(a->hasPath());
  EXPECT_FALSE(b->hasPath());
  EXPECT_LT(Flat(b->transform().position(), {-8, 0, 8}), 0.01f);
}

TEST_F(NavigationSystemTest, ConsoleReachesTheAgentsFieldsAndOrders) {
  LoadLevel();
  sp::NavMeshAgent& agent = Spawn("Soldier", {-6, 0, -6});
  const sp::TypeInfo* type = sp::TypeRegistry::Find("NavMeshAgent");
  ASSERT_NE(type, nullptr);
  for (const char* field : {"speed", "angularSpeed", "acceleration", "stoppingDistance", "radius", "height"})
    EXPECT_NE(type->FindField(field), nullptr) << field;
  const sp::FieldInfo* speed = type->FindField("speed");
  // The setter answers with an error text, empty on success. The address is that of the field
  // inside this agent, and 6.5 converts from double to float without rounding.
  EXPECT_EQ(speed->type->set(speed->address(&agent), sp::Value(6.5)), "");
  EXPECT_EQ(agent.speed, 6.5f);

  const sp::OpInfo* go = type->FindOp("SetDestination");
  ASSERT_NE(go, nullptr);
  // The console passes plain numbers, so the destination is spread over three arguments: x, y and
  // z.
  EXPECT_EQ(go->arity, 3u);
  EXPECT_EQ(go->invoke(agent, {sp::Value(-6.0), sp::Value(0.0), sp::Value(6.0)}).error, "");
  EXPECT_TRUE(agent.hasPath());
  // From z = -6 to z = 6 at the same x is 12 units in a straight line.
  EXPECT_NEAR(agent.remainingDistance(), 12.0f, 0.3f);
  EXPECT_EQ(type->FindOp("Stop")->invoke(agent, {}).error, "");
  EXPECT_TRUE(agent.isStopped());
  EXPECT_EQ(type->FindOp("Resume")->invoke(agent, {}).error, "");
  EXPECT_FALSE(agent.isStopped());
  EXPECT_EQ(type->FindOp("ResetPath")->invoke(agent, {}).error, "");
  EXPECT_FALSE(agent.hasPath());
}

} // namespace
