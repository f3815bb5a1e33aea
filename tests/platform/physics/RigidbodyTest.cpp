// Bodies: force modes, explosion pushes, drag, kinematic bodies, swept fast bodies, and bodies
// added to and removed from objects that already carry colliders.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/physics/PhysicsFixture.hpp"

namespace {

using sptest::ContactProbe;

// Drives bodies in a physics world in fixed steps of 0.02 s and compares their velocities and
// positions with values worked out by hand. Tests get a ball from FreeBall, with gravity and
// angular drag off, or build their own objects, then push them, call Steps and read the result.
// Where one test loops over a table of cases, the objects of a case are destroyed and a frame is
// run before the next case builds its own, because they share one scene and would otherwise touch.
class RigidbodyTest : public sptest::PhysicsFixture {
protected:
  // A weightless ball away from everything.
  sp::Rigidbody& FreeBall(glm::vec3 pos, float mass = 2.0f) {
    // The result of GetComponent is used without a check, so Ball has to hand back an object that
    // already has a Rigidbody. The default mass of 2 is what the expected speeds in the tests
    // divide by.
    auto& body = *Ball("Free", pos, 0.25f, mass).GetComponent<sp::Rigidbody>();
    body.SetUseGravity(false);
    body.SetAngularDrag(0.0f);
    return body;
  }
};

TEST_F(RigidbodyTest, ForceModesDifferByMassAndStepLength) {
  struct Case {
    sp::ForceMode mode;
    float expectedSpeed; // after one 0.02 s step, 10 units pushed on 2 kg
  };
  // Force and Impulse divide by the mass, Force and Acceleration multiply by the step. Ten units
  // on 2 kg thus give 0.1, 0.2, 5 and 10, four different speeds, so mixing up two modes fails.
  const Case cases[] = {
      {sp::ForceMode::Force, 10.0f / 2.0f * 0.02f},
      {sp::ForceMode::Acceleration, 10.0f * 0.02f},
      {sp::ForceMode::Impulse, 10.0f / 2.0f},
      {sp::ForceMode::VelocityChange, 10.0f},
  };
  for (const Case& c : cases) {
    sp::Rigidbody& body = FreeBall({0, 0, 0});
    body.AddForce({10, 0, 0}, c.mode);
    Steps(1);
    EXPECT_NEAR(body.velocity().x, c.expectedSpeed, 1e-4f) << static_cast<int>(c.mode);
    // No push is added before this second step. If the first one were kept, Force would go from
    // 0.1 to 0.2 here.
    Steps(1);
    EXPECT_NEAR(body.velocity().x, c.expectedSpeed, 1e-4f) << "a push lasts one step only";
    scene().Destroy(body.gameObject());
    Frames(1);
  }
}

TEST_F(RigidbodyTest, ExplosionForceFallsOffLinearlyToTheRadiusAndStopsThere) {
  struct Case {
    float distance;
    float expectedSpeed; // impulse 100 on 2 kg, radius 10
  };
  // The speed is 100 * (1 - distance / 10) / 2, so 2.5 away gives 37.5. At 10.5 the same formula
  // would give -2.5, a pull towards the centre, which is why the push has to stop at the radius.
  const Case cases[] = {{0.0f, 50.0f}, {2.5f, 37.5f}, {5.0f, 25.0f}, {9.0f, 5.0f}, {10.5f, 0.0f}, {30.0f, 0.0f}};
  for (const Case& c : cases) {
    sp::Rigidbody& body = FreeBall({c.distance, 0, 0});
    body.AddExplosionForce(100.0f, {0, 0, 0}, 10.0f, 0.0f, sp::ForceMode::Impulse);
    // Read without a step in between: an impulse changes the velocity at once.
    const glm::vec3 v = body.velocity();
    EXPECT_NEAR(glm::length(v), c.expectedSpeed, 1e-3f) << "at distance " << c.distance;
    // Speeds of zero are left out because dividing by the length would give NaN, and a body on the
    // centre has no direction away from it.
    if (c.distance > 0.0f && c.expectedSpeed > 0.0f) {
      EXPECT_NEAR(v.x / glm::length(v), 1.0f, 1e-5f) << "pushed away from the centre";
    }
    if (c.distance == 0.0f) {
      EXPECT_GT(v.y, 0.0f) << "a body on the centre goes up";
    }
    scene().Destroy(body.gameObject());
    Frames(1);
  }
}

TEST_F(RigidbodyTest, ExplosionUpwardModifierTiltsThePushButNotTheFalloff) {
  sp::Rigidbody& body = FreeBall({5, 0, 0});
  body.AddExplosionForce(100.0f, {0, 0, 0}, 10.0f, 2.0f, sp::ForceMode::Impulse);
  const glm::vec3 v = body.velocity();
  EXPECT_NEAR(glm::length(v), 25.0f, 1e-3f) << "fall-off measured from the real centre";
  // The modifier of 2 aims the push as if the centre lay 2 lower, from (0, -2, 0) to (5, 0, 0).
  // Measured from there the distance would be about 5.39 and the speed about 23, not the 25
  // checked above.
  const glm::vec3 expectedDir = glm::normalize(glm::vec3(5, 2, 0));
  EXPECT_NEAR(glm::dot(v / glm::length(v), expectedDir), 1.0f, 1e-5f);
}

TEST_F(RigidbodyTest, ExplosionForceModeSpreadsThePushOverOneStep) {
  // Both balls are 5 from the centre but on different axes, so they get equal pushes without
  // touching each other.
  sp::Rigidbody& forced = FreeBall({5, 0, 0});
  sp::Rigidbody& kicked = FreeBall({0, 0, 5});
  forced.AddExplosionForce(100.0f, {0, 0, 0}, 10.0f, 0.0f, sp::ForceMode::Force);
  kicked.AddExplosionForce(100.0f, {0, 0, 0}, 10.0f, 0.0f, sp::ForceMode::Impulse);
  EXPECT_EQ(forced.velocity().x, 0.0f) << "a force acts during the step";
  Steps(1);
  EXPECT_NEAR(forced.velocity().x, kicked.velocity().z * 0.02f, 1e-4f);
  EXPECT_NEAR(kicked.velocity().z, 25.0f, 1e-3f);
}

TEST_F(RigidbodyTest, DragDampsSpeedOncePerStepAndMassChangesTakeEffect) {
  sp::Rigidbody& body = FreeBall({0, 0, 0});
  body.SetVelocity({10, 0, 0});
  body.SetDrag(10.0f);
  Steps(1);
  // Drag divides the speed by 1 + drag * step: 10 / 1.2 is about 8.333. Multiplying by 1 - 0.2
  // would give 8 and fail.
  EXPECT_NEAR(body.velocity().x, 10.0f / (1.0f + 10.0f * 0.02f), 1e-3f);
  body.drag = 0.0f; // a field write, noticed at the next step
  body.SetMass(1000.0f);
  body.SetVelocity({0, 0, 0});
  body.AddForce({1000, 0, 0}, sp::ForceMode::Impulse);
  // The new mass has to count before any step runs: 1000 / 1000 is 1, while the old mass of 2
  // would give 500.
  EXPECT_NEAR(body.velocity().x, 1.0f, 1e-4f);
  // This step shows that the drag written to the field is gone, since a drag of 10 would cut the
  // speed to about 0.83.
  Steps(1);
  EXPECT_NEAR(body.velocity().x, 1.0f, 1e-4f);
}

TEST_F(RigidbodyTest, GravityIsSettableAndBodiesCanIgnoreIt) {
  sp::Rigidbody& falling = *Ball("Falling", {0, 10, 0}).GetComponent<sp::Rigidbody>();
  sp::Rigidbody& floating = *Ball("Floating", {5, 10, 0}).GetComponent<sp::Rigidbody>();
  floating.useGravity = false;
  Steps(10);
  // Ten steps are 0.2 s, so the speed is about -1.96.
  EXPECT_NEAR(falling.velocity().y, -9.81f * 0.2f, 0.01f);
  EXPECT_EQ(floating.velocity().y, 0.0f);
  world().SetGravity({0, 0, 0});
  const float before = falling.velocity().y;
  Steps(5);
  EXPECT_NEAR(falling.velocity().y, before, 1e-4f);
}

TEST_F(RigidbodyTest, KinematicBodiesFollowTheirTransformIgnoreForcesAndPushOthers) {
  sp::GameObject& pusher = scene().CreateObject("Pusher");
  pusher.AddComponent<sp::BoxCollider>();
  auto& body = pusher.AddComponent<sp::Rigidbody>();
  body.SetKinematic(true);
  body.AddForce({100, 0, 0}, sp::ForceMode::VelocityChange);
  Steps(5);
  EXPECT_EQ(pusher.transform().position(), glm::vec3(0.0f)) << "forces do nothing";

  sp::Rigidbody& ball = FreeBall({2.0f, 0, 0}, 1.0f);
  // The box moves 0.1 per step, about 5 units a second, so it meets the ball on the way. A single
  // jump of 3 would put it past the ball without a push.
  for (int i = 0; i < 30; ++i) {
    pusher.transform().Translate({0.1f, 0, 0});
    Steps(1);
  }
  EXPECT_NEAR(pusher.transform().position().x, 3.0f, 1e-4f);
  EXPECT_GT(ball.transform().position().x, 3.5f) << "the moving kinematic box pushed the ball";
  // A ray straight down at the new place shows that the collider moved along with the transform.
  auto hit = world().Raycast({3, 5, 0}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject->name(), "Pusher");
}

TEST_F(RigidbodyTest, AFastSmallBodyNeverPassesAThinWall) {
  struct Case {
    float speed;
    float wallX;
  };
  // At 70 the bullet covers 1.4 per step and at 200 it covers 4, far more than the wall's 0.1. It
  // would jump from 4.2 to 5.6 over the wall at 5, and from 8 to 12 over the one at 9.3. With the
  // wall at 5.7 a step ends at 5.6, where the bullet's surface just reaches the near face at 5.65.
  const Case cases[] = {{70.0f, 5.0f}, {70.0f, 5.7f}, {200.0f, 9.3f}};
  for (const Case& c : cases) {
    sp::GameObject& wall = StaticBox("Wall", {c.wallX, 0, 0}, {0.1f, 3, 3});
    auto& wallProbe = wall.AddComponent<ContactProbe>();
    sp::GameObject& bullet = Ball("Bullet", {0, 0, 0}, 0.05f, 0.01f);
    auto& body = *bullet.GetComponent<sp::Rigidbody>();
    body.SetUseGravity(false);
    body.SetVelocity({c.speed, 0, 0});
    float furthest = 0.0f;
    for (int i = 0; i < 40; ++i) {
      Steps(1);
      furthest = std::max(furthest, bullet.transform().position().x);
    }
    EXPECT_LT(furthest, c.wallX) << "speed " << c.speed << ": the bullet's centre stays on the near side";
    // The whole list is compared, so a second entry for the same hit fails too.
    EXPECT_EQ(wallProbe.collidedWith, std::vector<std::string>{"Bullet"}) << "speed " << c.speed;
    scene().Destroy(wall);
    scene().Destroy(bullet);
    Frames(1);
  }
}

TEST_F(RigidbodyTest, ABodyAddedAtRunTimeTakesOverItsObjectsCollidersAndGivesThemBackWhenRemoved) {
  Ground();
  sp::GameObject& part = StaticBox("Part", {0, 3, 0}, {1, 1, 1});
  auto& box = *part.GetComponent<sp::BoxCollider>();
  Steps(5);
  EXPECT_EQ(box.attachedRigidbody(), nullptr);
  EXPECT_NEAR(part.transform().position().y, 3.0f, 1e-5f) << "static until it has a body";

  auto& body = part.AddComponent<sp::Rigidbody>();
  body.SetMass(1000.0f);
  EXPECT_EQ(box.attachedRigidbody(), &body);
  // Falling 2.5 units takes about 0.7 s, and 120 steps are 2.4 s, which leaves time to come to
  // rest.
  Steps(120);
  EXPECT_NEAR(part.transform().position().y, 0.5f, 0.05f) << "fell onto the floor";

  // This destroys the component and not its object, so part and box stay valid below.
  scene().Destroy(body);
  Frames(1);
  EXPECT_EQ(box.attachedRigidbody(), nullptr);
  EXPECT_TRUE(box.IsInWorld()) << "the collider stays, static again";
  const float y = part.transform().position().y;
  Steps(30);
  // Exact equality is meant: a static collider must not drift at all.
  EXPECT_EQ(part.transform().position().y, y);
  auto hit = world().Raycast({0, 10, 0}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject->name(), "Part");
}

TEST_F(RigidbodyTest, MovingADynamicBodysTransformTeleportsIt) {
  sp::Rigidbody& body = FreeBall({0, 0, 0});
  body.SetVelocity({1, 0, 0});
  Steps(1);
  body.transform().SetPosition({50, 0, 0});
  // The step has to take the written position first and then move on from it: 50 + 1 * 0.02 is
  // 50.02.
  Steps(1);
  EXPECT_NEAR(body.transform().position().x, 50.02f, 1e-3f);
  EXPECT_NEAR(body.velocity().x, 1.0f, 1e-4f) << "teleporting keeps the motion";
}

} // namespace
