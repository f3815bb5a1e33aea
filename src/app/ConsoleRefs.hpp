#pragma once
// Resolves the console's references: FIELD ("Type.field[2].sub", "/Path:Type.field"),
// OBJ (an object path or a field that holds an object) and operations ("Type.op").

#include <string>
#include <string_view>

#include "core/Reflection.hpp"

namespace sp {
class Component;
class GameObject;
class Scene;
} // namespace sp

namespace app {

// A resolved field: its address and type, or the component's pseudo-field "enabled".
struct FieldTarget {
  sp::Component* component = nullptr; // the component holding the field
  void* address = nullptr;            // the field's value
  const sp::TypeDesc* type = nullptr; // how to read and write it
  bool enabledPseudoField = false;    // the target is the component's own enabled flag
};

class ConsoleRefs {
public:
  // Resolves names in this scene; it must outlive the resolver.
  explicit ConsoleRefs(const sp::Scene& scene) : scene_(scene) {}

  // The component a "Type" or "/Path:Type" names: on the path's object, else the type's shared
  // instance, else its first live one in creation order.
  sp::Component* Component(std::string_view reference, std::string& error) const;
  // The field at a FIELD reference.
  bool Field(std::string_view reference, FieldTarget& out, std::string& error) const;
  // The object an OBJ reference names (a path, or a field holding an object/component).
  sp::GameObject* Object(std::string_view reference, std::string& error) const;
  // Split "[/Path:]Type.name" into the component part and the name after the first dot.
  static bool SplitMember(std::string_view reference, std::string_view& owner, std::string_view& member,
                          std::string& error);

private:
  const sp::Scene& scene_;
};

} // namespace app
