#pragma once
// A destructible prop: hit points like any damage handler, and at its death either removed
// (after removeDelay) or, when it respawns, hidden with its health refilled and shown again
// respawnDelay seconds later.

#include "fps/DamageHandler.hpp"

namespace sp::fps {

class DamageableProp : public ComponentOf<DamageableProp, DamageHandler> {
public:
  static constexpr const char* kTypeName = "FpsDamageableProp";
  static void Reflect(TypeBuilder<DamageableProp>& t);
  // Its own delayed return after a death, by its declared name.
  static constexpr Message<> kRespawn{"Respawn"};

  bool respawn = false;
  float respawnDelay = 10.0f; // seconds of scaled time hidden before coming back
  float removeDelay = 0.0f;   // seconds before a prop that does not respawn is removed
  int deaths = 0;             // times it has died (the console and tests read it)

  void Die() override;
  // Show the prop again with full health (a delayed call after a death).
  void Respawn();
  // After the prop came back.
  virtual void OnRespawned() {}
};

} // namespace sp::fps
