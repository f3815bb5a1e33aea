/*
 * Turns engine values into JSON text and JSON text back into values. FormatReflected walks a type
 * description down to its scalars and references, which go to FormatValue; that picks the spelling
 * by the type held and passes numbers and strings to the small formatters. ParseJson goes the
 * other way through FromJson. The two directions are not mirror images: a vector written as
 * [1,2,3] reads back as a list, an object reference as a plain string.
 */
#include "app/JsonText.hpp"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "app/ObjectPaths.hpp"
#include "core/Charconv.hpp"
#include "core/GameObject.hpp"

namespace app {

std::string FormatFloat(float f) {
  // JSON has no spelling for NaN or infinity, so either becomes null and does not read back as a
  // number.
  if (!std::isfinite(f)) return "null";
  char buf[64];
  auto [end, ec] = sp::ToChars(buf, buf + sizeof buf, f);
  return std::string(buf, end);
}

std::string FormatDouble(double d) {
  if (!std::isfinite(d)) return "null";
  char buf[64];
  auto [end, ec] = sp::ToChars(buf, buf + sizeof buf, d);
  return std::string(buf, end);
}

std::string Quote(std::string_view s) {
  // Bytes that are not valid UTF-8 become the replacement character; the library's default handler
  // would throw instead. Other non-ASCII text stays unescaped.
  return nlohmann::json(std::string(s)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string FormatValue(const sp::Value& v) {
  const auto& raw = v.Raw();
  return std::visit(
      [](const auto& x) -> std::string {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, std::monostate>) return "null";
        else if constexpr (std::is_same_v<T, bool>) return x ? "true" : "false";
        else if constexpr (std::is_same_v<T, std::int64_t>) return std::to_string(x);
        else if constexpr (std::is_same_v<T, float>) return FormatFloat(x);
        else if constexpr (std::is_same_v<T, double>) return FormatDouble(x);
        else if constexpr (std::is_same_v<T, std::string>) return Quote(x);
        else if constexpr (std::is_same_v<T, glm::vec3>)
          return "[" + FormatFloat(x.x) + "," + FormatFloat(x.y) + "," + FormatFloat(x.z) + "]";
        else if constexpr (std::is_same_v<T, sp::ObjectRef>) {
          // A reference that no longer leads to an object is written as null, since there is no
          // path to give.
          sp::GameObject* o = sp::refs::ObjectOf(x);
          return o ? Quote(PathOf(*o)) : "null";
        } else {
          std::string out = "[";
          for (std::size_t i = 0; i < x.size(); ++i) out += (i ? "," : "") + FormatValue(x[i]);
          return out + "]";
        }
      },
      raw);
}

std::string FormatReflected(const void* p, const sp::TypeDesc& type) {
  switch (type.kind) {
    case sp::TypeKind::Scalar:
    case sp::TypeKind::Reference:
      return FormatValue(type.get(p));
    case sp::TypeKind::List: {
      std::string out = "[";
      const std::size_t n = type.size(p);
      // The element and field accessors take a mutable address, hence the const_cast here and
      // below; the walk itself only reads.
      for (std::size_t i = 0; i < n; ++i)
        out += (i ? "," : "") + FormatReflected(type.element(const_cast<void*>(p), i), *type.elementType);
      return out + "]";
    }
    case sp::TypeKind::Record: {
      std::string out = "{";
      for (std::size_t i = 0; i < type.fields.size(); ++i) {
        const auto& f = type.fields[i];
        out += (i ? "," : "") + Quote(f.name) + ":" + FormatReflected(f.address(const_cast<void*>(p)), *f.type);
      }
      return out + "}";
    }
  }
  return "null";
}

namespace {
sp::Value FromJson(const nlohmann::json& j) {
  switch (j.type()) {
    case nlohmann::json::value_t::null:
      return {};
    case nlohmann::json::value_t::boolean:
      return j.get<bool>();
    case nlohmann::json::value_t::number_integer:
      return j.get<std::int64_t>();
    // The parser stores non-negative integers as unsigned, so a plain 5 comes through here and
    // leaves as a signed 5. Above 9223372036854775807 the value becomes a double and may lose its
    // last digits.
    case nlohmann::json::value_t::number_unsigned: {
      const auto u = j.get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return static_cast<double>(u);
      return static_cast<std::int64_t>(u);
    }
    case nlohmann::json::value_t::number_float:
      return j.get<double>();
    case nlohmann::json::value_t::string:
      return j.get<std::string>();
    case nlohmann::json::value_t::array: {
      sp::ValueList list;
      for (const auto& e : j) list.push_back(FromJson(e));
      return list;
    }
    default:
      return {};
  }
}
} // namespace

std::optional<sp::Value> ParseJson(std::string_view text, std::string& error) {
  // With exceptions off, malformed text gives a discarded value, which the next test catches.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    error = "not a JSON value: " + std::string(text);
    return std::nullopt;
  }
  if (j.is_object()) {
    error = "JSON objects are not accepted here: " + std::string(text);
    return std::nullopt;
  }
  return FromJson(j);
}

} // namespace app
