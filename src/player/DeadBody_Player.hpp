#pragma once
// The player's dead body, thrown away from a point once when it appears.

#include "core/Component.hpp"
#include "core/Handle.hpp"

namespace sp {
class GameObject;
}

namespace player {

class DeadBody_Player final : public sp::ComponentOf<DeadBody_Player> {
public:
  // The name scenes and the console know it by.
  static constexpr const char* kTypeName = "DeadBody_Player";
  // Pos, for the console.
  static void Reflect(sp::TypeBuilder<DeadBody_Player>& t);

  // The push, as an explosion force.
  static constexpr float kStrength = 2000.0f;
  // Reach of the push from its centre.
  static constexpr float kRadius = 10.0f;

  sp::Handle<sp::GameObject> Pos; // the centre of the push

  // Throws the body once, as it appears.
  void Start() override;

  // Push the body of `self` once, away from `centre` (both player bodies do this).
  static void Throw(sp::GameObject& self, const sp::Handle<sp::GameObject>& centre, float strength, float radius);
};

} // namespace player
