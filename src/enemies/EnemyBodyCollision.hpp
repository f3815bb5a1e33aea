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
  static constexpr const char* kTypeName = "EnemyBodyCollision";
  static void Reflect(sp::TypeBuilder<EnemyBodyCollision>& t);

  sp::Handle<sp::GameObject> Enemy;    // the soldier's root
  sp::Handle<sp::GameObject> Player;   // "Player", found at start
  sp::Handle<Enemy_Controller> EC;     // the soldier component of Enemy, taken at start
  int Health = 0;

  // Takes the player and the soldier component.
  void Start() override;
};

} // namespace enemies
