#pragma once
// The player's hit points with the game's death: colliders and inventory off, the weapon put
// away, every activity stopped, the level lost through the wave manager, the movement stick
// and gameplay input switched off. The player's objects stay in the scene.

#include "fps/DamageHandler.hpp"

namespace player {

class SoldierHealth final : public sp::ComponentOf<SoldierHealth, sp::fps::DamageHandler> {
public:
  // The name scenes and the console know it by.
  static constexpr const char* kTypeName = "SoldierHealth";
  // No fields of its own for the console.
  static void Reflect(sp::TypeBuilder<SoldierHealth>&) {}

  // Degrees the view flinches at a hit (it dies down as a camera shake does).
  static constexpr float kFlinch = 1.2f;

  // The game's death of the player (see above); runs once.
  void Die() override;
  // A hit makes the view flinch.
  void OnDamaged(float taken) override;
};

} // namespace player
