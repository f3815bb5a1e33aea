// Device input to activities: held actions start and stop theirs, pressed ones act once, a
// game's extra source joins the devices, and forbidding gameplay input stops everything.

#include <gtest/gtest.h>

#include "fps/FpsInput.hpp"
#include "platform/fps/FpsFixture.hpp"
#include "platform/input/SdlEvents.hpp"

namespace {

using sp::fps::Activity;
using sp::fps::FpsInput;

// A game's input: an on-screen button's held flag fires as well as the mouse.
class ButtonInput final : public sp::ComponentOf<ButtonInput, FpsInput> {
public:
  static constexpr const char* kTypeName = "TestButtonInput";
  static void Reflect(sp::TypeBuilder<ButtonInput>&) {}
  bool fireHeld = false;
  // Either source is enough. With the flag down the answer is exactly the base class's, so device
  // tests can use this component unchanged.
  bool WantsAttack() override { return fireHeld || FpsInput::WantsAttack(); }
};

// The tests feed device events or set flags, run frames, and then look at the activities, weapons
// and motor that the input component drives.
class FpsInputTest : public sptest::FpsFixture {
protected:
  sp::GameObject& Player() {
    // The floor gives the motor something to stand on; the jump test depends on it.
    Floor();
    sp::GameObject& p = Character();
    auto& inv = *p.GetComponent<sp::fps::Inventory>();
    auto& holder = *p.GetComponent<sp::fps::WeaponHolder>();
    // Two weapons give the switch key somewhere to go. Each starts with 5 of 10 rounds and 20 in
    // reserve, so a reload has both room and supply.
    for (int i = 0; i < 2; ++i) {
      inv.weaponBanks.push_back({"gun", "gun", 5, 10, false});
      inv.reserveBanks.push_back({"rounds", 20, sp::fps::kUnlimited});
      auto& w = scene().CreateObject("Gun", &p.transform()).AddComponent<sp::fps::Weapon>();
      w.weaponName = "Gun" + std::to_string(i);
      // Each gun uses the banks with its own index, so firing or reloading one leaves the other's
      // rounds alone.
      w.bank = w.reserveBank = i;
      w.automatic = true;
      holder.weapons.emplace_back(&w);
    }
    p.AddComponent<ButtonInput>();
    Frames(2);
    return p;
  }
  // Feeds one key change to the input system; a frame must follow before the components act on it.
  void Key(SDL_Scancode code, bool down) { input().HandleEvent(sptest::Key(code, down)); }
};

TEST_F(FpsInputTest, HeldActionsDriveTheirActivitiesAndPressesActOnce) {
  sp::GameObject& p = Player();
  auto& acts = *p.GetComponent<sp::fps::Activities>();
  auto& holder = *p.GetComponent<sp::fps::WeaponHolder>();

  Key(SDL_SCANCODE_C, true);
  Frames(1);
  EXPECT_TRUE(acts.IsActive(Activity::Crouch));
  Key(SDL_SCANCODE_C, false);
  Frames(1);
  EXPECT_FALSE(acts.IsActive(Activity::Crouch));

  Key(SDL_SCANCODE_Q, true);
  Frames(3); // held for several frames: one switch
  Key(SDL_SCANCODE_Q, false);
  Frames(1);
  EXPECT_EQ(holder.CurrentWeaponName(), "Gun1");

  Key(SDL_SCANCODE_R, true);
  Frames(1);
  Key(SDL_SCANCODE_R, false);
  EXPECT_TRUE(acts.IsActive(Activity::Reload));

  input().SetMouseCaptured(true);
  // 120 frames let the reload finish first, so it cannot stand in the way of the attack started
  // next.
  Seconds(2.0); // reload done
  input().HandleEvent(sptest::MouseButton(SDL_BUTTON_LEFT, true));
  Frames(1);
  EXPECT_TRUE(acts.IsActive(Activity::Attack));
  input().HandleEvent(sptest::MouseButton(SDL_BUTTON_LEFT, false));
  Frames(1);
  EXPECT_FALSE(acts.IsActive(Activity::Attack));
}

TEST_F(FpsInputTest, AGamesButtonJoinsTheDevicesAndForbiddingInputStopsEverything) {
  sp::GameObject& p = Player();
  auto& acts = *p.GetComponent<sp::fps::Activities>();
  auto& in = *p.GetComponent<ButtonInput>();
  // No device event is sent in this test, so the attack can come only from the flag.
  in.fireHeld = true;
  Frames(1);
  EXPECT_TRUE(acts.IsActive(Activity::Attack));
  const int fired = p.GetComponent<sp::fps::WeaponHolder>()->CurrentWeapon()->shotsFired;
  EXPECT_GE(fired, 1);

  // The axis and the fire flag both stay set while input is forbidden. That way the stillness
  // below is due to the ban, and the same axis can move the body again once input is allowed.
  input().SetVirtualAxis("MoveY", 1.0f);
  // The attack is checked with no frame in between: forbidding input must stop running activities
  // within the call.
  in.SetGameplayInput(false);
  EXPECT_FALSE(acts.IsActive(Activity::Attack));
  const glm::vec3 at = p.transform().position();
  Seconds(0.5);
  EXPECT_FALSE(acts.IsActive(Activity::Attack)) << "the held button no longer fires";
  EXPECT_NEAR(glm::length(p.transform().position() - at), 0.0f, 1e-4f) << "nor does the stick move the body";
  in.SetGameplayInput(true);
  Seconds(0.5);
  // More than 1 unit in half a second along +z, the way the character faces, which takes an
  // average speed above 2 units per second.
  EXPECT_GT(p.transform().position().z, at.z + 1.0f);
}

} // namespace

namespace {

TEST_F(FpsInputTest, SpaceJumpsFromTheGroundOnlyOnce) {
  sp::GameObject& p = Player();
  auto& motor = *p.GetComponent<sp::fps::CharacterMotor>();
  Seconds(0.5); // settle on the floor
  ASSERT_TRUE(motor.grounded);
  const float groundY = p.transform().position().y;

  Key(SDL_SCANCODE_SPACE, true);
  Seconds(0.2);
  const float peak = p.transform().position().y;
  EXPECT_GT(peak, groundY + 0.3f) << "the motor's jump lifts the body";
  EXPECT_FALSE(motor.grounded);
  // The key is released and pressed again while the body is in the air, so the next frame has a
  // fresh press to refuse, not just a key still held.
  Key(SDL_SCANCODE_SPACE, false);
  Key(SDL_SCANCODE_SPACE, true); // a second press in the air is refused
  Frames(1);
  // Gravity has been slowing the body for about 0.2 s. A second jump would put the speed back near
  // jumpSpeed, so staying under 90% of it shows that none happened.
  EXPECT_LT(motor.velocity.y, motor.jumpSpeed * 0.9f);
  Key(SDL_SCANCODE_SPACE, false);
  // 90 frames are enough to come down again; the height must then match the one measured before
  // the jump.
  Seconds(1.5);
  EXPECT_TRUE(motor.grounded);
  EXPECT_NEAR(p.transform().position().y, groundY, 0.05f);
}

} // namespace
