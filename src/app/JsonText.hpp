#pragma once
// The console's JSON: numbers in the shortest form that reads back to the same value,
// strings escaped, vectors as [x,y,z], object references as their paths.

#include <optional>
#include <string>
#include <string_view>

#include "core/Reflection.hpp"
#include "core/Value.hpp"

namespace app {

// Shortest text that reads back to the same float ("0.39999986", "12.4", "1").
std::string FormatFloat(float f);
std::string FormatDouble(double d); // the same for a double
// A JSON string literal.
std::string Quote(std::string_view s);
// A value as JSON; references are written as the path of their object.
std::string FormatValue(const sp::Value& v);
// A reflected value of any shape (scalar, reference, list, record) as JSON.
std::string FormatReflected(const void* p, const sp::TypeDesc& type);

// Parse one JSON value; null answer with `error` set on a malformed text.
std::optional<sp::Value> ParseJson(std::string_view text, std::string& error);

} // namespace app
