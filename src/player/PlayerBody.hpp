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
  static constexpr const char* kTypeName = "PlayerBody";
  static void Reflect(sp::TypeBuilder<PlayerBody>& t);

  static constexpr float kStrength = 8000.0f;
  static constexpr float kRadius = 15.0f;

  sp::Handle<sp::GameObject> Pos;   // the centre of the push

  void Start() override;
};

} // namespace player
