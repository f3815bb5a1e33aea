#pragma once
// Starts a routine of another component on the same object when the object starts: the
// scene's way of starting a cycle that no game operation starts (a tank's machine gun).

#include <string>

#include "core/Component.hpp"

namespace enemies {

class RoutineOnStart final : public sp::ComponentOf<RoutineOnStart> {
public:
  // The name scenes and the console know it by.
  static constexpr const char* kTypeName = "RoutineOnStart";
  // Type and Routine, for the console.
  static void Reflect(sp::TypeBuilder<RoutineOnStart>& t);

  std::string Type;    // the component's type name
  std::string Routine; // its routine's name

  // Starts the routine once.
  void Start() override;
};

} // namespace enemies
