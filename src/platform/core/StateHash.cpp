/*
 * Reduces the engine's current state to one 64-bit hash per named part, so that two states can be
 * compared and the parts that differ named. HashState feeds the clock, random streams, scene
 * objects, components and engine systems into a StateHasher for each part, reaching component
 * fields through their reflected types. CombinedHash folds the resulting list into one number,
 * while DifferingSystems walks two such lists side by side and needs both sorted by name. Hashing
 * depends on order, so equal states must add their values in the same sequence.
 */
#include "core/StateHash.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <map>
#include <unordered_map>

#include "core/BitCast.hpp"
#include "core/Component.hpp"
#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "core/Reflection.hpp"
#include "core/Transform.hpp"

namespace sp {

namespace {
constexpr std::uint64_t kMul = 0x9e3779b97f4a7c15ull;

// Each xor-shift and each multiplication by an odd constant is reversible, so different inputs
// never meet in the same result here.
std::uint64_t Mix(std::uint64_t z) {
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

void HashValue(StateHasher& h, const Value& v);

void HashRef(StateHasher& h, const ObjectRef& r) {
  // A reference counts by what it points at, never by an address or a serial number (those
  // differ between two engines in one process).
  const GameObject* o = r.object.Get();
  h.Add(o != nullptr);
  if (o) h.Add(o->name());
  const Component* c = r.component.Get();
  h.Add(c != nullptr);
  if (c) h.Add(c->Type().name);
}

void HashValue(StateHasher& h, const Value& v) {
  if (v.IsNull()) h.Add(std::uint64_t{0x6e756c6c});
  else if (v.IsBool()) h.Add(v.AsBool());
  else if (v.IsInt()) h.Add(v.AsInt());
  else if (v.IsReal()) h.Add(v.AsReal());
  else if (v.IsString()) h.Add(v.AsString());
  else if (v.IsVec3()) h.Add(v.AsVec3());
  else if (v.IsRef()) HashRef(h, v.AsRef());
  else if (v.IsList()) {
    // The length goes in first to keep nesting apart: [[1],[2]] adds 2,1,1,1,2 but [[1,2],[]] adds
    // 2,2,1,2,0.
    h.Add(static_cast<std::uint64_t>(v.AsList().size()));
    for (const Value& e : v.AsList()) HashValue(h, e);
  }
}

void HashReflected(StateHasher& h, void* p, const TypeDesc& type) {
  // A type's own hash function replaces the walk by kind entirely.
  if (type.hash) {
    type.hash(p, h);
    return;
  }
  switch (type.kind) {
    case TypeKind::Scalar:
    case TypeKind::Reference:
      HashValue(h, type.get(p));
      return;
    case TypeKind::List: {
      const std::size_t n = type.size(p);
      h.Add(static_cast<std::uint64_t>(n));
      for (std::size_t i = 0; i < n; ++i) HashReflected(h, type.element(p, i), *type.elementType);
      return;
    }
    case TypeKind::Record:
      for (const FieldInfo& f : type.fields) HashReflected(h, f.address(p), *f.type);
      return;
  }
}

void HashComponent(StateHasher& h, Component& c) {
  h.Add(c.enabled());
  // Goes from the concrete type up through its bases, so inherited fields count too.
  for (const TypeInfo* t = &c.Type(); t; t = t->base)
    for (const FieldInfo& f : t->fields) HashReflected(h, f.address(static_cast<void*>(&c)), *f.type);
}
} // namespace

// One multiply a value keeps a frame's hash cheap; value() mixes the whole state at the end.
void StateHasher::Add(std::uint64_t v) {
  // Rotating the old state before the xor makes order matter: a then b gives another state than b
  // then a.
  state_ = (std::rotl(state_, 23) ^ v) * kMul;
  ++count_;
}

void StateHasher::Add(float v) {
  // Values that compare alike must hash alike: every NaN becomes one bit pattern, and -0.0f, which
  // equals 0.0f, becomes +0.0f.
  if (std::isnan(v)) v = std::numeric_limits<float>::quiet_NaN();
  if (v == 0.0f) v = 0.0f;
  Add(static_cast<std::uint64_t>(BitCast<std::uint32_t>(v)));
}

void StateHasher::Add(double v) {
  if (std::isnan(v)) v = std::numeric_limits<double>::quiet_NaN();
  if (v == 0.0) v = 0.0;
  Add(BitCast<std::uint64_t>(v));
}

void StateHasher::Add(std::string_view s) {
  // Packing alone would confuse "a" with a zero byte followed by "a", as both give the word 0x61;
  // the length separates them. Ten characters add 10, one full word and one word of two bytes.
  Add(static_cast<std::uint64_t>(s.size()));
  std::uint64_t word = 0;
  int filled = 0;
  for (char ch : s) {
    word = (word << 8) | static_cast<unsigned char>(ch);
    if (++filled == 8) {
      Add(word);
      word = 0;
      filled = 0;
    }
  }
  if (filled) Add(word);
}

void StateHasher::Add(glm::vec3 v) {
  Add(v.x);
  Add(v.y);
  Add(v.z);
}

void StateHasher::Add(glm::quat q) {
  Add(q.w);
  Add(q.x);
  Add(q.y);
  Add(q.z);
}

std::uint64_t StateHasher::value() const { return Mix(state_ ^ count_); }

StateHashes HashState(Engine& engine) {
  // Map nodes stay put on insertion, so the references and pointers to parts taken below remain
  // valid as more are added.
  std::map<std::string, StateHasher, std::less<>> parts;

  StateHasher& clock = parts["clock"];
  const Time& time = engine.time();
  clock.Add(time.frameCount());
  clock.Add(time.time());
  clock.Add(time.unscaledTime());
  clock.Add(time.fixedTime());
  clock.Add(time.timeScale());
  clock.Add(static_cast<std::uint64_t>(engine.scheduler().PendingCallCount()));
  clock.Add(static_cast<std::uint64_t>(engine.scheduler().RoutineCount()));

  engine.HashRandomStreams(parts["random"]);

  // Objects in creation order, which the same frames always repeat. An object's own pose is
  // hashed (its world pose follows from those of its parents); components go to the part of
  // their type, found by the type's address only within this call.
  StateHasher& objects = parts["objects"];
  std::unordered_map<const TypeInfo*, StateHasher*> byType;
  std::uint64_t ordinal = 0;
  for (const auto& owned : engine.scene().Objects()) {
    GameObject& o = *owned;
    ++ordinal;
    objects.Add(o.name());
    objects.Add(o.activeSelf());
    const Transform& t = o.transform();
    objects.Add(t.localPosition());
    objects.Add(t.localRotation());
    objects.Add(t.localScale());
    for (const auto& c : o.Components()) {
      const TypeInfo& type = c->Type();
      // A new slot starts null and is filled on the type's first component; later ones skip the
      // lookup by name.
      StateHasher*& part = byType[&type];
      if (!part) part = &parts[type.name];
      // The ordinal ties the fields to their object, so the same component on object 2 instead of
      // 1 changes the hash.
      part->Add(ordinal);
      HashComponent(*part, *c);
    }
  }

  engine.HashSystems([&parts](std::string_view name) -> StateHasher& {
    // A system using an existing part's name adds to that part.
    auto it = parts.find(name);
    if (it == parts.end()) it = parts.emplace(std::string(name), StateHasher{}).first;
    return it->second;
  });

  StateHashes out;
  out.reserve(parts.size());
  // The map iterates by name, which gives the sorted list DifferingSystems relies on.
  for (const auto& [name, h] : parts) out.push_back({name, h.value()});
  return out;
}

std::uint64_t CombinedHash(const StateHashes& hashes) {
  StateHasher h;
  for (const SystemHash& s : hashes) {
    h.Add(s.name);
    h.Add(s.hash);
  }
  return h.value();
}

std::vector<std::string> DifferingSystems(const StateHashes& a, const StateHashes& b) {
  std::vector<std::string> out;
  std::size_t i = 0, j = 0;
  while (i < a.size() || j < b.size()) {
    // A part found in only one list counts as differing. With a = clock, objects and b = clock,
    // random, the clock hashes are compared, then objects and random are both reported.
    if (j == b.size() || (i < a.size() && a[i].name < b[j].name)) out.push_back(a[i++].name);
    else if (i == a.size() || b[j].name < a[i].name) out.push_back(b[j++].name);
    else {
      if (a[i].hash != b[j].hash) out.push_back(a[i].name);
      ++i;
      ++j;
    }
  }
  return out;
}

} // namespace sp
