/*
 * Refreshes a bank's capacity from the upgrades on every call and stores it in the bank; without
 * an item type or upgrades, the capacity already stored is returned.
 */
#include "player/AmmoBank.hpp"

#include "player/UpGrades.hpp"

namespace player {

int AmmoBank::Capacity(sp::fps::WeaponBank& bank) {
  if (bank.itemType.empty()) return bank.capacity;
  const UpGrades* up = UpGrades::Instance.Get();
  if (!up) return bank.capacity;
  if (bank.displayName == "pistol") bank.capacity = up->PriamryWeaponMagazine;
  else if (bank.displayName == "assault rifle") bank.capacity = up->SecondaryWeapon_M4A1_Magazine;
  else if (bank.displayName == "shotgun") bank.capacity = up->SecondaryWeapon_ShotGun_Magazine;
  return bank.capacity;
}

} // namespace player
