/*
 * When the object starts, runs the named routine on its first component whose type name matches;
 * without a match nothing happens.
 */
#include "scenes/RoutineOnStart.hpp"

#include "core/GameObject.hpp"
#include "core/Reflection.hpp"

namespace scenes {

void RoutineOnStart::Reflect(sp::TypeBuilder<RoutineOnStart>& t) {
  t.Field("Type", &RoutineOnStart::Type).Field("Routine", &RoutineOnStart::Routine);
}

void RoutineOnStart::Start() {
  for (const auto& c : gameObject().Components())
    if (c->Type().name == Type) {
      c->StartRoutine(Routine);
      return;
    }
}

} // namespace scenes
