// A soldier before and after the alert: the patrol and its end, the set-up of each
// destination on the first alerted step, the walk to the combat position, and the staggered
// reaction of soldiers alerted together.

#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>
#include <set>

#include "anim/Animator.hpp"
#include "core/GameObject.hpp"
#include "core/Transform.hpp"
#include "enemies/Enemy_Controller.hpp"
#include "enemies/SoldierFixture.hpp"
#include "nav/NavMeshAgent.hpp"

namespace {

using enemies::Enemy_Controller;

// Follows a soldier from its patrol through the alert to its first shots, reading its flags, its
// NavMeshAgent and its position at chosen times. An alert comes either by setting Alert, which
// acts on the next step, or through TimetoAlert, which sets it after a delay the soldier draws for
// itself. On the first alerted step the soldier is set up by destination: 1 to 3 walk to the
// combat position, 4 fires where it stands. Waits are counted from t0, taken after the frame that
// starts the soldier.
class EnemySoldierAlertTest : public enemiestest::SoldierFixture {};

// Distance on the ground plane; height is left out, so a vertical offset does not count as
// movement or as a miss.
float Flat(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

TEST_F(EnemySoldierAlertTest, APatrolWalksFiveAndAHalfSecondsStandsFiveThenTurnsAbout) {
  LoadArena();
  Enemy_Controller& s = Soldier(0, 0, {0, 0, 0}, {}, true);
  Frames(1); // the soldier starts: the patrol's first lap begins now
  const double t0 = Now();
  sp::Transform& t = s.transform();
  EXPECT_TRUE(s.MoveFro);
  EXPECT_TRUE(s.Enemy_Anim->GetBool("MoveForward"));
  // Checked just before and just after the walk ends at 5.5 s: 1.25 * 5.4 = 6.75 units here, and
  // about 6.875 once it has stopped.
  RunUntil([] { return false; }, 5.4 - (Now() - t0));
  EXPECT_NEAR(t.position().z, 1.25f * 5.4f, 0.1f) << "walks along its facing at 1.25 units a second";
  RunUntil([] { return false; }, 5.6 - (Now() - t0));
  const float stopped = t.position().z;
  EXPECT_NEAR(stopped, 1.25f * 5.5f, 0.1f);
  EXPECT_FALSE(s.MoveFro);
  EXPECT_FALSE(s.Enemy_Anim->GetBool("MoveForward"));
  RunUntil([] { return false; }, 10.4 - (Now() - t0));
  EXPECT_NEAR(t.position().z, stopped, 1e-4f) << "stands for five seconds";
  EXPECT_GT(t.forward().z, 0.99f);
  // A lap is 5.5 s of walking and 5 s of standing, so the turn comes at 10.5 s. By 11.6 s it has
  // walked back for 1.1 s, about 1.375 units.
  RunUntil([] { return false; }, 11.6 - (Now() - t0));
  EXPECT_LT(t.forward().z, -0.99f) << "turned about";
  EXPECT_TRUE(s.MoveFro);
  EXPECT_NEAR(t.position().z, stopped - 1.25f * 1.1f, 0.1f) << "and walks back";
  // The second lap ends at 21 s, which leaves 1.2 s for the turn to show.
  RunUntil([] { return false; }, 22.2 - (Now() - t0));
  EXPECT_GT(t.forward().z, 0.99f) << "the second lap turns it about again";
}

TEST_F(EnemySoldierAlertTest, AnAlertedPatrolStopsAtOnceAndNeverTurnsAbout) {
  LoadArena();
  Enemy_Controller& s = Soldier(0, 0, {0, 0, 0}, {}, true);
  Frames(1);
  const double t0 = Now();
  RunUntil([] { return false; }, 3.0);
  s.Alert = true;
  Frames(1);
  // Taken after the alerted frame, so movement within that frame is not counted against the stop.
  const glm::vec3 at = s.transform().position();
  EXPECT_FALSE(s.Enemy_Anim->GetBool("MoveForward"));
  RunUntil([] { return false; }, 12.0 - (Now() - t0));
  EXPECT_LT(Flat(s.transform().position(), at), 1e-3f);
  EXPECT_GT(s.transform().forward().z, 0.99f) << "the patrol routine is over: no turn at 10.5 s";
}

TEST_F(EnemySoldierAlertTest, TheFirstAlertedStepSetsUpEachDestination) {
  LoadArena();
  const glm::vec3 at{0, 0, 10}, combat{6, 0, 4};
  for (int destination = 0; destination <= 5; ++destination) {
    SCOPED_TRACE("destination " + std::to_string(destination));
    Enemy_Controller& s = Soldier(2, destination, at, combat);
    s.Alert = true; // as a scene may set it
    Frames(1);      // starts, then its first physics steps run alerted
    sp::NavMeshAgent& nav = *s.EnemySoldier_Nav;
    const bool fromPosition = destination >= 1 && destination <= 3;
    // Destination 5 is the one that does not react. The agent stays enabled for 0 to 3, but only 1
    // to 3 get a path; 0 is alerted and stays without one.
    EXPECT_EQ(s.OnAlert, destination <= 4);
    EXPECT_EQ(nav.enabled(), fromPosition || destination == 0);
    EXPECT_EQ(nav.hasPath(), fromPosition);
    if (fromPosition) {
      EXPECT_LT(Flat(nav.destination(), combat), 0.3f);
      EXPECT_FLOAT_EQ(nav.stoppingDistance, 0.8f);
    }
    EXPECT_EQ(s.Enemy_Anim->GetBool("Attack"), destination == 4) << "only fighting in place fires at once";
    if (destination == 4) {
      EXPECT_LT(s.transform().forward().z, -0.99f) << "turned to the player";
    }
    scene().Destroy(s.gameObject());
    Frames(1);
  }
}

TEST_F(EnemySoldierAlertTest, ASoldierWalksToItsCombatPositionAndOpensFireThere) {
  LoadArena();
  const glm::vec3 combat{5, 0, 3};
  Enemy_Controller& s = Soldier(2, 1, {0, 0, 10}, combat);
  Frames(1);
  s.TimetoAlert();
  // The limit of two seconds covers the longest alert delay, 1.2 s.
  ASSERT_TRUE(RunUntil([&] { return s.Enemy_Anim->GetBool("Walk"); }, 2.0));
  // Reached goes true when the walk begins, not on arrival; Movement_Check is the flag for
  // arrival.
  EXPECT_TRUE(s.Reached);
  EXPECT_FALSE(s.Movement_Check);
  EXPECT_FLOAT_EQ(s.Enemy_Anim->speed, 0.85f);
  ASSERT_TRUE(RunUntil([&] { return s.Movement_Check; }, 10.0));
  // Arrival counts from about one unit away, so the soldier does not stand exactly on its combat
  // position.
  EXPECT_LE(Flat(s.transform().position(), combat), 1.05f);
  EXPECT_FALSE(s.Enemy_Anim->GetBool("Walk"));
  EXPECT_TRUE(s.Enemy_Anim->GetBool("Attack"));
  EXPECT_FALSE(s.EnemySoldier_Nav->enabled());
  // The walk plays at 0.85 for this soldier; on arrival the animator goes back to its AnimSpeed,
  // which sets the rate of fire.
  EXPECT_FLOAT_EQ(s.Enemy_Anim->speed, s.AnimSpeed);
  Frames(2);
  const glm::vec3 toPlayer = glm::normalize(enemiestest::kPlayerAt - s.transform().position());
  EXPECT_GT(
      glm::dot(glm::vec2(toPlayer.x, toPlayer.z), glm::vec2(s.transform().forward().x, s.transform().forward().z)),
      0.99f);
}

TEST_F(EnemySoldierAlertTest, ASoldierPlacedWithinOneUnitOfItsPositionNeverFires) {
  LoadArena();
  // The combat position is sqrt(0.36 + 0.09), about 0.67 units away. No walk begins, so Reached
  // stays false, arrival is never noted and the firing that follows it never starts, although
  // OnAlert shows the alert was handled.
  Enemy_Controller& s = Soldier(4, 1, {0, 0, 10}, {0.6f, 0, 10.3f});
  Frames(1);
  s.Alert = true;
  RunUntil([] { return false; }, 15.0);
  EXPECT_TRUE(s.OnAlert);
  EXPECT_FALSE(s.Reached);
  EXPECT_FALSE(s.Movement_Check);
  EXPECT_FALSE(s.Enemy_Anim->GetBool("Attack"));
  EXPECT_EQ(CountTagged("EnemyBullet"), 0);
  EXPECT_TRUE(playerProbe_->damage.empty());
}

TEST_F(EnemySoldierAlertTest, ADestinationWithoutACombatPositionStaysAndNeverFires) {
  LoadArena();
  Enemy_Controller& s = Soldier(2, 2, {0, 0, 10});
  // Cleared before the soldier's first frame, so it starts and is alerted without a combat
  // position.
  s.Des_Pos = nullptr;
  Frames(1);
  s.Alert = true;
  const glm::vec3 at = s.transform().position();
  RunUntil([] { return false; }, 12.0);
  EXPECT_LT(Flat(s.transform().position(), at), 0.05f);
  EXPECT_FALSE(s.Enemy_Anim->GetBool("Attack"));
  EXPECT_TRUE(playerProbe_->damage.empty());
}

TEST_F(EnemySoldierAlertTest, SoldiersAlertedByOneShotReactAtStaggeredTimesWithinOnePointTwoSeconds) {
  LoadArena();
  std::vector<Enemy_Controller*> soldiers;
  for (int i = 0; i < 10; ++i) soldiers.push_back(&Soldier(0, 0, {i * 1.5f - 7.0f, 0, 10}));
  Frames(1);
  const double t0 = Now();
  for (Enemy_Controller* s : soldiers) s->TimetoAlert();
  // -1 marks a soldier not yet alerted. One that never reacts keeps it and fails the check for w
  // >= 0 below.
  std::vector<double> when(soldiers.size(), -1);
  RunUntil(
      [&] {
        // The condition also does the recording: it runs as frames pass and keeps just the first
        // time each soldier is seen alerted.
        for (std::size_t i = 0; i < soldiers.size(); ++i)
          if (when[i] < 0 && soldiers[i]->Alert) when[i] = Now() - t0;
        return std::none_of(when.begin(), when.end(), [](double w) { return w < 0; });
      },
      2.0);
  std::set<long> frames;
  for (double w : when) {
    EXPECT_GE(w, 0.0);
    // The longest delay, one frame until it is noticed and a little room for floating-point error.
    EXPECT_LE(w, 1.2 + 1.0 / 60.0 + 1e-9);
    // Rounded to frame numbers at 60 a second, so the set counts distinct frames. Ten random
    // delays may coincide, hence only four are asked for.
    frames.insert(std::lround(w * 60));
  }
  EXPECT_GE(frames.size(), 4u) << "each soldier draws its own delay";
}

} // namespace
