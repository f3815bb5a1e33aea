/*
 * Turns a JSON exception into a short message, with its place in the text when one can be found.
 */
#include "core/JsonErrors.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace sp {

namespace {
// nlohmann's id for "number overflow parsing '...'".
constexpr int kNumberOverflowId = 406;
} // namespace

std::string JsonLineAndColumn(std::string_view text, std::size_t byte) {
  byte = std::min(byte, text.size());
  int line = 1, column = 1;
  for (std::size_t i = 0; i < byte; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return fmt::format("line {}, column {}", line, column);
}

std::string DescribeJsonError(std::string_view text, const nlohmann::json::exception& e) {
  // The library counts bytes from 1, hence the subtraction; 0 stays 0 instead of wrapping round.
  if (const auto* parse = dynamic_cast<const nlohmann::json::parse_error*>(&e))
    return fmt::format("bad JSON at {}", JsonLineAndColumn(text, parse->byte > 0 ? parse->byte - 1 : 0));
  if (e.id == kNumberOverflowId) {
    // The message quotes the number; its first appearance in the text is where it stands.
    const std::string_view what = e.what();
    const auto open = what.find('\'');
    const auto close = what.rfind('\'');
    if (open != std::string_view::npos && close > open) {
      const std::string_view number = what.substr(open + 1, close - open - 1);
      const auto at = text.find(number);
      if (at != std::string_view::npos)
        return fmt::format("number too large ({}) at {}", number, JsonLineAndColumn(text, at));
    }
    // Reached when the message has no quoted number or the text does not contain it.
    return "number too large";
  }
  return e.what();
}

} // namespace sp
