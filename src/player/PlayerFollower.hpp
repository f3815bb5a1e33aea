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
  static constexpr const char* kTypeName = "PlayerFollower";
  static void Reflect(sp::TypeBuilder<PlayerFollower>& t);

  static constexpr float kHeight = -4.05f;
  static constexpr float kDepth = -1.0f;

  sp::Handle<sp::GameObject> Player;   // found by name at start

  void Start() override;
  void Update() override;
};

} // namespace player
