#pragma once
// The first-person player of the gameplay scene: the soldier's root with motor, look, input,
// inventory (five weapon banks in the fixed order, three reserve banks), weapons, health, HUD
// and controller; its named points; the bullet, rocket and grenade templates; the on-screen
// controls and the heads-up display.

namespace sp {
class GameObject;
class Scene;
} // namespace sp

namespace level {
class Roster;
}

namespace scenes {

class PlayerTemplate {
public:
  // The player's maximum health. A soldier's bullet takes 0.05 to 0.35, so a standing fight
  // lasts dozens of hits; 10 shows as 100 on the display, a pack (2.5) restores a quarter,
  // and each armour unit adds a quarter to the displayed scale.
  static constexpr float kMaxHealth = 10.0f;
  // The player's named points: the body (checkpoints, crates, shells), the chest soldiers aim
  // at, the head height helicopters turn to.
  static constexpr const char* kBodyPoint = "PlayerBody";
  static constexpr const char* kAimPoint = "PlayerPlayerBody";
  static constexpr const char* kHighPointName = "PlayerBody_High";
  // Height above the feet of "PlayerBody_High": helicopters face it and jets pass over it.
  static constexpr float kHighPoint = 8.0f;
  // Push of the rocket's and the grenade's blasts on loose bodies.
  static constexpr float kBlastPower = 60.0f;

  // Build the player at the origin (the level manager moves it to the start point), and put
  // its root and named points on the level's roster when there is one.
  static sp::GameObject& Build(sp::Scene& scene, level::Roster* roster = nullptr);
  // The on-screen stick and buttons under the in-game controls, and the HUD canvas.
  static void BuildControls(sp::Scene& scene, sp::GameObject& controls, sp::GameObject& player);
};

} // namespace scenes
