#pragma once
// A message or operation name declared once with the type of its argument, so a misspelt name
// or a wrong argument fails to compile. Senders use it with the functions of core/Message.hpp
// and the delayed calls of Component; receivers name it in their reflection table, which
// checks the operation's parameter against it.

#include <string_view>

namespace sp {

// A message or operation name with its argument type (void: none).
template <class Arg = void>
struct Message {
  using Argument = Arg;
  std::string_view name;
};

} // namespace sp
