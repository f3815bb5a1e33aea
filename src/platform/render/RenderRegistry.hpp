#pragma once
// The renderer's list of one kind of component that is enabled and active, kept by the
// components themselves from OnEnable/OnDisable so a frame never scans the whole scene.
// Entries are weak handles: a component that vanished without leaving is skipped and dropped.

#include <cstddef>
#include <vector>

#include "core/Handle.hpp"

namespace sp {

// A component's place in a registry; a copy (a clone from a template) starts unlisted.
struct TrackSlot {
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::size_t index = kNone;
  TrackSlot() = default;
  TrackSlot(const TrackSlot&) {}
  TrackSlot& operator=(const TrackSlot&) { return *this; }
};

template <class T>
class RenderRegistry {
public:
  // List the component once; listing it again changes nothing.
  void Add(T& c) {
    TrackSlot& slot = c.trackSlot_;
    if (slot.index < items_.size() && items_[slot.index].Get() == &c) return;
    slot.index = items_.size();
    items_.emplace_back(&c);
  }
  // Take the component off the list (the last entry moves into its place).
  void Remove(T& c) {
    TrackSlot& slot = c.trackSlot_;
    if (slot.index >= items_.size() || items_[slot.index].Get() != &c) return;
    RemoveAt(slot.index);
    slot.index = TrackSlot::kNone;
  }
  // Visit every live entry; entries whose component is gone are dropped on the way.
  template <class F>
  void ForEach(F&& fn) {
    for (std::size_t i = 0; i < items_.size();) {
      T* c = items_[i].Get();
      if (!c) {
        RemoveAt(i);
        continue;
      }
      fn(*c);
      ++i;
    }
  }
  [[nodiscard]] std::size_t Size() const { return items_.size(); }
  void Clear() { items_.clear(); }

private:
  void RemoveAt(std::size_t i) {
    if (i + 1 != items_.size()) {
      items_[i] = items_.back();
      if (T* moved = items_[i].Get()) moved->trackSlot_.index = i;
    }
    items_.pop_back();
  }

  std::vector<Handle<T>> items_;
};

} // namespace sp
