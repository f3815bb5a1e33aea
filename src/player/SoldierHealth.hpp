#pragma once
// The player's hit points with the game's death: colliders and inventory off, the weapon put
// away, every activity stopped, the level lost through the wave manager, the movement stick
// and gameplay input switched off. The player's objects stay in the scene.

#include "fps/DamageHandler.hpp"

namespace player {

class SoldierHealth final : public sp::ComponentOf<SoldierHealth, sp::fps::DamageHandler> {
public:
  static constexpr const char* kTypeName = "SoldierHealth";
  static void Reflect(sp::TypeBuilder<SoldierHealth>&) {}

  void Die() override;
};

} // namespace player
