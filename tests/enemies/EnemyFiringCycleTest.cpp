// The firing cycle: three seconds of fire and then cover, 8 s a cycle crouching or standing,
// 12 s with the side-steps; the box collider's crouched and standing sizes; the shots, their
// aim, damage, rate, flash and sound; and the end of firing once the player is gone.

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "anim/Animator.hpp"
#include "audio/AudioSystem.hpp"
#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "core/Transform.hpp"
#include "enemies/Bullet.hpp"
#include "enemies/Enemy_Controller.hpp"
#include "enemies/SoldierFixture.hpp"
#include "physics/BoxCollider.hpp"
#include "progress/ProgressKeys.hpp"

namespace {

using enemies::Enemy_Controller;

// Spawns soldiers in a loaded arena and measures, on the scene clock, when their animator flags,
// collider, position and shots change. The cycle tests set Alert, step frames until firing begins
// or ends, take that moment as zero and compare later changes with it. The shot tests call the
// muzzle methods directly, so they don't depend on the cycle's timing. Hits on the player collect
// in playerProbe_->damage, and shots still in the scene are found by the tag EnemyBullet. Soldier
// takes the type, the destination, the start and the combat position; destination 1 fights from
// cover, 2 and 3 side-step, 4 fights in place.
class EnemyFiringCycleTest : public enemiestest::SoldierFixture {};

// Times (relative to the first sample) at which a condition switched on or off.
struct Edges {
  // Seconds in ascending order. A condition that already holds at the first sample adds nothing to
  // on, so its first entry is in off.
  std::vector<double> on, off;
};

// Samples cond once after each frame, so an edge carries the time of the first frame that shows
// the change and can be up to one frame late. A change that appears and reverts within a single
// frame goes unseen.
Edges Watch(enemiestest::SoldierFixture& f, const std::function<bool()>& cond, double seconds,
            const std::function<double()>& now, const std::function<void()>& frame) {
  Edges e;
  // Sampled before any frame runs, so the starting state is the baseline and not an edge.
  bool last = cond();
  const double t0 = now();
  while (now() - t0 < seconds) {
    frame();
    const bool v = cond();
    // The conditional yields a reference to one of the two vectors, so the time is appended to the
    // struct's own list and not to a copy.
    if (v != last) (v ? e.on : e.off).push_back(now() - t0);
    last = v;
  }
  return e;
}

TEST_F(EnemyFiringCycleTest, FightingInPlaceFiresThreeSecondsInEveryEight) {
  LoadArena();
  Enemy_Controller& s = Soldier(0, 4, {0, 0, 0});
  s.Alert = true;
  Frames(1); // start and the first alerted step: firing begins
  ASSERT_TRUE(s.Enemy_Anim->GetBool("Attack"));
  // Attack is already true here, so the edges alternate from off: 3, 8, 11 and 16 s. The 17.5 s
  // window takes in two of each kind and ends before the next stop at 19 s.
  const Edges e = Watch(
      *this, [&] { return s.Enemy_Anim->GetBool("Attack"); }, 17.5, [&] { return Now(); }, [&] { Frames(1); });
  ASSERT_GE(e.off.size(), 2u);
  ASSERT_GE(e.on.size(), 2u);
  EXPECT_NEAR(e.off[0], 3.0, 0.05);
  EXPECT_NEAR(e.on[0], 8.0, 0.05);
  EXPECT_NEAR(e.off[1], 11.0, 0.05);
  EXPECT_NEAR(e.on[1], 16.0, 0.05);
  // Standing throughout: the collider keeps (or is put back to) the standing size.
  const auto* box = s.gameObject().GetComponent<sp::BoxCollider>();
  EXPECT_FLOAT_EQ(box->size.y, Enemy_Controller::kStandHeight);
}

TEST_F(EnemyFiringCycleTest, CoverCrouchesTheColliderHalfASecondInAndStandsItHalfASecondOut) {
  LoadArena();
  Enemy_Controller& t = Soldier(2, 1, {8, 0, 4}, {8, 0, 1});
  t.Alert = true;
  // Movement_Check turns true on arrival, which is also when firing starts, so t0 below marks the
  // start of the first three seconds of fire.
  ASSERT_TRUE(RunUntil([&] { return t.Movement_Check; }, 5.0));
  const auto* tbox = t.gameObject().GetComponent<sp::BoxCollider>();
  std::vector<std::pair<double, bool>> coverEdges, boxEdges;
  // Both start as false, so even entries of the edge lists go into cover or down to the crouch and
  // odd entries come back out. The checks by index below rely on this.
  bool lastCover = false, lastBox = false;
  const double t0 = Now();
  // Long enough for four edges of each kind: cover at 3, 7, 11 and 15 s, the collider at 3.5, 8.5,
  // 11.5 and 16.5 s.
  while (Now() - t0 < 17.0) {
    Frames(1);
    // Cover counts only while both flags are set, so the edge out falls as soon as either one is
    // cleared.
    const bool cover = t.Enemy_Anim->GetBool("TakeCover") && t.Enemy_Anim->GetBool("StayinCover");
    const bool small = std::fabs(tbox->size.y - Enemy_Controller::kCrouchHeight) < 1e-4f;
    if (cover != lastCover) coverEdges.emplace_back(Now() - t0, cover);
    if (small != lastBox) boxEdges.emplace_back(Now() - t0, small);
    lastCover = cover;
    lastBox = small;
  }
  ASSERT_GE(coverEdges.size(), 3u);
  ASSERT_GE(boxEdges.size(), 3u);
  EXPECT_TRUE(coverEdges[0].second);
  EXPECT_NEAR(coverEdges[0].first, 3.0, 0.05) << "three seconds of fire first";
  EXPECT_NEAR(coverEdges[1].first - coverEdges[0].first, 4.0, 0.05) << "four seconds in cover";
  EXPECT_NEAR(coverEdges[2].first - coverEdges[0].first, 8.0, 0.05) << "a cycle of eight";
  EXPECT_NEAR(boxEdges[0].first - coverEdges[0].first, 0.5, 0.05) << "crouches half a second into cover";
  // Cover begins at 3 s and firing resumes at 8 s; the collider stands up at 8.5 s, which is 5.5 s
  // after the cover edge.
  EXPECT_NEAR(boxEdges[1].first - coverEdges[0].first, 5.5, 0.05) << "stands half a second after firing resumes";
  // The last edge tells which size the box has now, and the centre must match it; otherwise the
  // box would float or sink when its height changes.
  EXPECT_NEAR(tbox->center.y, boxEdges.back().second ? Enemy_Controller::kCrouchCentre : Enemy_Controller::kStandCentre,
              1e-4f);
  // Crouching changes only the height and the centre, so the footprint must keep its width and
  // depth.
  EXPECT_FLOAT_EQ(tbox->size.x, 0.6f);
  EXPECT_FLOAT_EQ(tbox->size.z, 0.6f);
}

TEST_F(EnemyFiringCycleTest, SideStepsMoveTwoUnitsOutAndBackInATwelveSecondCycle) {
  LoadArena();
  for (int destination : {2, 3}) {
    SCOPED_TRACE("destination " + std::to_string(destination));
    Enemy_Controller& s = Soldier(3, destination, {0, 0, 4}, {0, 0, 1});
    s.Alert = true;
    ASSERT_TRUE(RunUntil([&] { return s.Movement_Check; }, 5.0));
    // Zero is the moment the first fire ends. From there the phases are 2 s out, 4 s in cover, 2 s
    // back and 1 s still, which puts the next shot at 9 s.
    ASSERT_TRUE(RunUntil([&] { return !s.Enemy_Anim->GetBool("Attack"); }, 3.5));
    const double t0 = Now();
    // Position and right axis are captured before the step, so the offset is measured along a
    // fixed line even if the soldier turns later.
    const glm::vec3 home = s.transform().position();
    const glm::vec3 right = s.transform().right();
    // Destination 2 steps to the soldier's right and 3 to its left; the sign makes outward
    // positive for both, so the same expectations serve each.
    const float sign = destination == 2 ? 1.0f : -1.0f;
    auto side = [&] { return glm::dot(s.transform().position() - home, right) * sign; };
    // A condition that is never true turns RunUntil into a plain wait. Subtracting the time
    // already spent keeps each checkpoint relative to t0, so frame rounding does not add up from
    // one wait to the next.
    RunUntil([] { return false; }, 2.0 - (Now() - t0));
    EXPECT_NEAR(side(), 2.0f, 0.1f) << "two seconds out";
    EXPECT_TRUE(s.Enemy_Anim->GetBool("StayinCover"));
    // Just before cover ends at 2 + 4 = 6 s, so the soldier must not have started back yet.
    RunUntil([] { return false; }, 5.9 - (Now() - t0));
    EXPECT_NEAR(side(), 2.0f, 0.1f) << "four seconds in cover out there";
    RunUntil([] { return false; }, 8.05 - (Now() - t0));
    EXPECT_NEAR(side(), 0.0f, 0.1f) << "two seconds back";
    // At 8.05 s the step back is over and both step flags are cleared, but the last still second
    // has not passed, so it must not fire yet.
    EXPECT_FALSE(s.Right);
    EXPECT_FALSE(s.Left);
    EXPECT_FALSE(s.Enemy_Anim->GetBool("Attack"));
    ASSERT_TRUE(RunUntil([&] { return s.Enemy_Anim->GetBool("Attack"); }, 1.5));
    EXPECT_NEAR(Now() - t0, 9.0, 0.05) << "fires again nine seconds after it stopped: 3 + 9 = 12";
    ASSERT_TRUE(RunUntil([&] { return !s.Enemy_Anim->GetBool("Attack"); }, 3.5));
    EXPECT_NEAR(Now() - t0, 12.0, 0.05);
    scene().Destroy(s.gameObject());
    Frames(1);
  }
}

TEST_F(EnemyFiringCycleTest, TheCoverPhaseReadsTheDestinationAgainAfterItsLongWait) {
  LoadArena();
  Enemy_Controller& s = Soldier(2, 1, {0, 0, 4}, {0, 0, 1});
  s.Alert = true;
  ASSERT_TRUE(RunUntil([&] { return s.Movement_Check; }, 5.0));
  // Zero is the start of cover here, not the start of fire. With destination 1 unchanged, firing
  // would resume 5 s later: 4 s in cover and 1 s still.
  ASSERT_TRUE(RunUntil([&] { return s.Enemy_Anim->GetBool("TakeCover"); }, 3.5));
  const double t0 = Now();
  const glm::vec3 home = s.transform().position();
  const glm::vec3 right = s.transform().right();
  RunUntil([] { return false; }, 1.0);
  s.EnemyDestination = 2; // changed while crouching: the way out follows the new value
  // Just after the four seconds in cover, when the way out has been chosen.
  RunUntil([] { return false; }, 4.1 - (Now() - t0));
  EXPECT_TRUE(s.Left) << "comes out with the step back of destination 2";
  EXPECT_TRUE(s.Enemy_Anim->GetBool("TakeCover")) << "the crouch it went in with is never lifted";
  ASSERT_TRUE(RunUntil([&] { return s.Enemy_Anim->GetBool("Attack"); }, 4.0));
  EXPECT_NEAR(Now() - t0, 7.0, 0.05) << "4 s in cover, 2 s stepping, 1 s still";
  // It went into cover without stepping out, so the step back of destination 2 has nothing to undo
  // and ends two units to the left of where it stood.
  EXPECT_NEAR(glm::dot(s.transform().position() - home, right), -2.0f, 0.1f);
}

TEST_F(EnemyFiringCycleTest, AShotFliesFromTheMuzzleAtTheAimPointWithTheSoldiersDamage) {
  LoadArena();
  Enemy_Controller& s = Soldier(1, 4, {3, 0, 10});
  s.transform().SetEulerAngles({0, 180, 0}); // facing the player, as a fighting soldier does
  Frames(1);
  // Differs from the 0.1 that some shots carry, so the damage shows whether the template's value
  // was kept or overwritten.
  s.Bullet->GetComponent<enemies::Bullet>()->BulletDamage = 0.42f; // the template's own value
  struct Case {
    bool pistol;
    float damage;
  };
  // Type 1: the pistol shot carries its 0.1; the rifle shot keeps the template's value.
  for (const Case& c : {Case{true, 0.1f}, Case{false, 0.42f}}) {
    SCOPED_TRACE(c.pistol ? "pistol" : "rifle");
    // Emptied before each shot so that damage[0] below belongs to this shot and not to the
    // previous one.
    playerProbe_->damage.clear();
    c.pistol ? s.Call_Player_Pistol_Muzzle() : s.Call_Player_Rifle_Muzzle();
    sp::GameObject* shot = scene().FindWithTag("EnemyBullet");
    ASSERT_NE(shot, nullptr);
    EXPECT_LT(glm::distance(shot->transform().position(), s.EnemyNosel->transform().position()), 1e-4f);
    // The aim point lies 1.3 units above the player's position, and the direction is taken from
    // the shot itself, not from the soldier. A dot product above 0.9999 allows an error of about
    // 0.8 degrees.
    const glm::vec3 aim =
        glm::normalize(glm::vec3(enemiestest::kPlayerAt) + glm::vec3(0, 1.3f, 0) - shot->transform().position());
    EXPECT_GT(glm::dot(shot->transform().forward(), aim), 0.9999f) << "faces PlayerPlayerBody";
    EXPECT_FLOAT_EQ(shot->GetComponent<enemies::Bullet>()->BulletDamage, c.damage);
    // Waiting for the hit also uses up this shot before the next pass looks one up by tag.
    ASSERT_TRUE(RunUntil([&] { return !playerProbe_->damage.empty(); }, 3.0));
    EXPECT_FLOAT_EQ(playerProbe_->damage[0], c.damage);
    Frames(1);
  }
  // A type-0 soldier's rifle shot keeps the template's value too; a type-2's carries its own.
  for (const auto& [type, damage] : std::vector<std::pair<int, float>>{{0, 0.42f}, {2, 0.1f}}) {
    // The 0.42 was set through the first soldier's Bullet, so expecting it from this one relies on
    // the soldiers sharing one template.
    Enemy_Controller& o = Soldier(type, 4, {-3, 0, 10});
    o.transform().SetEulerAngles({0, 180, 0});
    Frames(1);
    o.Call_Player_Rifle_Muzzle();
    sp::GameObject* shot = scene().FindWithTag("EnemyBullet");
    ASSERT_NE(shot, nullptr);
    EXPECT_FLOAT_EQ(shot->GetComponent<enemies::Bullet>()->BulletDamage, damage) << "type " << type;
    // These shots are not flown to the player. Destroying them keeps the next FindWithTag from
    // finding an old one.
    scene().Destroy(*shot);
    scene().Destroy(o.gameObject());
    Frames(1);
  }
}

TEST_F(EnemyFiringCycleTest, TheMuzzleFlashShowsForEachShotAndHidesAfter) {
  LoadArena();
  Enemy_Controller& pistol = Soldier(0, 4, {3, 0, 10});
  Enemy_Controller& rifle = Soldier(4, 4, {-3, 0, 10});
  Frames(1);
  pistol.Call_Player_Pistol_Muzzle();
  rifle.Call_Player_Rifle_Muzzle();
  EXPECT_TRUE(pistol.PistolMuzzleFlash->activeInHierarchy());
  EXPECT_TRUE(rifle.RifleMuzzleFlash->activeInHierarchy());
  pistol.Stop_Player_Pistol_Muzzle();
  rifle.Stop_Player_Rifle_Muzzle();
  EXPECT_FALSE(pistol.PistolMuzzleFlash->activeSelf());
  EXPECT_FALSE(rifle.RifleMuzzleFlash->activeSelf());
  // A type-1 soldier without a flash still fires.
  Enemy_Controller& bare = Soldier(1, 4, {0, 0, 12});
  bare.PistolMuzzleFlash = nullptr;
  Frames(1);
  // Compared as a difference, because the two shots fired above may still be in flight.
  const int before = CountTagged("EnemyBullet");
  bare.Call_Player_Pistol_Muzzle();
  EXPECT_EQ(CountTagged("EnemyBullet"), before + 1);
}

TEST_F(EnemyFiringCycleTest, EachTypeFiresAtItsOwnRateInTheThreeSecondWindow) {
  // Arrived soldiers play at their type's speed: the attack clips' events set the rate.
  struct Case {
    int type;
    int shots;
  };
  for (const Case& c : {Case{0, 3}, Case{1, 3}, Case{2, 8}, Case{3, 9}, Case{4, 12}}) {
    SCOPED_TRACE("type " + std::to_string(c.type));
    // The arena is loaded anew for each type, so the hits counted below are not mixed with those
    // of the type before.
    LoadArena();
    Enemy_Controller& s = Soldier(c.type, 1, {0, 0, 4}, {0, 0, 1});
    s.Alert = true;
    ASSERT_TRUE(RunUntil([&] { return s.Movement_Check; }, 5.0));
    // Every shot of one window reaches the player; the next window starts 8 s later.
    RunUntil([] { return false; }, 6.0);
    ASSERT_FALSE(playerProbe_->damage.empty());
    // One shot either way is allowed for a clip event that falls at the edge of the window: type 2
    // passes with 7, 8 or 9 hits.
    EXPECT_NEAR(static_cast<int>(playerProbe_->damage.size()), c.shots, 1);
    for (float d : playerProbe_->damage) EXPECT_FLOAT_EQ(d, s.BulletDamage);
  }
}

TEST_F(EnemyFiringCycleTest, OnceThePlayerIsNoLongerThePlayerTheNextShotEndsTheFiringForGood) {
  LoadArena();
  Enemy_Controller& s = Soldier(2, 4, {0, 0, 10});
  s.Alert = true;
  Frames(1);
  // The soldier knows the player by name, so the rename alone is enough to make its next shot
  // attempt give up and clear Attack.
  player_->SetName("Player_Dead");
  s.Call_Player_Rifle_Muzzle();
  EXPECT_EQ(CountTagged("EnemyBullet"), 0);
  EXPECT_FALSE(s.Enemy_Anim->GetBool("Attack"));
  // Longer than two cycles of 8 s, so a routine that was still running would have set Attack again
  // by now.
  RunUntil([] { return false; }, 17.0);
  EXPECT_FALSE(s.Enemy_Anim->GetBool("Attack")) << "the cycle's routines are over";
  EXPECT_TRUE(playerProbe_->damage.empty());
}

class EnemyShotSoundTest : public enemiestest::SoldierFixture {};

TEST_F(EnemyShotSoundTest, AShotSoundsOnlyWithSoundsOnThePistolsFirstTheRiflesByType) {
  struct Case {
    int sound;
    int type;
    bool pistol;
    const char* heard; // nullptr: nothing
  };
  const Case cases[] = {
      {1, 3, false, "metal_hit"},  // entry 3 of the list
      {1, 4, false, "explosion"},  // entry 4
      {1, 3, true, "pistol_shot"}, // the pistol shot always takes entry 0
      {0, 3, false, nullptr},      {0, 0, true, nullptr},
  };
  LoadArena();
  auto* audio = engine().System<sp::AudioSystem>();
  for (const Case& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type) + (c.pistol ? " pistol" : " rifle") + " Sound " +
                 std::to_string(c.sound));
    // Written before the soldier is spawned, so the setting is in place both when it starts and
    // when it fires.
    progress::Write(progress::Sound, c.sound);
    enemies::Enemy_Controller& s = Soldier(c.type, 0, {0, 0, 10});
    // The rifle sound is picked by type as an index, so the list needs an entry for each type:
    // type 3 takes metal_hit and type 4 explosion.
    s.EnemyFire = {"pistol_shot", "shotgun_shot", "rifle_shot", "metal_hit", "explosion"};
    Frames(1);
    const std::size_t before = audio->LastStarted(2000).size();
    c.pistol ? s.Call_Player_Pistol_Muzzle() : s.Call_Player_Rifle_Muzzle();
    Frames(1);
    const auto played = audio->LastStarted(2000);
    if (c.heard) {
      ASSERT_GT(played.size(), before);
      EXPECT_EQ(played.back(), c.heard);
    } else {
      EXPECT_EQ(played.size(), before);
    }
    scene().Destroy(s.gameObject());
    Frames(1);
  }
}

} // namespace
