#pragma once
// A trigger volume that wakes an enemy area when the player walks into it (and again on every
// later entry).

#include "core/Component.hpp"
#include "core/Handle.hpp"

namespace sp {
class GameObject;
}

namespace level {

class TriggerCollision final : public sp::ComponentOf<TriggerCollision> {
public:
  // The name scenes and the console know it by.
  static constexpr const char* kTypeName = "TriggerCollision";
  // The fields and operations the console reaches.
  static void Reflect(sp::TypeBuilder<TriggerCollision>& t);

  sp::Handle<sp::GameObject> Player;      // found by name at start
  sp::Handle<sp::GameObject> EnemyArea;   // the group switched on
  sp::Handle<sp::GameObject> NextTrigger; // set by the scene; unused
  bool Measure_Distance = false;          // true once the player has entered

  // Finds the player.
  void Start() override;
  // The player entering wakes the enemy area.
  void OnTriggerEnter(sp::Collider& other) override;
};

} // namespace level
