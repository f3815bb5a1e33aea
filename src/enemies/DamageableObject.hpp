#pragma once
// A destructible prop of the level. Its death (sound, spawns such as an explosion, removal
// or respawn) is the framework's; afterwards every soldier standing within reach dies with it,
// thrown as by a blast.

#include <vector>

#include "core/Handle.hpp"
#include "fps/DamageableProp.hpp"

namespace enemies {

class DamageableObject final : public sp::ComponentOf<DamageableObject, sp::fps::DamageableProp> {
public:
  // The name scenes and the console know it by.
  static constexpr const char* kTypeName = "DamageableObject";
  // The fields and operations the console reaches.
  static void Reflect(sp::TypeBuilder<DamageableObject>& t);

  // Soldiers closer than this to the dying prop die with it.
  static constexpr float kKillReach = 6.0f;

  // Every live enemy ("EnemyBody"), refreshed each frame; empty before the first frame.
  std::vector<sp::Handle<sp::GameObject>> Enemies;

  // Refreshes the enemies.
  void Update() override;
  // The framework's death, then the soldiers within reach.
  void Die() override;
};

} // namespace enemies
