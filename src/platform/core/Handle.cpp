/*
 * Hands out slots, reusing the most recently freed one first, and retires old keys by raising the
 * slot's generation. A first key {0, 1} stops matching after Release makes the generation 2.
 */
#include "core/Handle.hpp"

namespace sp {

std::vector<IdentityTable::Entry>& IdentityTable::Entries() {
  // Built on first use, so identities created during static initialisation find a table.
  static std::vector<Entry> entries;
  return entries;
}

std::vector<std::uint32_t>& IdentityTable::FreeSlots() {
  static std::vector<std::uint32_t> free;
  return free;
}

HandleKey IdentityTable::Acquire(Identity* owner) {
  auto& entries = Entries();
  auto& free = FreeSlots();
  std::uint32_t slot;
  if (!free.empty()) {
    slot = free.back();
    free.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(entries.size());
    entries.emplace_back();
  }
  entries[slot].owner = owner;
  return {slot, entries[slot].generation};
}

void IdentityTable::Release(HandleKey key) {
  auto& entries = Entries();
  // A second release of one key stops here, which keeps a slot from entering the free list twice.
  if (key.slot >= entries.size() || entries[key.slot].generation != key.generation) return;
  entries[key.slot].owner = nullptr;
  ++entries[key.slot].generation;
  FreeSlots().push_back(key.slot);
}

std::size_t IdentityTable::LiveCount() { return Entries().size() - FreeSlots().size(); }

} // namespace sp
