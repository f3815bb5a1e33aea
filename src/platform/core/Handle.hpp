#pragma once
// Weak references to engine objects. Every GameObject and Component owns a slot in one
// process-wide table; a handle names a slot and the generation it saw, so it reads null
// once its target is gone, in O(1), and never points at a later tenant of the same slot.
// The table is touched only on the main thread.

#include <cstdint>
#include <functional>
#include <limits>
#include <type_traits>
#include <vector>

namespace sp {

class Identity;

// A slot and generation pair; the raw form of every handle.
struct HandleKey {
  std::uint32_t slot = std::numeric_limits<std::uint32_t>::max();
  std::uint32_t generation = 0;
  friend bool operator==(const HandleKey&, const HandleKey&) = default;
  // A single number for maps keyed by identity.
  [[nodiscard]] std::uint64_t Packed() const { return (std::uint64_t{slot} << 32) | generation; }
};

// The table of live identities. Generations only grow, so a handle stays safe across engines.
class IdentityTable {
public:
  // Take a free slot for the identity.
  static HandleKey Acquire(Identity* owner);
  // Free the slot; every handle to it reads null from now on.
  static void Release(HandleKey key);
  // The live identity at the key, or null.
  [[nodiscard]] static Identity* Resolve(HandleKey key) {
    auto& e = Entries();
    if (key.slot >= e.size()) return nullptr;
    const Entry& entry = e[key.slot];
    return entry.generation == key.generation ? entry.owner : nullptr;
  }
  // Slots in use (for leak checks in tests).
  [[nodiscard]] static std::size_t LiveCount();

private:
  struct Entry {
    Identity* owner = nullptr;
    std::uint32_t generation = 1;
  };
  static std::vector<Entry>& Entries();
  static std::vector<std::uint32_t>& FreeSlots();
};

// Base of everything a handle can point at. Copying makes a new identity, never shares one.
class Identity {
public:
  Identity() : key_(IdentityTable::Acquire(this)) {}
  Identity(const Identity&) : key_(IdentityTable::Acquire(this)) {}
  Identity& operator=(const Identity&) { return *this; }
  virtual ~Identity() { IdentityTable::Release(key_); }

  // This identity's slot and generation.
  [[nodiscard]] HandleKey Key() const { return key_; }

private:
  HandleKey key_;
};

// A weak, typed reference; reads null once the target is destroyed.
template <class T>
class Handle {
public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* target) {
    if (target) key_ = static_cast<const Identity*>(target)->Key();
  }
  Handle(T& target) : Handle(&target) {}
  // Handles convert along the class hierarchy the way pointers do.
  template <class U>
  requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other) : Handle(other.Get()) {}

  // The target, or null when it is gone.
  [[nodiscard]] T* Get() const { return static_cast<T*>(IdentityTable::Resolve(key_)); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  [[nodiscard]] HandleKey Key() const { return key_; }
  // Point at another target; used when cloning remaps references.
  void Reset(T* target = nullptr) { *this = Handle(target); }

  // Equal when both name the same live target or both read null; needs no complete T.
  friend bool operator==(const Handle& a, const Handle& b) {
    return IdentityTable::Resolve(a.key_) == IdentityTable::Resolve(b.key_);
  }
  friend bool operator==(const Handle& a, std::nullptr_t) { return IdentityTable::Resolve(a.key_) == nullptr; }

private:
  HandleKey key_;
};

} // namespace sp
