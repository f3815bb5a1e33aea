#pragma once
// A resupply crate on the ground: the player walking into it takes its rounds into the
// reserves of the guns carried and its grenades and rockets into their banks, and the crate
// is gone.

#include "core/Component.hpp"

namespace player {

class AmmoCrate final : public sp::ComponentOf<AmmoCrate> {
public:
  // The name scenes and the console know it by.
  static constexpr const char* kTypeName = "AmmoCrate";
  // Rounds, grenades and rockets, for the console.
  static void Reflect(sp::TypeBuilder<AmmoCrate>& t);
  // The tag the crates carry, so a player can pick them out.
  static constexpr const char* kTag = "AmmoCrate";
  // The pistol takes this share of a crate's rounds; the rifle and the shotgun take them all.
  static constexpr int kPistolShareDivisor = 2;

  int Rounds = 0;   // added to each carried gun's reserve
  int Grenades = 0; // added to the hand grenades
  int Missiles = 0; // added to the launcher's rockets

  // The player's body walking in takes the supplies once; the crate switches itself off.
  void OnTriggerEnter(sp::Collider& other) override;
};

} // namespace player
