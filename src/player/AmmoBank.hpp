#pragma once
// The player's inventory with the game's magazine rule: a gun's capacity is its magazine size
// in force (from the upgrades), whatever the bank was set up with.

#include "fps/Inventory.hpp"

namespace player {

class AmmoBank final : public sp::ComponentOf<AmmoBank, sp::fps::Inventory> {
public:
  // The name scenes and the console know it by.
  static constexpr const char* kTypeName = "AmmoBank";
  // No fields of its own for the console.
  static void Reflect(sp::TypeBuilder<AmmoBank>&) {}

  // Weapon bank order of the player.
  static constexpr int kPistol = 0, kAssaultRifle = 1, kShotgun = 2, kGrenades = 3, kRocketLauncher = 4;

  // The magazine size in force for the bank's gun, else the bank's own capacity.
  [[nodiscard]] int Capacity(sp::fps::WeaponBank& bank) override;
};

} // namespace player
