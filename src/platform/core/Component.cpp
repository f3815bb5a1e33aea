/*
 * Gives a component its reach into the engine: each call goes from the owning object to its scene,
 * then to the engine and its scheduler, which holds the delayed calls and routines. Most methods
 * therefore need the component to be attached to an object already; SetEnabled, isActiveAndEnabled
 * and starting a routine by value also cope with a missing one.
 */
#include "core/Component.hpp"

#include "core/DebugLog.hpp"
#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "core/Scene.hpp"

namespace sp {

Transform& Component::transform() const { return object_->transform(); }
Scene& Component::scene() const { return object_->scene(); }
Engine& Component::engine() const { return object_->scene().engine(); }

// The flag changes in every case, but the scene is told only for a live, awake component on an
// active object. Elsewhere the new value simply waits in enabled_.
void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (!object_ || object_->IsTemplate() || !awoken_ || destroyed_ || !object_->activeInHierarchy()) return;
  if (on) scene().EnableComponent(*this);
  else scene().DisableComponent(*this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && object_ && object_->activeInHierarchy();
}

void Component::Invoke(std::string_view op, double delay) { engine().scheduler().Invoke(*this, op, delay, false); }
// The last argument selects the clock: true for real time, false for scaled time.
void Component::InvokeRealtime(std::string_view op, double delay) {
  engine().scheduler().Invoke(*this, op, delay, true);
}
void Component::InvokeRepeating(std::string_view op, double delay, double period) {
  engine().scheduler().Invoke(*this, op, delay, false, period);
}
void Component::CancelInvoke(std::string_view op) { engine().scheduler().CancelInvoke(*this, op); }
void Component::CancelInvoke() { engine().scheduler().CancelInvoke(*this); }
bool Component::IsInvoking(std::string_view op) const { return engine().scheduler().IsInvoking(*this, op); }

RoutineId Component::StartRoutine(Routine routine) {
  // An inactive object runs nothing, so a routine started on one would never resume.
  if (!object_ || !object_->activeInHierarchy()) {
    // The object may be null here, so its name is read conditionally. The returned id has value 0.
    LogWarning("{} on inactive object \"{}\" cannot start a routine", Type().name, object_ ? object_->name() : "");
    return {};
  }
  return engine().scheduler().Start(*this, std::move(routine));
}

RoutineId Component::StartRoutine(std::string_view op) {
  const OpInfo* info = Type().FindOp(op);
  // The operation is invoked below with an empty argument list, hence the demand for arity 0.
  if (!info || !info->isRoutine || info->arity != 0) {
    LogWarning("{} has no routine named \"{}\"", Type().name, op);
    return {};
  }
  // Invoking yields the routine object; the overload above then checks that the object is active
  // and hands it to the scheduler.
  CallResult r = info->invoke(*this, {});
  return StartRoutine(std::move(r.routine));
}

void Component::StopRoutine(RoutineId id) { engine().scheduler().Stop(id); }
void Component::StopAllRoutines() { engine().scheduler().StopAll(*this); }

void Component::SendMessageUpwards(std::string_view name, const Value& arg) const {
  object_->SendMessageUpwards(name, arg);
}

} // namespace sp
