#pragma once
// Another body of the player's death, thrown harder and farther than the dead body.

#include "core/Component.hpp"
#include "core/Handle.hpp"

namespace sp {
class GameObject;
}

namespace player {

class PlayerBody final : public sp::ComponentOf<PlayerBody> {
public:
  // The name scenes and the console know it by.
  static constexpr const char* kTypeName = "PlayerBody";
  // Pos, for the console.
  static void Reflect(sp::TypeBuilder<PlayerBody>& t);

  // The push, as an explosion force.
  static constexpr float kStrength = 8000.0f;
  // Reach of the push from its centre.
  static constexpr float kRadius = 15.0f;

  sp::Handle<sp::GameObject> Pos; // the centre of the push

  // Throws the body once, as it appears.
  void Start() override;
};

} // namespace player
