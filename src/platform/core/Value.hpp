#pragma once
// A loosely typed value: what named messages carry, what reflection reads and writes, and
// what the console prints as JSON.

#include <cstdint>
#include <glm/vec3.hpp>
#include <string>
#include <variant>
#include <vector>

#include "core/Handle.hpp"

namespace sp {

class GameObject;
class Component;

// A reference read from an object-, transform- or component-valued field.
struct ObjectRef {
  Handle<GameObject> object;   // the object (for a component or transform: its object)
  Handle<Component> component; // the component, when the field holds one
  friend bool operator==(const ObjectRef&, const ObjectRef&) = default;
};

class Value;
using ValueList = std::vector<Value>;

class Value {
public:
  using Storage =
      std::variant<std::monostate, bool, std::int64_t, float, double, std::string, glm::vec3, ObjectRef, ValueList>;

  Value() = default;
  Value(bool v) : v_(v) {}
  Value(int v) : v_(std::int64_t{v}) {}
  Value(std::int64_t v) : v_(v) {}
  Value(float v) : v_(v) {}
  Value(double v) : v_(v) {}
  Value(const char* v) : v_(std::string(v)) {}
  Value(std::string v) : v_(std::move(v)) {}
  Value(glm::vec3 v) : v_(v) {}
  Value(ObjectRef v) : v_(v) {}
  Value(ValueList v) : v_(std::move(v)) {}

  [[nodiscard]] bool IsNull() const { return std::holds_alternative<std::monostate>(v_); }
  [[nodiscard]] bool IsBool() const { return std::holds_alternative<bool>(v_); }
  [[nodiscard]] bool IsInt() const { return std::holds_alternative<std::int64_t>(v_); }
  // A real number of either precision.
  [[nodiscard]] bool IsReal() const { return std::holds_alternative<float>(v_) || std::holds_alternative<double>(v_); }
  [[nodiscard]] bool IsNumber() const { return IsInt() || IsReal(); }
  [[nodiscard]] bool IsString() const { return std::holds_alternative<std::string>(v_); }
  [[nodiscard]] bool IsVec3() const { return std::holds_alternative<glm::vec3>(v_); }
  [[nodiscard]] bool IsRef() const { return std::holds_alternative<ObjectRef>(v_); }
  [[nodiscard]] bool IsList() const { return std::holds_alternative<ValueList>(v_); }

  [[nodiscard]] bool AsBool() const { return std::get<bool>(v_); }
  [[nodiscard]] std::int64_t AsInt() const { return std::get<std::int64_t>(v_); }
  // Any number as a double.
  [[nodiscard]] double AsReal() const;
  // Any number as a whole number; a real is truncated toward zero.
  [[nodiscard]] std::int64_t AsTruncatedInt() const;
  [[nodiscard]] const std::string& AsString() const { return std::get<std::string>(v_); }
  [[nodiscard]] glm::vec3 AsVec3() const { return std::get<glm::vec3>(v_); }
  [[nodiscard]] const ObjectRef& AsRef() const { return std::get<ObjectRef>(v_); }
  [[nodiscard]] const ValueList& AsList() const { return std::get<ValueList>(v_); }

  // A short name of the kind held ("int", "real", "string", ...), for error messages.
  [[nodiscard]] const char* KindName() const;
  [[nodiscard]] const Storage& Raw() const { return v_; }

  friend bool operator==(const Value&, const Value&) = default;

private:
  Storage v_;
};

} // namespace sp
