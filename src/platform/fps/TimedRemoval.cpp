/*
 * Schedules the destruction of its own object once, After seconds from its start.
 */
#include "fps/TimedRemoval.hpp"

#include "core/Scene.hpp"

namespace sp::fps {

void TimedRemoval::Reflect(sp::TypeBuilder<TimedRemoval>& t) { t.Field("After", &TimedRemoval::After); }

void TimedRemoval::Start() { scene().Destroy(gameObject(), After); }

} // namespace sp::fps
