/*
 * On start, runs the routine named Routine on the first component whose type name equals Type, and
 * does nothing when none matches.
 */
#include "enemies/RoutineOnStart.hpp"

#include "core/GameObject.hpp"
#include "core/Reflection.hpp"

namespace enemies {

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

} // namespace enemies
