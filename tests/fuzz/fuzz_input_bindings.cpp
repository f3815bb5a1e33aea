// input.json on any text: an error or bindings, and accepted bindings write out and read
// back to the same text.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "input/InputBindings.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto parsed = sp::InputBindings::FromJson(std::string_view(reinterpret_cast<const char*>(data), size));
  const auto* bindings = std::get_if<sp::InputBindings>(&parsed);
  if (!bindings) return 0;
  const std::string text = bindings->ToJson();
  auto again = sp::InputBindings::FromJson(text);
  const auto* back = std::get_if<sp::InputBindings>(&again);
  if (!back || back->ToJson() != text) std::abort();
  return 0;
}
