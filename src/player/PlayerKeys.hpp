#pragma once
// The keyboard, mouse and game pad join the on-screen controls: their actions go through the
// same handlers as the buttons (the fire action through the player controller, so the first
// shot alerts the enemies and a launcher press spends a missile), pause toggles the pause
// screen, and the health-pack action uses a pack.

#include "core/Component.hpp"

namespace player {

class PlayerKeys final : public sp::ComponentOf<PlayerKeys> {
public:
  // The name scenes and the console know it by.
  static constexpr const char* kTypeName = "PlayerKeys";
  // No fields of its own for the console.
  static void Reflect(sp::TypeBuilder<PlayerKeys>&) {}

  // Reads this frame's actions; only pause works while time stands still.
  void Update() override;
};

} // namespace player
