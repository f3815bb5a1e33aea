#pragma once
// Sits on a soldier's body parts so whatever hits a part can find the soldier it belongs to.

#include "core/Component.hpp"
#include "core/Handle.hpp"

namespace sp {
class GameObject;
}

namespace enemies {

class Enemy_Controller;

class EnemyBodyCollision final : public sp::ComponentOf<EnemyBodyCollision> {
public:
  // The name scenes and the console know it by.
  static constexpr const char* kTypeName = "EnemyBodyCollision";
  // The fields and operations the console reaches.
  static void Reflect(sp::TypeBuilder<EnemyBodyCollision>& t);

  sp::Handle<sp::GameObject> Enemy;  // the soldier's root
  sp::Handle<sp::GameObject> Player; // "Player", found at start
  sp::Handle<Enemy_Controller> EC;   // the soldier component of Enemy, taken at start
  int Health = 0;                    // kept for the scene; nothing reads it

  // Takes the player and the soldier component.
  void Start() override;
};

} // namespace enemies
