#pragma once
// On each physics part of a soldier's ragdoll and on its dropped weapon: when the ragdoll
// appears it throws the part away from the player, by the weapon that killed the soldier or
// by the blast, and removes the soldier three seconds later.

#include "core/Component.hpp"
#include "core/Handle.hpp"

namespace sp {
class GameObject;
}

namespace enemies {

class DeadBody_Force final : public sp::ComponentOf<DeadBody_Force> {
public:
  // The name scenes and the console know it by.
  static constexpr const char* kTypeName = "DeadBody_Force";
  // The fields and operations the console reaches.
  static void Reflect(sp::TypeBuilder<DeadBody_Force>& t);

  static constexpr double kRemoveDelay = 3.0; // seconds from the death to the soldier's removal

  sp::Handle<sp::GameObject> Player; // "Player", found at start; the push starts there
  sp::Handle<sp::GameObject> Enemy;  // the soldier this part belongs to

  // The push, once, when the part appears.
  void Start() override;
};

} // namespace enemies
