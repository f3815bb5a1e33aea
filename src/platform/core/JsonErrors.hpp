#pragma once
// One wording for what went wrong in a JSON data file, with the place (line and column).

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace sp {

// "line 3, column 7" (both from 1) of a byte offset in the text.
[[nodiscard]] std::string JsonLineAndColumn(std::string_view text, std::size_t byte);

// What a parse of `text` threw, with its place: "bad JSON at line 3, column 7" for a syntax
// error, "number too large at line 1, column 38" for a number no type holds (1e999).
[[nodiscard]] std::string DescribeJsonError(std::string_view text, const nlohmann::json::exception& e);

} // namespace sp
