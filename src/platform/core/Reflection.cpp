/*
 * Converts loose values into typed fields and answers questions about reflected types. Each
 * conversion returns an empty string on success or the reason for refusal, and writes `out` only
 * on success. Type lookups start at the most derived type and follow `base`, using the name tables
 * that Index builds. Remap walks the same chain and descends through lists and records to reach
 * each reference.
 */
#include "core/Reflection.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace sp {

namespace {
std::string Expected(const char* what, const Value& v) {
  return std::string("expected a ") + what + ", got a " + v.KindName();
}

// Whether a number converts to a finite float (a float field never takes an infinity or a NaN
// from outside: one would spread through positions and physics).
bool FitsFloat(const Value& v) {
  // Compared as a double, before any narrowing: 1e39 is finite here but beyond the largest float,
  // about 3.4e38, so it is refused.
  const double d = v.AsReal();
  return std::isfinite(d) && std::abs(d) <= static_cast<double>(std::numeric_limits<float>::max());
}
constexpr const char* kOutOfFloatRange = "number beyond the range of a float";
} // namespace

namespace convert {
std::string To(const Value& v, std::int64_t& out) {
  if (!v.IsNumber()) return Expected("whole number", v);
  out = v.AsTruncatedInt();
  return {};
}
std::string To(const Value& v, int& out) {
  std::int64_t wide = 0;
  // Goes through the 64-bit overload so that 3000000000 is reported as out of range instead of
  // being narrowed into a different int.
  if (auto err = To(v, wide); !err.empty()) return err;
  if (wide > std::numeric_limits<int>::max() || wide < std::numeric_limits<int>::min())
    return "whole number out of the 32-bit range";
  out = static_cast<int>(wide);
  return {};
}
std::string To(const Value& v, double& out) {
  if (!v.IsNumber()) return Expected("number", v);
  if (!std::isfinite(v.AsReal())) return "number that is not finite";
  out = v.AsReal();
  return {};
}
std::string To(const Value& v, float& out) {
  if (!v.IsNumber()) return Expected("number", v);
  if (!FitsFloat(v)) return kOutOfFloatRange;
  out = static_cast<float>(v.AsReal());
  return {};
}
std::string To(const Value& v, bool& out) {
  // Numbers do not stand in for booleans: 0 and 1 are refused.
  if (!v.IsBool()) return Expected("true or false", v);
  out = v.AsBool();
  return {};
}
std::string To(const Value& v, std::string& out) {
  if (!v.IsString()) return Expected("string", v);
  out = v.AsString();
  return {};
}
std::string To(const Value& v, glm::vec3& out) {
  if (v.IsVec3()) {
    const glm::vec3 in = v.AsVec3();
    if (!std::isfinite(in.x) || !std::isfinite(in.y) || !std::isfinite(in.z)) return kOutOfFloatRange;
    out = in;
    return {};
  }
  // A list of exactly three numbers is accepted as well as a vector value; other lengths or
  // element kinds fall through to the "expected" message.
  if (v.IsList() && v.AsList().size() == 3 &&
      std::all_of(v.AsList().begin(), v.AsList().end(), [](const Value& e) { return e.IsNumber(); })) {
    const auto& l = v.AsList();
    if (!std::all_of(l.begin(), l.end(), FitsFloat)) return kOutOfFloatRange;
    out = {static_cast<float>(l[0].AsReal()), static_cast<float>(l[1].AsReal()), static_cast<float>(l[2].AsReal())};
    return {};
  }
  return Expected("vector [x,y,z]", v);
}

namespace {
template <class V>
std::string ToVector(const Value& v, V& out, const char* what) {
  // Shape and element kinds are checked before ranges, so [1, "a"] is reported as the wrong kind
  // of value, not as a number out of range.
  if (!v.IsList() || v.AsList().size() != static_cast<std::size_t>(V::length()) ||
      !std::all_of(v.AsList().begin(), v.AsList().end(), [](const Value& e) { return e.IsNumber(); }))
    return Expected(what, v);
  if (!std::all_of(v.AsList().begin(), v.AsList().end(), FitsFloat)) return kOutOfFloatRange;
  for (int i = 0; i < V::length(); ++i) out[i] = static_cast<float>(v.AsList()[static_cast<std::size_t>(i)].AsReal());
  return {};
}
} // namespace

std::string To(const Value& v, glm::vec2& out) { return ToVector(v, out, "vector [x,y]"); }
std::string To(const Value& v, glm::vec4& out) { return ToVector(v, out, "vector [x,y,z,w]"); }
} // namespace convert

const FieldInfo* TypeDesc::FindField(std::string_view n) const {
  for (const auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

void TypeDesc::Remap(void* p, const RefRemapper& map) const {
  // Skips whole branches without references, so a long list of plain numbers is never walked.
  if (!holdsReferences) return;
  switch (kind) {
    case TypeKind::Scalar:
      return;
    case TypeKind::Reference:
      remap(p, map);
      return;
    case TypeKind::List: {
      const std::size_t n = size(p);
      for (std::size_t i = 0; i < n; ++i) elementType->Remap(element(p, i), map);
      return;
    }
    case TypeKind::Record:
      for (const auto& f : fields) f.type->Remap(f.address(p), map);
      return;
  }
}

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
  for (const TypeInfo* t = this; t; t = t->base) {
    // The nearest type wins, so a derived field hides a base field of the same name. The pointer
    // leads into the `fields` vector and holds only while that vector is not reallocated.
    if (auto it = t->fieldIndex_.find(std::string(n)); it != t->fieldIndex_.end()) return &t->fields[it->second];
  }
  return nullptr;
}

const OpInfo* TypeInfo::FindOp(std::string_view n) const {
  for (const TypeInfo* t = this; t; t = t->base) {
    if (auto it = t->opIndex_.find(std::string(n)); it != t->opIndex_.end()) return &t->ops[it->second];
  }
  return nullptr;
}

bool TypeInfo::Is(const TypeInfo& other) const {
  // Compares addresses, not names, so a type must be described by one TypeInfo object.
  for (const TypeInfo* t = this; t; t = t->base)
    if (t == &other) return true;
  return false;
}

void TypeInfo::Remap(Component& c, const RefRemapper& map) const {
  for (const TypeInfo* t = this; t; t = t->base) {
    // The flag covers a type's own fields only, so a type without references is passed over while
    // its bases are still visited.
    if (!t->holdsReferences) continue;
    for (const auto& f : t->fields) f.type->Remap(f.address(static_cast<void*>(&c)), map);
  }
}

// Must run once `ops` and `fields` are complete, since lookups use the positions stored here. For
// a repeated name, emplace keeps the first entry.
void TypeInfo::Index() {
  for (std::size_t i = 0; i < ops.size(); ++i) opIndex_.emplace(ops[i].name, i);
  for (std::size_t i = 0; i < fields.size(); ++i) fieldIndex_.emplace(fields[i].name, i);
  holdsReferences =
      std::any_of(fields.begin(), fields.end(), [](const FieldInfo& f) { return f.type->holdsReferences; });
}

namespace {
std::map<std::string, const TypeInfo*, std::less<>>& Types() {
  // A local static, so types can register during static initialisation whatever the order of the
  // source files.
  static std::map<std::string, const TypeInfo*, std::less<>> types;
  return types;
}
} // namespace

// Stores the pointer alone, so the TypeInfo must outlive its use through the registry. A later
// type with the same name replaces the earlier one.
void TypeRegistry::Add(const TypeInfo* info) { Types()[info->name] = info; }

const TypeInfo* TypeRegistry::Find(std::string_view name) {
  auto& types = Types();
  auto it = types.find(name);
  return it == types.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
  std::vector<const TypeInfo*> all;
  // The map is sorted, so the result comes in name order, not in order of registration.
  for (const auto& [name, info] : Types()) all.push_back(info);
  return all;
}

} // namespace sp
