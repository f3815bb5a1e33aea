// The character motor on a floor: walking, walls (thin ones at high speed too), sliding, steps
// and blocks, slopes, crouching under a ceiling, jumping, falls and their damage, switching off.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/fps/FpsFixture.hpp"

namespace {

using sp::fps::Activity;
using sp::fps::CharacterMotor;

// Short access to the components of a character. Both helpers dereference the result of
// GetComponent directly, so the object passed in must own the component.
class CharacterMotorTest : public sptest::FpsFixture {
protected:
  CharacterMotor& Motor(sp::GameObject& o) { return *o.GetComponent<CharacterMotor>(); }
  sp::fps::Activities& Acts(sp::GameObject& o) { return *o.GetComponent<sp::fps::Activities>(); }
};

TEST_F(CharacterMotorTest, WalksAtWalkSpeedAndRunsFasterOnTheFloor) {
  Floor();
  sp::GameObject& player = Character();
  Frames(5);
  // Asserted before any input, since a character still in the air would make the distances below
  // meaningless.
  ASSERT_TRUE(Motor(player).grounded);
  input().SetVirtualAxis("MoveY", 1.0f);
  // The time is one second, so the distance covered in metres can be compared directly with a
  // speed.
  Seconds(1.0);
  const float walked = player.transform().position().z;
  EXPECT_NEAR(walked, Motor(player).walkSpeed, 0.3f);
  EXPECT_NEAR(player.transform().position().y, 0.0f, 0.01f) << "stays on the floor";
  EXPECT_TRUE(Motor(player).grounded);

  ASSERT_TRUE(Acts(player).TryStart(Activity::Run));
  Seconds(1.0);
  // The axis is still held, so running goes on from where walking ended and only the extra
  // distance counts.
  EXPECT_NEAR(player.transform().position().z - walked, Motor(player).runSpeed, 0.3f);
}

TEST_F(CharacterMotorTest, AThinWallStopsTheCapsuleAtAnySpeed) {
  Floor();
  StaticBox("Wall", {0, 1.5f, 3.0f}, {10, 3, 0.05f}); // near face at z = 2.975
  // At 400 m/s one frame of 1/60 s covers more than 6 m, past a wall only 0.05 m thick. A motor
  // that only checked its end position would come out on the far side.
  for (float speed : {4.0f, 40.0f, 400.0f}) {
    sp::GameObject& player = Character({0, 0, 0}, "Runner");
    Frames(2);
    Motor(player).walkSpeed = speed;
    Motor(player).SetExternalThrottle({0.0f, 1.0f});
    Seconds(2.0);
    const float z = player.transform().position().z;
    // The capsule's middle has to stop one radius short of the near face. The upper limit catches
    // a wall that was passed, the lower one a character that never got there.
    EXPECT_LT(z, 2.975f - Motor(player).radius + 0.01f) << "speed " << speed;
    EXPECT_GT(z, 2.975f - Motor(player).radius - 0.1f) << "speed " << speed << " reaches the wall";
    // The next speed starts with a new character at the origin, and the frame after this lets the
    // old one go first.
    scene().Destroy(player);
    Frames(1);
  }
}

TEST_F(CharacterMotorTest, SlidesAlongAWallItRunsIntoAtAnAngle) {
  Floor();
  StaticBox("Wall", {0, 1.5f, 2.0f}, {50, 3, 0.5f});
  sp::GameObject& player = Character();
  Frames(2);
  // The throttle points diagonally, half into the wall and half along it, so the two parts can be
  // checked separately on z and x.
  Motor(player).SetExternalThrottle({1.0f, 1.0f});
  Seconds(2.0);
  const glm::vec3 p = player.transform().position();
  // The wall is 0.5 m thick around z = 2, so its near face is at 1.75, and the capsule's middle
  // stays about a radius in front of it.
  EXPECT_LT(p.z, 1.75f - 0.39f);
  EXPECT_GT(p.x, 3.5f) << "the sideways part of the move carries on along the wall";
}

// A block height and whether the motor should get onto it.
struct StepCase {
  float blockHeight;
  bool climbs;
};

TEST_F(CharacterMotorTest, ClimbsBlocksUpToTheStepHeightAndIsStoppedByTallerOnes) {
  // The step height has to lie between 0.3 and 0.5 m for these cases to hold; changing the motor's
  // default beyond that breaks them.
  const StepCase cases[] = {{0.1f, true}, {0.3f, true}, {0.5f, false}, {1.0f, false}};
  for (const StepCase& c : cases) {
    Floor();
    // The middle is placed at half the height so that the block stands on the floor: one of 0.3 m
    // sits at 0.15 and its top is at 0.3.
    StaticBox("Block", {0, c.blockHeight * 0.5f, 4.0f}, {10, c.blockHeight, 4}); // from z = 2 to 6
    sp::GameObject& player = Character();
    Frames(2);
    Motor(player).SetExternalThrottle({0.0f, 1.0f});
    // Long enough to get well onto the block, which starts at z = 2, but too short to walk off its
    // far end at z = 6.
    Seconds(1.5);
    const glm::vec3 p = player.transform().position();
    if (c.climbs) {
      EXPECT_NEAR(p.y, c.blockHeight, 0.02f) << "height " << c.blockHeight;
      EXPECT_GT(p.z, 3.0f) << "height " << c.blockHeight;
    } else {
      EXPECT_NEAR(p.y, 0.0f, 0.02f) << "height " << c.blockHeight;
      // Stopped in front of the near face at z = 2, with the capsule's radius still between.
      EXPECT_LT(p.z, 2.0f - 0.35f) << "height " << c.blockHeight;
    }
    scene().Destroy(player);
    // Floor and block are built anew in each pass and are looked up by name, so the old ones must
    // go or they would stand in the next case's way.
    for (auto* o : {scene().Find("Floor"), scene().Find("Block")}) scene().Destroy(*o);
    Frames(1);
  }
}

TEST_F(CharacterMotorTest, WalksUpAGentleRampButNotASteepOne) {
  for (float degrees : {20.0f, 60.0f}) {
    Floor();
    sp::GameObject& ramp = StaticBox("Ramp", {0, 0, 6.0f}, {10, 0.2f, 8});
    ramp.transform().SetEulerAngles({-degrees, 0, 0}); // rises toward +z
    sp::GameObject& player = Character();
    Frames(2);
    Motor(player).SetExternalThrottle({0.0f, 1.0f});
    Seconds(2.0);
    const glm::vec3 p = player.transform().position();
    // The ramp's top surface rises from its middle (z = 6, 0.1 m up) at tan(angle) per metre.
    const float surface = (p.z - 6.0f) * std::tan(glm::radians(degrees)) + 0.1f / std::cos(glm::radians(degrees));
    // 45 only separates the two angles of this test. At 20 degrees and z = 7 the surface is at 1 x
    // 0.364 + 0.1 / 0.940, about 0.47 m.
    if (degrees < 45.0f) {
      EXPECT_GT(p.z, 7.0f) << "walked up the ramp";
      // The tolerance is needed: a round capsule touches a slope beside its lowest point, so its
      // foot hangs slightly above the surface. With a radius of 0.4 m at 20 degrees that is 0.4 x
      // (1 / 0.940 - 1), about 0.026 m.
      EXPECT_NEAR(p.y, surface, 0.05f) << "on its surface";
    } else {
      EXPECT_LT(p.y, 0.4f) << "a steep ramp is a wall";
      EXPECT_LT(p.z, 6.0f);
    }
    scene().Destroy(player);
    for (auto* o : {scene().Find("Floor"), scene().Find("Ramp")}) scene().Destroy(*o);
    Frames(1);
  }
}

TEST_F(CharacterMotorTest, CrouchingLowersCapsuleAndEyeAndALowCeilingKeepsItDown) {
  Floor();
  sp::GameObject& player = Character();
  sp::GameObject& eye = scene().CreateObject("Eye", &player.transform());
  // The eye is a child of the player, so its local y is its height above the feet, and that is
  // what crouching lowers.
  Motor(player).cameraPivot = sp::Handle<sp::Transform>(&eye.transform());
  Frames(2);
  auto& capsule = *player.GetComponent<sp::CapsuleCollider>();
  EXPECT_FLOAT_EQ(capsule.height, Motor(player).height);

  ASSERT_TRUE(Acts(player).TryStart(Activity::Crouch));
  Seconds(1.0);
  EXPECT_FLOAT_EQ(capsule.height, Motor(player).crouchHeight);
  // A centre at half the height puts the capsule's bottom at local y = 0. Shrinking around the old
  // centre would lift the feet off the floor.
  EXPECT_FLOAT_EQ(capsule.center.y, Motor(player).crouchHeight * 0.5f) << "the feet stay on the floor";
  EXPECT_NEAR(eye.transform().localPosition().y, Motor(player).crouchEyeHeight, 0.01f);
  EXPECT_FALSE(Acts(player).TryStart(Activity::Run)) << "no running while crouched";

  // Crawl under a ceiling at 1.3 m: standing up there is refused.
  StaticBox("Ceiling", {0, 1.8f, 4.0f}, {10, 1.0f, 4});
  // The ceiling box reaches from z = 2 to 6 and its underside is at 1.8 - 0.5 = 1.3 m.
  Motor(player).SetExternalThrottle({0.0f, 1.0f});
  Seconds(2.0);
  // The throttle is set to zero so that the character stays under the box while it asks to stand
  // up.
  Motor(player).SetExternalThrottle({0.0f, 0.0f});
  Frames(2);
  // Without this check a character that never got under the ceiling would make the refusal below
  // prove nothing.
  ASSERT_GT(player.transform().position().z, 3.0f);
  EXPECT_FALSE(Acts(player).TryStop(Activity::Crouch));
  EXPECT_TRUE(Acts(player).IsActive(Activity::Crouch));

  Motor(player).SetExternalThrottle({0.0f, 1.0f});
  Seconds(2.0); // out the far side
  ASSERT_GT(player.transform().position().z, 7.0f);
  EXPECT_TRUE(Acts(player).TryStop(Activity::Crouch));
  // No frame runs in between, so the full height has to be back as soon as TryStop returns.
  EXPECT_FLOAT_EQ(capsule.height, Motor(player).height);
}

TEST_F(CharacterMotorTest, AJumpRisesAndLandsAndCannotStartInTheAir) {
  Floor();
  sp::GameObject& player = Character();
  Frames(2);
  ASSERT_TRUE(Acts(player).TryStart(Activity::Jump));
  float peak = 0.0f;
  for (int i = 0; i < 45; ++i) { // past the top (0.51 s), before touching down (1.02 s)
    Frames(1);
    peak = std::max(peak, player.transform().position().y);
  }
  const float v = Motor(player).jumpSpeed;
  // The height of a throw is v² / 2g. A rise of 0.51 s means a speed of about 5 m/s, which gives
  // about 1.27 m.
  EXPECT_NEAR(peak, v * v / (2.0f * 9.81f), 0.15f);
  EXPECT_FALSE(Motor(player).grounded);
  // Jump is forced off first. While it is still on, TryStart would answer true without a new
  // start; now the refusal can only come from being in the air.
  Acts(player).SetActive(Activity::Jump, false);
  EXPECT_FALSE(Acts(player).TryStart(Activity::Jump)) << "no second jump in the air";
  // Together with the 0.75 s already flown this goes well past the touchdown at 1.02 s.
  Seconds(1.5);
  EXPECT_TRUE(Motor(player).grounded);
  EXPECT_NEAR(player.transform().position().y, 0.0f, 0.01f);
  EXPECT_FLOAT_EQ(Motor(player).lastFallDamage, 0.0f) << "a jump does not hurt";
}

TEST_F(CharacterMotorTest, ClimbingMovesUpAndDownByTheThrottleWithoutGravity) {
  Floor();
  sp::GameObject& player = Character();
  Frames(2);
  auto& motor = Motor(player);
  ASSERT_TRUE(Acts(player).TryStart(Activity::Climb));
  EXPECT_FALSE(Acts(player).TryStart(Activity::Jump)) << "no jumping off a ladder";
  // The same forward throttle that walks along z on the floor goes into height while climbing.
  motor.SetExternalThrottle({0.0f, 1.0f});
  Seconds(1.0);
  EXPECT_NEAR(player.transform().position().y, motor.climbSpeed, 0.15f);
  EXPECT_NEAR(player.transform().position().z, 0.0f, 1e-4f) << "forward on a ladder is up";
  motor.SetExternalThrottle({0.0f, 0.0f});
  // The height is noted right after the throttle drops to zero, so any later drift, up or down,
  // shows.
  const float held = player.transform().position().y;
  Seconds(0.5);
  EXPECT_NEAR(player.transform().position().y, held, 1e-4f) << "hangs on without gravity";
  Acts(player).TryStop(Activity::Climb);
  Seconds(1.5);
  EXPECT_TRUE(motor.grounded);
  EXPECT_NEAR(player.transform().position().y, 0.0f, 0.01f) << "let go, it drops to the floor";
}

TEST_F(CharacterMotorTest, LandsFromAFallAndAHighOneSendsRealNumberedDamage) {
  struct Case {
    float dropHeight;
    bool hurts;
  };
  // Without a speed limit these drops land at about 6.3, 19.8 and 34.3 m/s, from the square root
  // of 2 x 9.81 x height.
  for (const Case& c : {Case{2.0f, false}, Case{20.0f, true}, Case{60.0f, true}}) {
    Floor();
    sp::GameObject& player = Character({0, c.dropHeight, 0});
    auto& health = *player.GetComponent<sp::fps::DamageHandler>();
    health.maxHealth = 1000.0f;
    Frames(1);
    // Health is set again after the first frame, so the fall starts from exactly 1000 whatever
    // that frame did to it.
    health.health = 1000.0f;
    // Falling 60 m takes about 3.5 s without a speed limit, so 5 s leaves time for a capped fall
    // as well.
    Seconds(5.0);
    auto& motor = Motor(player);
    EXPECT_TRUE(motor.grounded) << c.dropHeight;
    EXPECT_NEAR(player.transform().position().y, 0.0f, 0.01f) << "never falls through the floor, drop " << c.dropHeight;
    const float expectedSpeed = std::min(std::sqrt(2.0f * 9.81f * c.dropHeight), motor.maxFallSpeed);
    // The tolerance is relative, 8 % of the speed, because a simulation in steps does not hit the
    // exact value of the formula.
    EXPECT_NEAR(motor.lastLandingSpeed, expectedSpeed, expectedSpeed * 0.08f) << c.dropHeight;
    if (c.hurts) {
      // Only the speed above the threshold counts, multiplied by the damage per unit of speed.
      EXPECT_NEAR(motor.lastFallDamage, (motor.lastLandingSpeed - motor.fallDamageMinSpeed) * motor.fallDamagePerSpeed,
                  1e-3f);
      EXPECT_NEAR(health.health, 1000.0f - motor.lastFallDamage, 1e-3f) << "the damage message reached the handler";
    } else {
      EXPECT_FLOAT_EQ(health.health, 1000.0f) << c.dropHeight;
    }
    scene().Destroy(player);
    scene().Destroy(*scene().Find("Floor"));
    Frames(1);
  }
}

TEST_F(CharacterMotorTest, SwitchedOffItIgnoresTheThrottleAndItsCollidersLeaveTheWorld) {
  Floor();
  sp::GameObject& player = Character();
  Frames(2);
  auto& motor = Motor(player);
  // The axis stays held for the whole test, so each change below comes from the motor's switches
  // and not from new input.
  input().SetVirtualAxis("MoveX", 1.0f);
  motor.SetControlsEnabled(false);
  Seconds(0.5);
  EXPECT_NEAR(player.transform().position().x, 0.0f, 1e-4f);

  motor.SetControlsEnabled(true);
  Seconds(0.5);
  EXPECT_GT(player.transform().position().x, 1.5f) << "the virtual axis (touch stick) moves it";
  // The fed throttle has no sideways part, so progress along z can only come from it.
  motor.SetExternalThrottle({0.0f, 1.0f});
  Seconds(0.5);
  EXPECT_GT(player.transform().position().z, 1.5f) << "a fed throttle wins over the axes";
  motor.ClearExternalThrottle();
  const float ahead = player.transform().position().z;
  Seconds(0.5);
  // The held axis drives x alone, so z must stand still once the fed throttle is gone.
  EXPECT_NEAR(player.transform().position().z, ahead, 1e-4f) << "cleared, the axes rule again";
  const float walked = player.transform().position().x;
  // MoveX is still held here; the activity alone has to stop the walking.
  Acts(player).TryStart(Activity::Dead);
  Seconds(0.5);
  EXPECT_NEAR(player.transform().position().x, walked, 1e-4f) << "the dead do not walk";

  auto& capsule = *player.GetComponent<sp::CapsuleCollider>();
  ASSERT_TRUE(capsule.IsInWorld());
  motor.SetCollidersEnabled(false);
  EXPECT_FALSE(capsule.IsInWorld());
  // The ray runs 1 m above the feet, through the body's middle, from 3 m on one side to 3 m on the
  // other, so a collider left in the world would be hit.
  const glm::vec3 at = player.transform().position() + glm::vec3(0, 1, 0);
  Frames(1);
  EXPECT_FALSE(world().Raycast(at + glm::vec3(-3, 0, 0), {1, 0, 0}, 6.0f).has_value()) << "shots pass through";
}

} // namespace
