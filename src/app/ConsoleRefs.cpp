/*
 * Resolves console reference strings against the live scene, looking everything up afresh on each
 * call. Object sends a bare path straight to the path resolver and everything else through Field.
 * Field splits the reference, finds the component that owns the member, looks up its first field
 * and lets Walk follow the remaining steps. Each failure returns false or null and leaves a
 * message in error, so callers test the result before they use anything else.
 */
#include "app/ConsoleRefs.hpp"

#include <charconv>

#include "app/ObjectPaths.hpp"
#include "core/Scene.hpp"

namespace app {

bool ConsoleRefs::SplitMember(std::string_view reference, std::string_view& owner, std::string_view& member,
                              std::string& error) {
  std::size_t from = 0;
  // Dots inside an object path must not end the type name, so the search starts after the colon:
  // in "/A.b:Gun.ammo" it starts at 5 and finds the dot at 8.
  if (!reference.empty() && reference.front() == '/') {
    const std::size_t colon = reference.find(':');
    if (colon == std::string_view::npos) {
      error = "expected /Path:Type.name, got " + std::string(reference);
      return false;
    }
    from = colon + 1;
  }
  const std::size_t dot = reference.find('.', from);
  // Both sides of the dot must be non-empty: ".ammo" and "Gun." fail here.
  if (dot == std::string_view::npos || dot == from || dot + 1 >= reference.size()) {
    error = "expected Type.name, got " + std::string(reference);
    return false;
  }
  // The owner keeps its path prefix because Component parses it again. Both views point into the
  // caller's text and must not outlive it.
  owner = reference.substr(0, dot);
  member = reference.substr(dot + 1);
  return true;
}

sp::Component* ConsoleRefs::Component(std::string_view reference, std::string& error) const {
  sp::GameObject* on = nullptr;
  std::string_view typeName = reference;
  if (!reference.empty() && reference.front() == '/') {
    const std::size_t colon = reference.find(':');
    on = ResolvePath(scene_, reference.substr(0, colon), error);
    if (!on) return nullptr;
    typeName = reference.substr(colon + 1);
  }
  const sp::TypeInfo* type = sp::TypeRegistry::Find(typeName);
  if (!type) {
    error = "unknown type " + std::string(typeName);
    return nullptr;
  }
  auto matches = [type](const sp::Component& c) { return c.Type().Is(*type); };
  // A path confines the search to that one object; the shared instance and the rest of the scene
  // are not tried.
  if (on) {
    for (const auto& c : on->Components())
      if (matches(*c)) return c.get();
    error = PathOf(*on) + " carries no " + std::string(typeName);
    return nullptr;
  }
  // A shared instance whose object is being destroyed is passed over, and the scan below may find
  // another.
  if (type->instance)
    if (sp::Component* shared = type->instance(); shared && !shared->gameObject().IsDestroying()) return shared;
  for (const auto& o : scene_.Objects()) {
    if (o->IsDestroying()) continue;
    for (const auto& c : o->Components())
      if (matches(*c)) return c.get();
  }
  error = "no live " + std::string(typeName);
  return nullptr;
}

namespace {
// Walks "name[2].sub[0]" from a field; answers false with an error on a bad step.
bool Walk(std::string_view rest, FieldTarget& t, std::string& error) {
  while (!rest.empty()) {
    if (rest.front() == '[') {
      const std::size_t close = rest.find(']');
      std::size_t index = 0;
      const std::string_view num = rest.substr(1, close == std::string_view::npos ? 0 : close - 1);
      auto [p, ec] = std::from_chars(num.data(), num.data() + num.size(), index);
      // The whole text between the brackets must be digits: "[2x]" stops early, "[-1]" has no
      // unsigned reading, and "[]" or a missing bracket leaves nothing to parse.
      if (close == std::string_view::npos || ec != std::errc() || p != num.data() + num.size()) {
        error = "bad index in " + std::string(rest);
        return false;
      }
      if (t.type->kind != sp::TypeKind::List) {
        error = "not a list: cannot index with " + std::string(rest.substr(0, close + 1));
        return false;
      }
      const std::size_t size = t.type->size(t.address);
      if (index >= size) {
        error = "index " + std::to_string(index) + " out of range (size " + std::to_string(size) + ")";
        return false;
      }
      // The element address needs the list's own type, so the type is replaced only afterwards.
      t.address = t.type->element(t.address, index);
      t.type = t.type->elementType;
      rest = rest.substr(close + 1);
    } else if (rest.front() == '.') {
      rest = rest.substr(1);
      const std::size_t end = rest.find_first_of(".[");
      const std::string_view name = rest.substr(0, end);
      if (t.type->kind != sp::TypeKind::Record) {
        error = "not a record: no field " + std::string(name);
        return false;
      }
      const sp::FieldInfo* f = t.type->FindField(name);
      if (!f) {
        error = "unknown field " + std::string(name);
        return false;
      }
      t.address = f->address(t.address);
      t.type = f->type;
      // The delimiter stays at the front of rest, since the next round chooses its branch by it.
      rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end);
    } else {
      // Reached when a name follows a bracket without a dot, as in "[2]sub".
      error = "unexpected " + std::string(rest);
      return false;
    }
  }
  return true;
}
} // namespace

bool ConsoleRefs::Field(std::string_view reference, FieldTarget& out, std::string& error) const {
  std::string_view owner, member;
  if (!SplitMember(reference, owner, member, error)) return false;
  sp::Component* c = Component(owner, error);
  if (!c) return false;
  const std::size_t end = member.find_first_of(".[");
  const std::string_view name = member.substr(0, end);
  // Clears results of an earlier call. A later failure can leave out half filled, so it counts
  // only when true is returned.
  out = {};
  out.component = c;
  // Address and type stay null for this target, so callers must check the flag first.
  if (name == "enabled" && end == std::string_view::npos) {
    out.enabledPseudoField = true;
    return true;
  }
  const sp::FieldInfo* f = c->Type().FindField(name);
  if (!f) {
    error = c->Type().name + " has no field " + std::string(name);
    return false;
  }
  out.address = f->address(static_cast<void*>(c));
  out.type = f->type;
  return Walk(end == std::string_view::npos ? std::string_view{} : member.substr(end), out, error);
}

sp::GameObject* ConsoleRefs::Object(std::string_view reference, std::string& error) const {
  if (!reference.empty() && reference.front() == '/' && reference.find(':') == std::string_view::npos)
    return ResolvePath(scene_, reference, error);
  FieldTarget t;
  if (!Field(reference, t, error)) return nullptr;
  // The flag is tested before the type because "enabled" has no type to read.
  if (t.enabledPseudoField || t.type->kind != sp::TypeKind::Reference) {
    error = std::string(reference) + " does not hold an object";
    return nullptr;
  }
  const sp::Value v = t.type->get(t.address);
  sp::GameObject* o = v.IsRef() ? sp::refs::ObjectOf(v.AsRef()) : nullptr;
  if (!o) error = std::string(reference) + " is null";
  return o;
}

} // namespace app
