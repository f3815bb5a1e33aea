/*
 * Keeps the counts of loaded and spare rounds on two vectors whose indices serve as bank numbers.
 * Additions go through Fitting with the limit answered by the virtual capacity hooks, so an
 * override changes both what goes in and what Room reports. Takes are clamped to what the bank
 * holds. Adds and takes answer the amount really moved, so a caller should pass on that number and
 * not the one it asked for. Removing a bank also tells the WeaponHolder on the same object.
 */
#include "fps/Inventory.hpp"

#include <algorithm>
#include <limits>

#include "core/DebugLog.hpp"
#include "core/GameObject.hpp"
#include "fps/WeaponHolder.hpp"

namespace sp::fps {

namespace {
constexpr int kNoLimit = std::numeric_limits<int>::max();

// Units that fit: never past the capacity, never past the largest int.
int Fitting(int have, int capacity, int units) {
  if (units <= 0) return 0;
  const int limit = capacity < 0 ? kNoLimit : capacity;
  // A bank already at or over its limit, say 40 of 30, gets 0 here; the subtraction below would
  // otherwise give a negative amount.
  if (have >= limit) return 0;
  // Comparing with the space left avoids computing have + units, which could overflow. With 25
  // held, a capacity of 30 and 10 offered, 5 go in.
  return std::min(units, limit - have);
}
} // namespace

void Inventory::Reflect(TypeBuilder<Inventory>& t) {
  t.Field("weaponBanks", &Inventory::weaponBanks)
      .Field("reserveBanks", &Inventory::reserveBanks)
      .Op("AddUnits", &Inventory::AddUnitsOp)
      .Op("AddReserveUnits", &Inventory::AddReserveUnitsOp)
      .Op("RemoveBank", &Inventory::RemoveBankOp);
}

int Inventory::Capacity(WeaponBank& bank) { return bank.capacity; }

int Inventory::ReserveCapacity(ReserveBank& bank) { return bank.capacity; }

// The pointer aims into the vector, so it must not be kept across anything that resizes
// weaponBanks.
WeaponBank* Inventory::Bank(int bank) {
  if (bank < 0 || bank >= static_cast<int>(weaponBanks.size())) return nullptr;
  return &weaponBanks[static_cast<std::size_t>(bank)];
}

ReserveBank* Inventory::Reserve(int bank) {
  if (bank < 0 || bank >= static_cast<int>(reserveBanks.size())) return nullptr;
  return &reserveBanks[static_cast<std::size_t>(bank)];
}

int Inventory::AddUnits(int bank, int units) {
  WeaponBank* b = Bank(bank);
  if (!b) {
    LogWarning("inventory: no weapon bank {}", bank);
    return 0;
  }
  if (b->removed) return 0;
  const int added = Fitting(b->units, Capacity(*b), units);
  b->units += added;
  return added;
}

int Inventory::TakeUnits(int bank, int units) {
  WeaponBank* b = Bank(bank);
  if (!b || b->removed || units <= 0) return 0;
  // A stored count below zero is treated as empty; without the inner max the take would be
  // negative and the subtraction would raise the count.
  const int taken = std::min(units, std::max(b->units, 0));
  b->units -= taken;
  return taken;
}

int Inventory::Units(int bank) const {
  if (bank < 0 || bank >= static_cast<int>(weaponBanks.size())) return 0;
  const WeaponBank& b = weaponBanks[static_cast<std::size_t>(bank)];
  return b.removed ? 0 : b.units;
}

int Inventory::Room(int bank) {
  WeaponBank* b = Bank(bank);
  if (!b || b->removed) return 0;
  // Asking to fit the largest int makes the answer the whole space left: 12 held of 30 gives 18.
  return Fitting(b->units, Capacity(*b), kNoLimit);
}

void Inventory::RemoveBank(int bank) {
  WeaponBank* b = Bank(bank);
  if (!b) {
    LogWarning("inventory: no weapon bank {} to remove", bank);
    return;
  }
  if (b->removed) return;
  // The flag and the zero count are set before the holder is told, so it finds the bank already
  // removed if it looks, and a nested RemoveBank returns at once.
  b->removed = true;
  b->units = 0;
  if (auto* holder = gameObject().GetComponent<WeaponHolder>()) holder->BankRemoved(bank);
}

bool Inventory::IsRemoved(int bank) const {
  return bank >= 0 && bank < static_cast<int>(weaponBanks.size()) &&
         weaponBanks[static_cast<std::size_t>(bank)].removed;
}

int Inventory::AddReserveUnits(int bank, int units) {
  ReserveBank* b = Reserve(bank);
  if (!b) {
    LogWarning("inventory: no reserve bank {}", bank);
    return 0;
  }
  const int added = Fitting(b->units, ReserveCapacity(*b), units);
  b->units += added;
  return added;
}

int Inventory::TakeReserveUnits(int bank, int units) {
  ReserveBank* b = Reserve(bank);
  if (!b || units <= 0) return 0;
  const int taken = std::min(units, std::max(b->units, 0));
  b->units -= taken;
  return taken;
}

int Inventory::ReserveUnits(int bank) const {
  if (bank < 0 || bank >= static_cast<int>(reserveBanks.size())) return 0;
  return reserveBanks[static_cast<std::size_t>(bank)].units;
}

int Inventory::ReserveIndexOf(const std::string& ammoType) const {
  for (std::size_t i = 0; i < reserveBanks.size(); ++i)
    if (reserveBanks[i].ammoType == ammoType) return static_cast<int>(i);
  return -1;
}

} // namespace sp::fps
