// Number keys and the mouse wheel pick the player's weapons in a real level.

#include <gtest/gtest.h>

#include "input/InputSystem.hpp"
#include "platform/input/SdlEvents.hpp"
#include "support/GameFixture.hpp"

namespace {

class PlayerWeaponKeysTest : public sptest::GameFixture {
protected:
  void Send(const SDL_Event& e) { engine().System<sp::InputSystem>()->HandleEvent(e); }
  void Tap(SDL_Scancode key) {
    Send(sptest::Key(key, true));
    ASSERT_EQ(Ask("frames 1"), "ok");
    Send(sptest::Key(key, false));
    ASSERT_EQ(Ask("frames 1"), "ok");
  }
  void Turn(int notches) {
    engine().System<sp::InputSystem>()->SetMouseCaptured(true); // as in a played level
    Send(sptest::Wheel(notches));
    ASSERT_EQ(Ask("frames 2"), "ok");
  }
};

TEST_F(PlayerWeaponKeysTest, NumberKeysPickByNumberAndTheWheelStepsBothWays) {
  ASSERT_EQ(Ask("scene 0"), "ok");
  ASSERT_EQ(Ask("frames 2"), "ok"); // the first grant: grenades and a missile
  PlayLevel(0);
  ASSERT_EQ(Ask("call UI_Manager.Hide_Tutorial"), "ok");
  ASSERT_EQ(Ask("advance 0.2"), "ok");
  ASSERT_EQ(Ask("player.weapons"), "ok [\"1Pistol\",\"2AssaultRifle\",\"4Grenade\",\"5RocketLauncher\"]");
  ASSERT_EQ(Ask("player.weapon"), "ok \"1Pistol\"");

  struct Step {
    SDL_Scancode key; // SDL_SCANCODE_UNKNOWN: a wheel turn instead
    int notches;
    const char* weapon;
  };
  const Step steps[] = {
      {SDL_SCANCODE_2, 0, "2AssaultRifle"},
      {SDL_SCANCODE_3, 0, "2AssaultRifle"}, // no shotgun carried: no switch
      {SDL_SCANCODE_5, 0, "5RocketLauncher"},
      {SDL_SCANCODE_4, 0, "4Grenade"},
      {SDL_SCANCODE_1, 0, "1Pistol"},
      {SDL_SCANCODE_UNKNOWN, 1, "5RocketLauncher"}, // wheel up: the previous, wrapping
      {SDL_SCANCODE_UNKNOWN, 1, "4Grenade"},
      {SDL_SCANCODE_UNKNOWN, -1, "5RocketLauncher"}, // wheel down: the next
      {SDL_SCANCODE_UNKNOWN, -1, "1Pistol"},
  };
  for (const Step& step : steps) {
    if (step.key != SDL_SCANCODE_UNKNOWN) Tap(step.key);
    else Turn(step.notches);
    EXPECT_EQ(Ask("player.weapon"), std::string("ok \"") + step.weapon + "\"")
        << "key " << step.key << " wheel " << step.notches;
  }
}

} // namespace
