#pragma once
// Keeps an object level with the player along x only, at a fixed height and depth.

#include "core/Component.hpp"
#include "core/Handle.hpp"

namespace sp {
class GameObject;
}

namespace player {

class PlayerFollower final : public sp::ComponentOf<PlayerFollower> {
public:
  // The name scenes and the console know it by.
  static constexpr const char* kTypeName = "PlayerFollower";
  // Player, for the console.
  static void Reflect(sp::TypeBuilder<PlayerFollower>& t);

  // World height the object keeps.
  static constexpr float kHeight = -4.05f;
  // World depth (z) the object keeps.
  static constexpr float kDepth = -1.0f;

  sp::Handle<sp::GameObject> Player; // found by name at start

  // Finds the player.
  void Start() override;
  // Moves to the player's x at the fixed height and depth.
  void Update() override;
};

} // namespace player
