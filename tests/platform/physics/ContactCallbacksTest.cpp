// Contact and trigger callbacks: once per pair until the pair separates, to both sides, and
// safe when handlers switch off or destroy what they touched.

#include <gtest/gtest.h>

#include "core/DebugLog.hpp"
#include "platform/physics/PhysicsFixture.hpp"

namespace {

using sptest::ContactProbe;

// Only names the suite; the world and the helpers come from the fixture.
class ContactCallbacksTest : public sptest::PhysicsFixture {};

TEST_F(ContactCallbacksTest, AContactReportsOncePerPairAndAgainAfterSeparating) {
  auto& groundProbe = Ground().AddComponent<ContactProbe>();
  sp::GameObject& ball = Ball("Ball", {0, 1.0f, 0});
  auto& ballProbe = ball.AddComponent<ContactProbe>();
  Steps(100); // falls, lands, rests (and sleeps)
  // The ball lies on the floor for many of those steps, yet each side has exactly one entry:
  // lasting contact is not reported again.
  ASSERT_EQ(ballProbe.collidedWith, std::vector<std::string>{"Ground"});
  ASSERT_EQ(groundProbe.collidedWith, std::vector<std::string>{"Ball"});
  EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.05f) << "rests on the floor";

  // These references point into the probes' vectors. A later callback may reallocate the vectors,
  // so the references must not be used after the next steps.
  const sp::Collision& onBall = ballProbe.collisions.front();
  EXPECT_EQ(onBall.rigidbody.Get(), nullptr) << "the floor is static";
  EXPECT_GT(onBall.normal.y, 0.9f) << "the normal points from the floor toward the ball";
  // The velocity is that of the other object as seen from the receiver. The ball moves down, so
  // the floor seems to move up and y is positive.
  EXPECT_GT(onBall.relativeVelocity.y, 1.0f) << "the floor rises toward the falling ball";
  EXPECT_NEAR(onBall.point.y, 0.0f, 0.05f);
  const sp::Collision& onGround = groundProbe.collisions.front();
  EXPECT_EQ(onGround.rigidbody.Get(), ball.GetComponent<sp::Rigidbody>());
  // Each side gets the normal pointing toward itself, so the floor sees the opposite sign.
  EXPECT_LT(onGround.normal.y, -0.9f);

  // Lifted clear and dropped again: a new contact.
  ball.transform().SetPosition({0, 2.0f, 0});
  // Without this the ball would keep whatever velocity it had, and the second drop would not start
  // from rest.
  ball.GetComponent<sp::Rigidbody>()->SetVelocity({0, 0, 0});
  Steps(100);
  EXPECT_EQ(ballProbe.collidedWith.size(), 2u);
  EXPECT_EQ(groundProbe.collidedWith.size(), 2u);
}

TEST_F(ContactCallbacksTest, ATriggerReportsTheEnteringObjectToBothSidesOnceAndAgainOnReentry) {
  sp::GameObject& gate = StaticBox("Checkpoint", {5, 0, 0}, {1, 4, 4});
  // The gate spans x from 4.5 to 5.5. With its radius of 0.5 the ball overlaps it while its centre
  // is between 4 and 6.
  gate.GetComponent<sp::BoxCollider>()->SetTrigger(true);
  auto& gateProbe = gate.AddComponent<ContactProbe>();
  sp::GameObject& player = Ball("Player", {0, 0, 0});
  auto& body = *player.GetComponent<sp::Rigidbody>();
  // Keeps the ball on a straight line through the gate, as there is no floor here.
  body.SetUseGravity(false);
  body.SetVelocity({10, 0, 0});
  auto& playerProbe = player.AddComponent<ContactProbe>();
  Steps(50); // through the gate and out the far side
  EXPECT_EQ(gateProbe.triggeredBy, std::vector<std::string>{"Player"});
  EXPECT_EQ(playerProbe.triggeredBy, std::vector<std::string>{"Checkpoint"});
  EXPECT_TRUE(gateProbe.collidedWith.empty() && playerProbe.collidedWith.empty()) << "triggers never collide";
  EXPECT_GT(player.transform().position().x, 7.0f) << "passed through";

  // Flying back crosses the gate a second time. The ball had left it completely, so this counts as
  // a new entry.
  body.SetVelocity({-10, 0, 0});
  Steps(50);
  EXPECT_EQ(gateProbe.triggeredBy.size(), 2u);
  EXPECT_EQ(playerProbe.triggeredBy.size(), 2u);
}

TEST_F(ContactCallbacksTest, AStaticColliderMovedIntoATriggerIsNoticed) {
  sp::GameObject& zone = StaticBox("Zone", {5, 0, 0}, {2, 2, 2});
  zone.GetComponent<sp::BoxCollider>()->SetTrigger(true);
  auto& zoneProbe = zone.AddComponent<ContactProbe>();
  // Neither object has a body, so the overlap must be noticed between two static colliders.
  sp::GameObject& walker = StaticBox("Player", {0, 0, 0}, {1, 1, 1});
  Steps(10);
  EXPECT_TRUE(zoneProbe.triggeredBy.empty());
  for (int i = 0; i < 10; ++i) {
    // The zone begins at x = 4 and the walker reaches 0.5 ahead of its centre, so they meet at x =
    // 3.5, on the seventh move. The remaining moves stay inside and must not report again.
    walker.transform().Translate({0.5f, 0, 0});
    Steps(1);
  }
  EXPECT_EQ(zoneProbe.triggeredBy, std::vector<std::string>{"Player"});
}

TEST_F(ContactCallbacksTest, ATriggerThatSwitchesItsColliderOffFiresOnlyOnce) {
  sp::GameObject& gate = StaticBox("CheckPoint", {5, 0, 0}, {1, 4, 4});
  auto& box = *gate.GetComponent<sp::BoxCollider>();
  box.SetTrigger(true);
  auto& probe = gate.AddComponent<ContactProbe>();
  // Runs inside the trigger callback, so the world has to cope with a collider leaving while
  // contacts are being reported.
  probe.onTrigger = [&box](sp::Collider&) { box.SetEnabled(false); };
  sp::GameObject& player = Ball("PlayerBody", {0, 0, 0});
  auto& body = *player.GetComponent<sp::Rigidbody>();
  body.SetUseGravity(false);
  body.SetVelocity({10, 0, 0});
  Steps(50);
  // The way back would fire a second time if the collider were still in the world.
  body.SetVelocity({-10, 0, 0});
  Steps(50);
  EXPECT_EQ(probe.triggeredBy.size(), 1u);
  EXPECT_FALSE(box.IsInWorld());
}

TEST_F(ContactCallbacksTest, ChildCollidersBelongToTheParentBodyAndBothObjectsHearTheContact) {
  auto& groundProbe = Ground().AddComponent<ContactProbe>();
  sp::GameObject& tank = scene().CreateObject("Tank");
  tank.transform().SetPosition({0, 3, 0});
  auto& body = tank.AddComponent<sp::Rigidbody>();
  auto& rootProbe = tank.AddComponent<ContactProbe>();
  // The collider sits on a child without a body of its own, so it attaches to the body of its
  // parent.
  sp::GameObject& hull = scene().CreateObject("Hull", &tank.transform());
  hull.transform().SetLocalPosition({0, -0.5f, 0});
  auto& hullBox = hull.AddComponent<sp::BoxCollider>();
  hullBox.SetSize({2, 1, 2});
  auto& hullProbe = hull.AddComponent<ContactProbe>();
  sp::GameObject& turret = scene().CreateObject("Turret", &tank.transform());
  turret.transform().SetLocalPosition({0, 0.5f, 0});
  auto& turretBox = turret.AddComponent<sp::BoxCollider>();

  EXPECT_EQ(hullBox.attachedRigidbody(), &body);
  EXPECT_EQ(turretBox.attachedRigidbody(), &body);
  EXPECT_EQ(world().BodyCount(), 1u);
  Steps(120);
  // The hull reaches 1 below the tank's origin, so the tank rests at y = 1. That puts the hull at
  // 0.5 and the turret at 1.5.
  EXPECT_NEAR(hull.transform().position().y, 0.5f, 0.05f) << "the children fall with the body";
  EXPECT_NEAR(turret.transform().position().y, 1.5f, 0.05f);
  EXPECT_EQ(hullProbe.collidedWith, std::vector<std::string>{"Ground"}) << "the touching collider's object";
  EXPECT_EQ(rootProbe.collidedWith, std::vector<std::string>{"Ground"}) << "and the body's object";
  // Two objects on the tank's side hear the contact, but the floor hears it once, under the name
  // of the touching child.
  ASSERT_EQ(groundProbe.collisions.size(), 1u);
  EXPECT_EQ(groundProbe.collidedWith.front(), "Hull");
  EXPECT_EQ(groundProbe.collisions.front().rigidbody.Get(), &body);

  world().SyncTransforms();
  // From above the turret comes first. The hit names the collider's own object, while its
  // rigidbody is the shared one on the tank.
  auto hit = world().Raycast({0, 10, 0}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject->name(), "Turret");
  EXPECT_EQ(hit->rigidbody.Get(), &body);

  // Removing one child leaves the other in the body's shape.
  scene().Destroy(turret);
  Frames(1);
  hit = world().Raycast({0, 10, 0}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject->name(), "Hull");
  EXPECT_EQ(hit->rigidbody.Get(), &body);
}

TEST_F(ContactCallbacksTest, ADestroyedObjectLeavesTheWorldAndHandlersMayDestroyWhatTheyHit) {
  sp::GameObject& ground = Ground();
  auto& groundProbe = ground.AddComponent<ContactProbe>();
  // The handler destroys the other object while its contact is being reported. The handle is
  // tested first because the object may already be gone.
  groundProbe.onCollision = [this](const sp::Collision& c) {
    if (c.gameObject) scene().Destroy(*c.gameObject);
  };
  // Handles turn empty when their object is destroyed, which is what the test reads afterwards.
  // Plain references would dangle.
  sp::Handle<sp::GameObject> a = &Ball("A", {-2, 1, 0});
  sp::Handle<sp::GameObject> b = &Ball("B", {2, 1, 0});
  // Gives one of the doomed balls a listener too, so an object that hears the contact itself is
  // also destroyed by it. The probe dies with its ball and must not be read after the steps.
  auto& aProbe = a->AddComponent<ContactProbe>();
  (void)aProbe;
  // Taken with the floor and both balls in the world, so the later count must be lower by two.
  const std::size_t collidersBefore = world().ColliderCount();
  Steps(60);
  EXPECT_FALSE(a) << "destroyed by the floor's handler";
  EXPECT_FALSE(b);
  EXPECT_EQ(groundProbe.collidedWith.size(), 2u);
  EXPECT_EQ(world().ColliderCount(), collidersBefore - 2);
  EXPECT_EQ(world().BodyCount(), 0u);
  auto hit = world().Raycast({-2, 5, 0}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject->name(), "Ground") << "nothing left where the ball lay";
}

TEST_F(ContactCallbacksTest, DeactivatedObjectsDoNotCollideAndCollideAgainWhenReactivated) {
  sp::GameObject& ground = Ground();
  auto& groundProbe = ground.AddComponent<ContactProbe>();
  ground.SetActive(false);
  sp::GameObject& ball = Ball("Ball", {0, 1, 0});
  Steps(40);
  EXPECT_LT(ball.transform().position().y, -1.0f) << "fell through the switched-off floor";
  EXPECT_TRUE(groundProbe.collidedWith.empty());

  ground.SetActive(true);
  // The ball has fallen below the floor by now and has to be put back above it, at rest, before
  // the contact can be tested.
  ball.transform().SetPosition({0, 1, 0});
  ball.GetComponent<sp::Rigidbody>()->SetVelocity({0, 0, 0});
  Steps(60);
  EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.05f);
  EXPECT_EQ(groundProbe.collidedWith, std::vector<std::string>{"Ball"});

  // A resting ball switched off and on lands again: its contact counts as new.
  ball.SetActive(false);
  // The world steps while the ball is off, so the old pair ends before the ball returns.
  Steps(2);
  ball.SetActive(true);
  Steps(5);
  EXPECT_EQ(groundProbe.collidedWith.size(), 2u);
}

TEST_F(ContactCallbacksTest, ContactsFollowTheLayerMatrix) {
  // The floor is on layer 2 and the ball on layer 1, the pair that is switched below.
  Ground(2);
  sp::GameObject& ball = Ball("Ball", {0, 1, 0});
  ball.SetLayer(1);
  auto& probe = ball.AddComponent<ContactProbe>();
  world().SetLayerCollision(1, 2, false);
  // Asked in the reverse order on purpose: the setting holds for both directions.
  EXPECT_FALSE(world().LayersCollide(2, 1));
  Steps(40);
  EXPECT_LT(ball.transform().position().y, -1.0f);
  EXPECT_TRUE(probe.collidedWith.empty());

  world().SetLayerCollision(1, 2, true);
  ball.transform().SetPosition({0, 1, 0});
  ball.GetComponent<sp::Rigidbody>()->SetVelocity({0, 0, 0});
  Steps(60);
  EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.05f);
  EXPECT_EQ(probe.collidedWith.size(), 1u);
}

} // namespace

namespace {

// A collider without a body that moves wakes a resting body it moves into, however far the
// walls it moved before were from every body.
TEST_F(ContactCallbacksTest, AMovedStaticColliderWakesTheRestingBodyItReaches) {
  Ground();
  // Starts 0.1 above its resting height, so it settles quickly.
  sp::GameObject& ball = Ball("Ball", {0, 0.6f, 0});
  sp::GameObject& far = Ball("Far", {4, 0.6f, 4});
  Steps(300); // both land and fall asleep
  // Compared exactly later on, which works because a sleeping body's transform is not changed.
  const glm::vec3 rested = ball.transform().position();
  const glm::vec3 farRested = far.transform().position();
  // The floor ends at -5 on both axes, so the wall starts off its edge and far from both balls.
  sp::GameObject& wall = StaticBox("Wall", {-8, 1, -8}, {0.2f, 2, 2});
  for (int i = 0; i < 10; ++i) { // moving well away from both balls
    wall.transform().SetPosition({-8, 1, -8.0f + 0.1f * static_cast<float>(i)});
    Steps(1);
  }
  EXPECT_EQ(ball.transform().position(), rested);
  // Swept through the near ball's place: the ball wakes and is pushed aside.
  for (int i = 0; i <= 20; ++i) {
    // The wall's face is 0.1 ahead of its centre and the ball's edge is at x = -0.5, so they meet
    // at about x = -0.6, the fifth position. The other steps drive the wall on through the ball's
    // place.
    wall.transform().SetPosition({-1.0f + 0.1f * static_cast<float>(i), 1, 0});
    Steps(1);
  }
  // Gives the pushed ball time to move clear before its distance is measured.
  Steps(20);
  EXPECT_GT(glm::distance(ball.transform().position(), rested), 0.1f) << "the ball was pushed";
  // The wall covers z from -1 to 1, and this ball lies at z = 4, out of its reach.
  EXPECT_EQ(far.transform().position(), farRested) << "the far ball slept on";
}

} // namespace
