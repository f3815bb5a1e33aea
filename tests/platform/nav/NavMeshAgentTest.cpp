// Agents walking the test level: paths around the wall, arrival and stopping distance,
// destinations off the mesh, crowding, switching off and on, time scale.

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "core/Engine.hpp"
#include "core/Transform.hpp"
#include "platform/nav/NavFixture.hpp"

namespace {
using navtest::kHalf;
using navtest::kWallHalf;

class NavMeshAgentTest : public navtest::NavFixture {};

float Flat(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

TEST_F(NavMeshAgentTest, RemainingDistanceIsTheDetourLengthInTheFrameTheDestinationIsSet) {
  LoadLevel();
  sp::NavMeshAgent& agent = Spawn("Soldier", {-6, 0, 0});
  ASSERT_TRUE(agent.isOnNavMesh());
  EXPECT_EQ(agent.remainingDistance(), 0.0f);
  EXPECT_FALSE(agent.hasPath());
  ASSERT_TRUE(agent.SetDestination({6, 0, 0}));
  // No frame has run: the crowd has not planned yet, but the length is known.
  const float remaining = agent.remainingDistance();
  EXPECT_TRUE(agent.hasPath());
  // Around one end of the wall: at least twice the hypotenuse to the corner.
  const float aroundWall = 2.0f * std::sqrt(5.0f * 5.0f + kWallHalf * kWallHalf);
  EXPECT_GT(remaining, aroundWall);
  EXPECT_LT(remaining, aroundWall + 4.0f);
  EXPECT_GT(remaining, 12.0f * 1.3f);
  // A free line on the same side measures as the straight line.
  sp::NavMeshAgent& other = Spawn("Other", {-6, 0, 10});
  ASSERT_TRUE(other.SetDestination({-6, 0, -10}));
  EXPECT_NEAR(other.remainingDistance(), 20.0f, 0.3f);
  // It shrinks as the agent walks.
  Frames(30);
  EXPECT_LT(agent.remainingDistance(), remaining - 1.0f);
}

TEST_F(NavMeshAgentTest, WalksAroundTheWallAndStopsWithinStoppingDistance) {
  for (float stopping : {0.0f, 0.8f, 2.5f}) {
    SCOPED_TRACE(stopping);
    LoadLevel();
    sp::NavMeshAgent& agent = Spawn("Soldier", {-6, 0, 0});
    agent.stoppingDistance = stopping;
    const glm::vec3 goal{6, 0, 0};
    ASSERT_TRUE(agent.SetDestination(goal));
    float closestToWall = 1e9f;
    const int frames = FramesUntil(
        [&] {
          const glm::vec3 p = agent.transform().position();
          // Never through the wall (it spans |x| <= 1 for |z| <= 8).
          if (std::abs(p.z) < kWallHalf) closestToWall = std::min(closestToWall, std::abs(p.x));
          return agent.arrived();
        },
        900);
    ASSERT_GT(frames, 0) << "never arrived; at " << agent.transform().position().x << ","
                         << agent.transform().position().z;
    EXPECT_GE(closestToWall, 1.0f);
    EXPECT_EQ(agent.remainingDistance(), 0.0f);
    // Let it brake to a halt, then it stays where it stopped.
    Frames(60);
    const glm::vec3 end = agent.transform().position();
    EXPECT_LE(Flat(end, goal), std::max(stopping, 0.1f) + 0.05f);
    EXPECT_GE(Flat(end, goal), stopping - 1.0f) << "it should stop near the stopping distance, not walk on";
    EXPECT_NEAR(end.y, 0.0f, 0.25f);
    EXPECT_LT(glm::length(agent.velocity()), 0.05f);
    EXPECT_EQ(agent.remainingDistance(), 0.0f);
    EXPECT_TRUE(agent.hasPath());
    Frames(30);
    EXPECT_LT(Flat(agent.transform().position(), end), 0.01f);
  }
}

TEST_F(NavMeshAgentTest, ADestinationOffTheMeshGoesToTheNearestPointOnIt) {
  struct Case {
    const char* name;
    glm::vec3 asked;
    glm::vec3 expected; // on the ground, one agent radius from the edge the mesh keeps
    float tolerance;
  };
  const Case cases[] = {
      {"beyond the floor's edge", {kHalf + 15, 0, 3}, {kHalf - 0.5f, 0, 3}, 0.4f},
      {"inside the wall", {-0.5f, 1, 2}, {-1.5f, 0, 2}, 0.5f},
      {"high in the air", {-6, 30, 5}, {-6, 0, 5}, 0.3f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadLevel();
    sp::NavMeshAgent& agent = Spawn("Soldier", {-8, 0, -3});
    ASSERT_TRUE(agent.SetDestination(c.asked));
    EXPECT_LT(glm::distance(agent.destination(), c.expected), c.tolerance)
        << agent.destination().x << "," << agent.destination().y << "," << agent.destination().z;
    ASSERT_GT(FramesUntil([&] { return agent.arrived(); }, 900), 0)
        << agent.transform().position().x << "," << agent.transform().position().z << " left "
        << agent.remainingDistance() << " v " << glm::length(agent.velocity()) << " dest " << agent.destination().x
        << "," << agent.destination().z;
    // Goals on the mesh's edge are reached to within the agent's radius.
    EXPECT_LE(Flat(agent.transform().position(), agent.destination()), agent.radius);
  }
  // Nothing within reach at all: refused, logged, and the agent keeps still.
  LoadLevel();
  sp::ScopedLogMute mute;
  sp::NavMeshAgent& agent = Spawn("Soldier", {-8, 0, -3});
  EXPECT_FALSE(agent.SetDestination({500, 0, 500}));
  EXPECT_FALSE(agent.hasPath());
  EXPECT_EQ(sp::DebugLog::Get().CountContaining("no navigation mesh near the destination"), 1u);
}

TEST_F(NavMeshAgentTest, AgentsSentToTheSamePointDoNotOverlap) {
  LoadLevel();
  sp::NavMeshAgent& a = Spawn("A", {-10, 0, -5});
  sp::NavMeshAgent& b = Spawn("B", {-10, 0, 5});
  sp::NavMeshAgent& c = Spawn("C", {-14, 0, 0});
  const glm::vec3 goal{-6, 0, 0};
  for (sp::NavMeshAgent* agent : {&a, &b, &c}) ASSERT_TRUE(agent->SetDestination(goal));
  float closest = 1e9f;
  for (int i = 0; i < 600; ++i) {
    Frames(1);
    closest = std::min({closest, Flat(a.transform().position(), b.transform().position()),
                        Flat(a.transform().position(), c.transform().position()),
                        Flat(b.transform().position(), c.transform().position())});
  }
  // Radii 0.5 each: centres stay (nearly) a diameter apart all the way.
  EXPECT_GE(closest, 0.9f);
  // And they did crowd in on the goal.
  for (sp::NavMeshAgent* agent : {&a, &b, &c}) EXPECT_LT(Flat(agent->transform().position(), goal), 2.0f);
}

TEST_F(NavMeshAgentTest, SwitchingOffStopsAndFreesTheSlotSwitchingOnPlacesItWhereItStands) {
  LoadLevel();
  sp::NavMeshAgent& agent = Spawn("Tank", {-10, 0, 0});
  ASSERT_TRUE(agent.SetDestination({-10, 0, 15}));
  Frames(30);
  EXPECT_EQ(nav_->PlacedAgentCount(), 1);
  agent.SetEnabled(false);
  EXPECT_EQ(nav_->PlacedAgentCount(), 0);
  EXPECT_FALSE(agent.isOnNavMesh());
  EXPECT_FALSE(agent.hasPath());
  EXPECT_EQ(agent.remainingDistance(), 0.0f);
  const glm::vec3 stoppedAt = agent.transform().position();
  Frames(30);
  EXPECT_EQ(agent.transform().position(), stoppedAt);
  {
    sp::ScopedLogMute mute;
    EXPECT_FALSE(agent.SetDestination({0, 0, 0}));
  }
  // Moved by hand while off, a little above the floor: on again, it lands on the mesh there.
  agent.transform().SetPosition({12, 1.2f, -4});
  agent.SetEnabled(true);
  EXPECT_TRUE(agent.isOnNavMesh());
  EXPECT_EQ(nav_->PlacedAgentCount(), 1);
  EXPECT_LT(Flat(agent.transform().position(), {12, 0, -4}), 0.01f);
  EXPECT_NEAR(agent.transform().position().y, 0.0f, 0.25f);
  EXPECT_FALSE(agent.hasPath());
  Frames(10);
  EXPECT_LT(Flat(agent.transform().position(), {12, 0, -4}), 0.01f) << "no destination: it stays";
  ASSERT_TRUE(agent.SetDestination({12, 0, 4}));
  ASSERT_GT(FramesUntil([&] { return agent.arrived(); }, 600), 0);

  // Deactivating the object and destroying it free the slot too.
  agent.gameObject().SetActive(false);
  EXPECT_EQ(nav_->PlacedAgentCount(), 0);
  agent.gameObject().SetActive(true);
  EXPECT_EQ(nav_->PlacedAgentCount(), 1);
  scene().Destroy(agent.gameObject());
  Frames(1);
  EXPECT_EQ(nav_->PlacedAgentCount(), 0);
}

TEST_F(NavMeshAgentTest, TimeScaleZeroFreezesAgentsAndStopResumeHalts) {
  LoadLevel();
  sp::NavMeshAgent& agent = Spawn("Soldier", {-10, 0, -10});
  ASSERT_TRUE(agent.SetDestination({-10, 0, 10}));
  Frames(20);
  engine().time().SetTimeScale(0.0f);
  const glm::vec3 frozen = agent.transform().position();
  const float left = agent.remainingDistance();
  Frames(60);
  EXPECT_EQ(agent.transform().position(), frozen);
  EXPECT_EQ(agent.remainingDistance(), left);
  engine().time().SetTimeScale(1.0f);
  Frames(20);
  EXPECT_GT(Flat(agent.transform().position(), frozen), 0.5f);

  agent.Stop();
  EXPECT_TRUE(agent.isStopped());
  Frames(60); // brakes, then holds still
  const glm::vec3 held = agent.transform().position();
  Frames(30);
  EXPECT_LT(Flat(agent.transform().position(), held), 0.01f);
  EXPECT_TRUE(agent.hasPath());
  EXPECT_NEAR(agent.remainingDistance(), Flat(held, {-10, 0, 10}), 0.2f);
  agent.Resume();
  ASSERT_GT(FramesUntil([&] { return agent.arrived(); }, 600), 0);
}

TEST_F(NavMeshAgentTest, TurnsTowardItsVelocityAtMostAtItsAngularSpeed) {
  LoadLevel();
  sp::NavMeshAgent& agent = Spawn("Soldier", {-10, 0, 0});
  agent.angularSpeed = 90.0f;
  agent.acceleration = 100.0f; // at full speed at once, so turning is the only limit
  // Facing +Z, sent toward -Z: half a turn to make.
  ASSERT_TRUE(agent.SetDestination({-10, 0, -15}));
  Frames(1);
  glm::vec3 prev = agent.transform().forward();
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    const glm::vec3 f = agent.transform().forward();
    const float turned = glm::degrees(std::acos(std::clamp(glm::dot(prev, f), -1.0f, 1.0f)));
    EXPECT_LE(turned, 90.0f / 60.0f + 0.01f) << "frame " << i;
    prev = f;
  }
  Frames(90); // three seconds in all: more than the two a half turn takes
  const glm::vec3 v = glm::normalize(agent.velocity());
  EXPECT_GT(glm::dot(agent.transform().forward(), v), 0.99f);
  EXPECT_NEAR(agent.transform().forward().y, 0.0f, 1e-4f);
}

TEST_F(NavMeshAgentTest, WarpAndHandMovesContinueTowardTheDestination) {
  LoadLevel();
  sp::NavMeshAgent& agent = Spawn("Soldier", {-10, 0, -10});
  ASSERT_TRUE(agent.SetDestination({10, 0, 12}));
  Frames(10);
  ASSERT_TRUE(agent.Warp({10, 0, 8}));
  EXPECT_LT(Flat(agent.transform().position(), {10, 0, 8}), 0.01f);
  EXPECT_NEAR(agent.remainingDistance(), 4.0f, 0.3f);
  EXPECT_FALSE(agent.Warp({300, 0, 300})); // off the mesh: refused, nothing changes
  EXPECT_LT(Flat(agent.transform().position(), {10, 0, 8}), 0.01f);
  // Game code moving the object itself is taken as where the agent now is.
  agent.transform().SetPosition({10, 0, 10});
  Frames(1);
  EXPECT_LT(agent.remainingDistance(), 2.1f);
  ASSERT_GT(FramesUntil([&] { return agent.arrived(); }, 300), 0);
  EXPECT_LT(Flat(agent.transform().position(), {10, 0, 12}), 0.15f);
}

TEST_F(NavMeshAgentTest, SettingsChangedMidWayAreFollowed) {
  LoadLevel();
  sp::NavMeshAgent& slow = Spawn("Slow", {-15, 0, -10});
  sp::NavMeshAgent& fast = Spawn("Fast", {-12, 0, -10});
  for (sp::NavMeshAgent* a : {&slow, &fast})
    ASSERT_TRUE(a->SetDestination(a->transform().position() + glm::vec3(0, 0, 20)));
  Frames(30);
  fast.speed = 7.0f;
  slow.speed = 1.0f;
  const float fastFrom = fast.remainingDistance(), slowFrom = slow.remainingDistance();
  Frames(60);
  EXPECT_NEAR(fastFrom - fast.remainingDistance(), 7.0f, 1.2f);
  EXPECT_NEAR(slowFrom - slow.remainingDistance(), 1.0f, 0.6f);
}

// The remaining distance reuses what it measured in earlier frames; through walks around the
// wall, a new destination halfway and a warp, it must stay the length a fresh search gives.
TEST_F(NavMeshAgentTest, TheRemainingDistanceStaysTheFreshPathLengthFrameByFrame) {
  LoadLevel();
  sp::NavigationSystem& nav = *engine().System<sp::NavigationSystem>();
  sp::NavMeshAgent& agent = Spawn("Soldier", {-6, 0, 2});
  struct Leg {
    glm::vec3 destination;
    int frames;
    bool warpFirst;
    glm::vec3 warpTo;
  };
  const Leg legs[] = {
      {{6, 0, -3}, 90, false, {}},
      {{-7, 0, 9}, 120, false, {}}, // new destination while walking
      {{7, 0, 5}, 150, true, {-8, 0, -12}},
  };
  int compared = 0;
  for (const Leg& leg : legs) {
    if (leg.warpFirst) {
      ASSERT_TRUE(agent.Warp(leg.warpTo));
    }
    ASSERT_TRUE(agent.SetDestination(leg.destination));
    for (int f = 0; f < leg.frames; ++f) {
      Frames(1);
      if (agent.arrived()) break;
      const float fresh = nav.PathLength(agent.transform().position(), agent.destination());
      ASSERT_GE(fresh, 0.0f);
      EXPECT_NEAR(agent.remainingDistance(), fresh, 0.03f * fresh + 0.3f) << "frame " << f;
      ++compared;
    }
  }
  EXPECT_GT(compared, 150);
}

} // namespace

namespace {
class NavMeshAgentRepeatTest : public navtest::NavFixture {};

TEST_F(NavMeshAgentRepeatTest, RepeatingTheSameDestinationEveryFrameStillArrives) {
  LoadLevel();
  sp::NavMeshAgent& agent = Spawn("Soldier", {-12, 0, -12});
  const glm::vec3 goal{12, 0, 12};
  const int frames = FramesUntil(
      [&] {
        // Ordered again each frame, the way a behaviour step does it.
        EXPECT_TRUE(agent.SetDestination(goal));
        return agent.arrived();
      },
      1200);
  EXPECT_GT(frames, 0);
  EXPECT_EQ(agent.remainingDistance(), 0.0f);
}
} // namespace

namespace {
// A slalom: walls from alternate sides of the floor, so a path from one end to the other turns
// round each of them, more corners than the crowd pulls at a time.
class NavMeshAgentSlalomTest : public navtest::NavFixture {
protected:
  static constexpr int kWalls = 4;
  static constexpr float kGap = 4.0f; // the free width beside each wall's end
  static float WallX(int i) { return -12.0f + 8.0f * static_cast<float>(i); }
  // Each wall is 1 unit thick on X and leaves the gap on the +Z side for even walls, -Z for odd.
  static bool Inside(int i, glm::vec3 p) {
    const bool even = i % 2 == 0;
    const float lo = even ? -kHalf : -kHalf + kGap, hi = even ? kHalf - kGap : kHalf;
    return std::abs(p.x - WallX(i)) < 0.5f && p.z > lo && p.z < hi;
  }
  void LoadSlalom() {
    static const std::vector<std::uint8_t> blob = [] {
      sp::NavGeometry g;
      g.AddFloor({-kHalf, 0.0f, -kHalf}, {kHalf, 0.0f, kHalf});
      for (int i = 0; i < kWalls; ++i) {
        const bool even = i % 2 == 0;
        g.AddObstacle({WallX(i) - 0.5f, 0.0f, even ? -kHalf : -kHalf + kGap},
                      {WallX(i) + 0.5f, 3.0f, even ? kHalf - kGap : kHalf});
      }
      sp::NavBuildResult r = sp::NavMeshBuilder::Build(g, navtest::TestSettings());
      EXPECT_TRUE(r.ok()) << r.error;
      return r.data;
    }();
    Load([this](sp::Scene&) { EXPECT_TRUE(nav_->SetNavMesh(blob)); });
  }
};

// Several agents through the slalom together, each to a goal of its own across the floor:
// each measures the fresh path length frame by frame, never cuts through a wall, and all of
// them arrive.
TEST_F(NavMeshAgentSlalomTest, AgentsTurnRoundEveryWallMeasuringThePathAndArrive) {
  LoadSlalom();
  sp::NavigationSystem& nav = *engine().System<sp::NavigationSystem>();
  std::vector<sp::NavMeshAgent*> agents;
  const auto lane = [](int i) { return -6.0f + 4.0f * static_cast<float>(i); };
  for (int i = 0; i < 4; ++i) {
    agents.push_back(&Spawn("Soldier" + std::to_string(i), {-18, 0, lane(i)}));
    ASSERT_TRUE(agents.back()->SetDestination({18, 0, lane(3 - i)}));
  }
  // Round four walls: far longer than the straight line.
  EXPECT_GT(agents[0]->remainingDistance(), 36.0f + 2.0f * kWalls);
  int compared = 0, throughWall = 0;
  const int frames = FramesUntil(
      [&] {
        bool all = true;
        for (sp::NavMeshAgent* a : agents) {
          const glm::vec3 p = a->transform().position();
          for (int w = 0; w < kWalls; ++w) throughWall += Inside(w, p) ? 1 : 0;
          if (a->arrived()) continue;
          all = false;
          const float fresh = nav.PathLength(p, a->destination());
          EXPECT_NEAR(a->remainingDistance(), fresh, 0.03f * fresh + 0.3f) << a->gameObject().name();
          ++compared;
        }
        return all;
      },
      8000);
  EXPECT_GT(frames, 0) << "every agent arrives";
  EXPECT_EQ(throughWall, 0);
  EXPECT_GT(compared, 400);
  for (sp::NavMeshAgent* a : agents)
    EXPECT_LE(Flat(a->transform().position(), a->destination()), a->radius) << a->gameObject().name();
}
} // namespace
