#pragma once
// A typed signal: receivers connect a function and get every emission until their connection
// ends (it ends when the Connection object goes, or on Disconnect). Emission walks a snapshot,
// so a receiver may connect or disconnect receivers (itself included) while it runs; one
// disconnected during an emission is not called after that.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace sp {

// Ends a receiver's connection when it goes. Moving hands the connection over; a copy is not
// connected (a component copied from a template makes its own connections when it wakes).
class Connection {
public:
  Connection() = default;
  explicit Connection(std::function<void()> disconnect) : disconnect_(std::move(disconnect)) {}
  Connection(const Connection&) {}
  Connection& operator=(const Connection& o) {
    if (this != &o) Disconnect();
    return *this;
  }
  Connection(Connection&& o) noexcept : disconnect_(std::exchange(o.disconnect_, nullptr)) {}
  Connection& operator=(Connection&& o) noexcept {
    if (this != &o) {
      Disconnect();
      disconnect_ = std::exchange(o.disconnect_, nullptr);
    }
    return *this;
  }
  ~Connection() { Disconnect(); }
  // End the connection now (again: nothing).
  void Disconnect() {
    if (auto d = std::exchange(disconnect_, nullptr)) d();
  }
  [[nodiscard]] bool Connected() const { return static_cast<bool>(disconnect_); }

private:
  std::function<void()> disconnect_;
};

template <class... Args>
class Signal {
public:
  Signal() = default;
  // A copy has no receivers (a component copied from a template starts unheard).
  Signal(const Signal&) {}
  Signal& operator=(const Signal&) = delete;

  // Connect a receiver; it is called on each emission while the returned connection lives.
  // The connection may outlive the signal (then ending it does nothing).
  [[nodiscard]] Connection Connect(std::function<void(Args...)> fn) {
    const std::uint64_t id = ++state_->nextId;
    state_->slots.push_back({id, std::make_shared<std::function<void(Args...)>>(std::move(fn))});
    std::weak_ptr<State> weak = state_;
    return Connection([weak, id] {
      if (auto s = weak.lock()) std::erase_if(s->slots, [id](const Slot& slot) { return slot.id == id; });
    });
  }

  // Call every connected receiver, in the order they connected.
  void Emit(Args... args) const {
    const std::vector<Slot> snapshot = state_->slots;
    for (const Slot& slot : snapshot) {
      const bool still =
          std::any_of(state_->slots.begin(), state_->slots.end(), [&](const Slot& s) { return s.id == slot.id; });
      if (still) (*slot.fn)(args...);
    }
  }

  [[nodiscard]] std::size_t ReceiverCount() const { return state_->slots.size(); }

private:
  struct Slot {
    std::uint64_t id;
    std::shared_ptr<std::function<void(Args...)>> fn;
  };
  struct State {
    std::vector<Slot> slots;
    std::uint64_t nextId = 0;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace sp
