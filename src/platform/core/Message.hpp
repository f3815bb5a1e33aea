#pragma once
// Sending declared messages (core/MessageName.hpp); the console and content keep reaching
// operations by the name itself.

#include <type_traits>

#include "core/GameObject.hpp"
#include "core/MessageName.hpp"
#include "core/Value.hpp"

namespace sp {

// Deliver to every component of the object that declares the message.
template <class Arg>
requires(!std::is_void_v<Arg>) void Send(const GameObject& to, const Message<Arg>& m, const Arg& arg) {
  to.SendMessage(m.name, Value(arg));
}
inline void Send(const GameObject& to, const Message<>& m) { to.SendMessage(m.name); }

// Deliver to the object, then to each ancestor in turn.
template <class Arg>
requires(!std::is_void_v<Arg>) void SendUpwards(const GameObject& to, const Message<Arg>& m, const Arg& arg) {
  to.SendMessageUpwards(m.name, Value(arg));
}
inline void SendUpwards(const GameObject& to, const Message<>& m) { to.SendMessageUpwards(m.name); }

} // namespace sp
