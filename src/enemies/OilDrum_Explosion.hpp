#pragma once
// An explosive oil drum: a player's shot makes it blow up, and 0.3 s later every enemy
// within 8 units is killed (soldiers) or takes 50 points (tanks on standby, helicopters).
// The drum's collider stays until it is removed a second later, so a second shot in that
// time blows it up again.

#include <vector>

#include "core/Component.hpp"
#include "core/Handle.hpp"

namespace sp {
class GameObject;
}

namespace enemies {

class OilDrum_Explosion final : public sp::ComponentOf<OilDrum_Explosion> {
public:
  // The name scenes and the console know it by.
  static constexpr const char* kTypeName = "OilDrum_Explosion";
  // The fields and operations the console reaches.
  static void Reflect(sp::TypeBuilder<OilDrum_Explosion>& t);

  static constexpr float kReach = 8.0f;          // enemies nearer than this are hit
  static constexpr double kDelay = 0.3;          // seconds from the blast to the damage
  static constexpr double kRemoveDelay = 1.0;    // seconds from the damage to the drum's removal
  static constexpr int kVehicleDamage = 50;      // "Dg" points sent to vehicles caught
  static constexpr double kEffectLifetime = 3.0; // seconds the explosion effect stays

  sp::Handle<sp::GameObject> Explosion;            // the explosion effect's template
  std::vector<sp::Handle<sp::GameObject>> Enemies; // every "EnemyBody", each frame once exploded
  bool E_Check = false;                            // has exploded

  // Refreshes the enemies once exploded.
  void Update() override;
  // Blow up: the effect, the drum's look off, the delayed damage.
  void Explode();
  // The damage around the drum after the delay, then the drum's removal.
  sp::Routine Kill_All();
};

} // namespace enemies
