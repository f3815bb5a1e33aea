#pragma once
// What the character carries: weapon banks (the rounds loaded in a weapon, or a stock of
// throwables; each has an item type and a display name) and reserve banks (spare ammunition by
// type, loaded into weapons on reload). Banks are addressed by index, and a removed bank keeps
// its slot (it reads empty and takes nothing), so the indices of the others never move.

#include <string>
#include <vector>

#include "core/Component.hpp"

namespace sp::fps {

// A capacity below zero means no limit.
inline constexpr int kUnlimited = -1;

// Rounds in one weapon or a stock of one consumable.
struct WeaponBank {
  std::string itemType; // empty for a bank that holds no item
  std::string displayName;
  int units = 0;
  int capacity = kUnlimited;
  bool removed = false; // taken out of the inventory; its weapon left the weapon list
  static void Reflect(RecordBuilder<WeaponBank>& b) {
    b.Field("itemType", &WeaponBank::itemType)
        .Field("displayName", &WeaponBank::displayName)
        .Field("units", &WeaponBank::units)
        .Field("capacity", &WeaponBank::capacity)
        .Field("removed", &WeaponBank::removed);
  }
};

// Spare rounds of one ammunition type.
struct ReserveBank {
  std::string ammoType;
  int units = 0;
  int capacity = kUnlimited;
  static void Reflect(RecordBuilder<ReserveBank>& b) {
    b.Field("ammoType", &ReserveBank::ammoType)
        .Field("units", &ReserveBank::units)
        .Field("capacity", &ReserveBank::capacity);
  }
};

class Inventory : public ComponentOf<Inventory> {
public:
  static constexpr const char* kTypeName = "FpsInventory";
  static void Reflect(TypeBuilder<Inventory>& t);

  std::vector<WeaponBank> weaponBanks;
  std::vector<ReserveBank> reserveBanks;

  // --- Capacity rules (a game changes them) ---
  // How many units the weapon bank can hold; the default answers its capacity field.
  [[nodiscard]] virtual int Capacity(WeaponBank& bank);
  // How many units the reserve bank can hold; the default answers its capacity field.
  [[nodiscard]] virtual int ReserveCapacity(ReserveBank& bank);

  // --- Weapon banks (an index out of range or a removed bank changes nothing) ---
  // Add up to `units`, saturating at the capacity; answers how many went in.
  int AddUnits(int bank, int units);
  // Take up to `units`; answers how many came out.
  int TakeUnits(int bank, int units);
  [[nodiscard]] int Units(int bank) const;
  // Room left before the capacity (a large number when unlimited).
  [[nodiscard]] int Room(int bank);
  // Take the bank out: it empties, takes nothing from now on, and its weapon leaves the list.
  void RemoveBank(int bank);
  [[nodiscard]] bool IsRemoved(int bank) const;
  [[nodiscard]] WeaponBank* Bank(int bank);

  // --- Reserve banks ---
  int AddReserveUnits(int bank, int units);
  int TakeReserveUnits(int bank, int units);
  [[nodiscard]] int ReserveUnits(int bank) const;
  [[nodiscard]] ReserveBank* Reserve(int bank);
  // The first reserve bank of the ammunition type, or -1.
  [[nodiscard]] int ReserveIndexOf(const std::string& ammoType) const;

  // The named-operation forms (no answer).
  void AddUnitsOp(int bank, int units) { AddUnits(bank, units); }
  void AddReserveUnitsOp(int bank, int units) { AddReserveUnits(bank, units); }
  void RemoveBankOp(int bank) { RemoveBank(bank); }
};

} // namespace sp::fps
