// Real helicopters and jets over the arena: the approach and the hover, the missiles, the crash
// into burning pieces with rotors that fall free, and the jet's single missile in range.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "core/Transform.hpp"
#include "enemies/Heli.hpp"
#include "enemies/JetBomber.hpp"
#include "enemies/VehicleFixture.hpp"
#include "enemies/VehicleParts.hpp"
#include "fps/DamageHandler.hpp"
#include "level/Roster.hpp"
#include "physics/BoxCollider.hpp"
#include "physics/Rigidbody.hpp"

namespace {

using enemies::Heli;
using enemies::JetBomber;
using enemiestest::kHighPoint;
using enemiestest::kPlayerAt;

class VehicleAirTest : public enemiestest::VehicleFixture {
protected:
  // A missile is counted under both names, in flight and as its explosion, so the sum does not
  // drop to zero at the moment it bursts.
  int Missiles() { return Named("Bomb") + Named("Shell_Explosion"); }
};

TEST_F(VehicleAirTest, AHelicopterFliesAlongItsFacingThenStraightAtItsHoverPointAndHoversFromTheFirstFrameWithinTwo) {
  LoadVehicleArena();
  // The two points lie about 22.6 units apart, far outside the stopping distance of 2, so there is
  // an approach to observe.
  const glm::vec3 start{-20, 15, 20}, hover{0, 12, 10};
  // Facing +x at first, while the hover point lies elsewhere.
  Heli& h = *Vehicle("heli", "Heli", start, hover, 90.0f).GetComponent<Heli>();
  Frames(1); // the start and the first approaching frame
  const glm::vec3 first = h.transform().position();
  EXPECT_GT(first.x, start.x + 0.1f) << "moved along its initial facing";
  EXPECT_NEAR(first.z, start.z, 1e-3f);
  EXPECT_GT(glm::dot(h.transform().forward(), glm::normalize(hover - first)), 0.999f) << "then faces the hover point";
  ASSERT_TRUE(RunUntil([&] { return h.Fire_Check; }, 10.0));
  const double arrived = Now();
  const glm::vec3 there = h.transform().position();
  EXPECT_LE(glm::distance(there, hover), 2.0f);
  // Arrival is noticed once per frame, so the helicopter overshoots the 2 unit limit by less than
  // one frame's travel. A distance under 1.5 would mean that it flew on after arriving.
  EXPECT_GT(glm::distance(there, hover), 1.5f) << "it stops on the first frame within 2 units";
  EXPECT_EQ(h.Player_Body->name(), "PlayerBody_High");
  // 7.3 s ends just before the earlier launch time of 7.5. The wait of up to 1.5 s that follows
  // reaches 8.8, past the later one of 8.5.
  Run(7.3);
  EXPECT_EQ(Missiles(), 0) << "the first missile leaves 7.5 or 8.5 s after arrival";
  ASSERT_TRUE(RunUntil([&] { return Missiles() > 0; }, 1.5));
  const double firstMissile = Now() - arrived;
  EXPECT_TRUE(std::abs(firstMissile - 7.5) < 0.1 || std::abs(firstMissile - 8.5) < 0.1) << firstMissile;
  EXPECT_EQ(glm::distance(h.transform().position(), there), 0.0f) << "it never moves again";
  const glm::vec3 toPlayer = glm::normalize(h.Player_Body->transform().position() - there);
  EXPECT_GT(glm::dot(h.transform().forward(), toPlayer), 0.98f) << "it turned to face the player";
}

TEST_F(VehicleAirTest, AnyBlastDestroysAHelicopterOnceIntoBurningPiecesWithRotorsFallingFreeAndItGoesAfterEight) {
  LoadVehicleArena();
  // Start and hover point are the same, so no approach carries the helicopter away from the blast.
  Heli& h = *Vehicle("heli", "Heli1", {0, 6, 10}, {0, 6, 10}).GetComponent<Heli>();
  // The handle turns false once the object is gone, so it can still be asked at the end, when the
  // reference h no longer refers to a live helicopter.
  sp::Handle<sp::GameObject> heli(&h.gameObject());
  Frames(2);
  for (const auto& f : h.Fire) EXPECT_FALSE(f->activeSelf());
  // This point is 6 units below and 8 units beside the helicopter, 10 in a straight line, so the
  // blast has to reach it from a distance.
  Blast({0, 0, 18});
  Run(0.1);
  ASSERT_FALSE(h.enabled());
  // The death came at some moment in the 0.1 s before this reading. A removal 8 s after it
  // therefore falls between 7.9 and 8.0 on this clock, inside the bounds of 7.8 and 8.1 used
  // below.
  const double died = Now();
  EXPECT_EQ(Kills(), 1);
  for (const auto& f : h.Fire) EXPECT_TRUE(f->activeSelf());
  for (const auto& part : h.EnemyParts) {
    SCOPED_TRACE(part->name());
    auto* body = part->GetComponent<sp::Rigidbody>();
    ASSERT_NE(body, nullptr);
    if (part->name() == "rotor" || part->name() == "tail_rotor") {
      EXPECT_EQ(part->GetComponent<sp::BoxCollider>(), nullptr);
      EXPECT_FLOAT_EQ(body->mass, 1.0f);
    } else {
      EXPECT_NE(part->GetComponent<sp::BoxCollider>(), nullptr);
      EXPECT_FLOAT_EQ(body->mass, 600.0f);
      EXPECT_FLOAT_EQ(body->drag, 2.5f);
    }
  }
  // Index 4 has to be a rotor. If the parts were reordered, the fall would be measured on a heavy,
  // damped piece instead.
  const float rotorHeight = h.EnemyParts[4]->transform().position().y;
  Blast({0, 0, 16});
  // After the second blast a direct hit follows, so both ways of doing damage are tried on the
  // wreck.
  h.Dg(50);
  Run(2.5);
  EXPECT_EQ(Kills(), 1) << "no second kill";
  EXPECT_LT(h.EnemyParts[4]->transform().position().y, rotorHeight - 3.0f) << "the rotor, thrown off, falls";
  // The time already spent is subtracted, so changing the runs above does not shift the bounds.
  Run(7.8 - (Now() - died));
  EXPECT_TRUE(heli);
  Run(8.1 - (Now() - died));
  EXPECT_FALSE(heli);
}

TEST_F(VehicleAirTest, AJetInRangeLaunchesOneMissileInItsFirstFrameAtThePlayerAndGoesAfterEight) {
  LoadVehicleArena();
  const glm::vec3 high = kPlayerAt + glm::vec3(0, kHighPoint, 0);
  // The jet starts 6 units above and 50 beyond the high point, about 50.4 away, which is inside
  // the launch range of 58.
  JetBomber& j = *Vehicle("jet", "", high + glm::vec3(0, 6, 50)).GetComponent<JetBomber>();
  sp::Handle<sp::GameObject> jet(&j.gameObject());
  Frames(1);
  const double started = Now();
  ASSERT_NE(j.M.Get(), nullptr) << "launched in its first frame";
  // Stop is true as long as no missile has left, as the next test shows, and false from the launch
  // on.
  EXPECT_FALSE(j.Stop);
  EXPECT_EQ(j.M->name(), "Bomb");
  const glm::vec3 aim = glm::normalize(j.PlayerPos->transform().position() - j.M->transform().position());
  EXPECT_GT(glm::dot(j.M->transform().forward(), aim), 0.999f) << "aimed at the player";
  // The plain pointer is kept only to compare addresses and is never followed, because the missile
  // may be destroyed during the run.
  const sp::GameObject* missile = j.M.Get();
  Run(3.0);
  EXPECT_EQ(Named("Bomb") + Named("Shell_Explosion"), 1) << "one missile only";
  EXPECT_TRUE(j.M.Get() == missile || !j.M) << "never a second";
  EXPECT_FALSE(playerProbe_->damage.empty()) << "its explosion reached the player";
  Run(7.9 - (Now() - started));
  EXPECT_TRUE(jet);
  Run(8.1 - (Now() - started));
  EXPECT_FALSE(jet);
}

TEST_F(VehicleAirTest, AJetThatNeverComesWithin58UnitsOrHasNoPlayerToMeasureNeverLaunches) {
  LoadVehicleArena();
  const glm::vec3 high = kPlayerAt + glm::vec3(0, kHighPoint, 0);
  // Eight seconds at 30 units per second end 60 units short of the player.
  JetBomber& far = *Vehicle("jet", "", high + glm::vec3(0, 0, 300)).GetComponent<JetBomber>();
  Frames(1);
  EXPECT_TRUE(far.Stop);
  double closest = 1e9;
  sp::Handle<sp::GameObject> jet(&far.gameObject());
  // The handle is asked before every read of the position, since the jet may vanish in any frame.
  // The time limit ends the loop even if the jet stays.
  while (jet && Now() < 8.5) {
    closest = std::min<double>(closest, glm::distance(jet->transform().position(), high));
    Frames(1);
  }
  EXPECT_GT(closest, 58.0);
  EXPECT_FALSE(jet);
  EXPECT_EQ(Named("Bomb") + Named("Shell_Explosion"), 0);

  // The roster is cleared before the jet is placed, so the jet never gets a point to measure from.
  // At 20 units it would otherwise be well within range.
  level::Roster::Instance->PlayerBodyHigh = nullptr; // nothing high to aim at
  JetBomber& blind = *Vehicle("jet", "", high + glm::vec3(0, 0, 20)).GetComponent<JetBomber>();
  Run(2.0);
  EXPECT_TRUE(blind.Stop);
  EXPECT_EQ(Named("Bomb"), 0);
}

} // namespace

namespace {

class HeliBulletTest : public enemiestest::VehicleFixture {
protected:
  // A helicopter's bullet flying from `from` toward `to`.
  sp::GameObject& Shoot(glm::vec3 from, glm::vec3 to) {
    // Each call places another helicopter 30 units up, on its own hover point, just to borrow its
    // bullet template. Only the direction toward `to` is used, so a bullet that hits nothing flies
    // on past that point.
    Heli& h = *Vehicle("heli", "Heli", {0, 30, 30}, {0, 30, 30}).GetComponent<Heli>();
    sp::GameObject& b = scene().Instantiate(*h.HeliBullet, from, enemies::LookRotation(to - from));
    return b;
  }
};

TEST_F(HeliBulletTest, ABulletHurtsThePlayerByHalfAPointAndGoesButFliesOnThroughATanksParts) {
  LoadVehicleArena();
  auto& health = player_->AddComponent<sp::fps::DamageHandler>();
  health.maxHealth = health.health = 10.0f;
  const glm::vec3 chest = enemiestest::kPlayerAt + glm::vec3(0, 1.0f, 0);
  sp::Handle<sp::GameObject> atPlayer(&Shoot(chest + glm::vec3(0, 0, 12), chest));
  Run(0.5);
  EXPECT_FLOAT_EQ(health.health, 9.5f);
  EXPECT_FALSE(atPlayer) << "removed at the hit";
  EXPECT_EQ(Named("Heli_BulletHit"), 1) << "with its impact effect";

  // A tank part whose root is tagged "Tank" too lets it through; one whose root is not stops it.
  sp::GameObject& hull = scene().CreateObject("Hull");
  hull.SetTag("Tank");
  hull.transform().SetPosition({10, 1, 0});
  hull.AddComponent<sp::BoxCollider>().SetSize({2, 2, 2});
  // The turret carries the tag but its root does not, while the hull is its own root. The two
  // parts are otherwise alike, so the root's tag must decide the different outcomes.
  sp::GameObject& group = scene().CreateObject("Tanks");
  sp::GameObject& part = scene().CreateObject("Turret", &group.transform());
  part.SetTag("Tank");
  part.transform().SetPosition({-10, 1, 0});
  part.AddComponent<sp::BoxCollider>().SetSize({2, 2, 2});
  sp::Handle<sp::GameObject> through(&Shoot({10, 1, 10}, {10, 1, -10}));
  sp::Handle<sp::GameObject> stopped(&Shoot({-10, 1, 10}, {-10, 1, -10}));
  // To get beyond z = -10 in this time the bullet must cover more than 20 units in 0.4 s.
  Run(0.4);
  EXPECT_TRUE(through) << "flies on through a part of a tank";
  EXPECT_LT(through->transform().position().z, -10.0f);
  EXPECT_FALSE(stopped);
  EXPECT_FLOAT_EQ(health.health, 9.5f) << "only the player's own hits count";
  // Together with the 0.4 s above this makes 2.6 s, just past the bullet's lifetime.
  Run(2.2);
  EXPECT_FALSE(through) << "gone after 2.5 s";
}

} // namespace
