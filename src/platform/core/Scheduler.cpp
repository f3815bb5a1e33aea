/*
 * Delayed calls and suspended coroutines wait in two lists, and RunDue works through both once per
 * frame: calls first, then routines. A call whose operation returns a routine passes it to Start,
 * which runs its first segment at once and leaves the rest to later passes. Resume runs one
 * segment and records what the routine waits for next, and Due tests that record. Stopping only
 * sets a flag; SweepRoutines frees the coroutine, and holds off while any routine is executing.
 */
#include "core/Scheduler.hpp"

#include <algorithm>

#include "core/DebugLog.hpp"
#include "core/GameObject.hpp"
#include "core/Time.hpp"

namespace sp {

namespace {
// Frames advance time by sums of doubles; a due time within this of now counts as reached.
constexpr double kTimeEpsilon = 1e-9;
} // namespace

Scheduler::~Scheduler() { Clear(); }

void Scheduler::Clear() {
  calls_.clear();
  // The entries hold plain coroutine handles, so each suspended frame must be destroyed by hand
  // before its entry goes.
  for (auto& e : routines_)
    if (e->coroutine) e->coroutine.destroy();
  routines_.clear();
}

void Scheduler::Invoke(Component& owner, std::string_view op, double delay, bool realtime, double period) {
  // Refusing unknown names here is what lets RunCalls use the result of FindOp without a null
  // test.
  if (!owner.Type().FindOp(op)) {
    LogWarning("Invoke: {} has no operation named \"{}\"", owner.Type().name, op);
    return;
  }
  const double now = realtime ? time_.unscaledTime() : time_.time();
  calls_.push_back({Handle<Component>(owner), owner.Key(), std::string(op), now + std::max(0.0, delay),
                    std::max(0.0, period), realtime, time_.frameCount(), nextSeq_++});
}

void Scheduler::CancelInvoke(const Component& owner, std::string_view op) {
  // Matching goes by key, and an empty op matches every call of that owner.
  std::erase_if(calls_, [&](const Call& c) { return c.ownerKey == owner.Key() && (op.empty() || c.op == op); });
}

// Inside a handler, a one-shot call has already left the list and no longer counts, while a
// repeating one has been queued again and does.
bool Scheduler::IsInvoking(const Component& owner, std::string_view op) const {
  return std::any_of(calls_.begin(), calls_.end(),
                     [&](const Call& c) { return c.ownerKey == owner.Key() && (op.empty() || c.op == op); });
}

void Scheduler::RunCalls() {
  // Take out what is due, earliest first, so calls added by a handler wait for a later frame.
  std::vector<Call> due;
  const std::int64_t frame = time_.frameCount();
  for (auto it = calls_.begin(); it != calls_.end();) {
    const double now = it->realtime ? time_.unscaledTime() : time_.time();
    // A call added in frame 5 runs in frame 6 at the earliest, even with delay 0. The epsilon
    // covers rounding: ten steps of 0.1 add up to slightly under 1.0, yet a call due at 1.0 still
    // runs on the tenth.
    if (it->addedFrame < frame && now + kTimeEpsilon >= it->due) {
      due.push_back(std::move(*it));
      it = calls_.erase(it);
    } else {
      ++it;
    }
  }
  std::sort(due.begin(), due.end(),
            [](const Call& a, const Call& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
  for (auto& call : due) {
    // Looked up for each call, because an earlier handler in this pass may have removed the owner.
    Component* owner = call.owner.Get();
    if (!owner) continue;
    // Requeued before the handler runs, so the handler can cancel its own repetition. Counting
    // from the old due time keeps the rhythm: due 1.0 with period 0.5 gives 1.5, even if this
    // frame came at 1.1.
    if (call.period > 0) {
      Call again = call;
      again.due += call.period;
      again.addedFrame = frame;
      calls_.push_back(std::move(again));
    }
    const OpInfo* op = owner->Type().FindOp(call.op);
    CallResult result = op->invoke(*owner, {});
    if (!result.error.empty()) {
      LogWarning("Invoke: {}.{}: {}", owner->Type().name, call.op, result.error);
    } else if (result.routine.Valid()) {
      Start(*owner, std::move(result.routine));
    }
  }
}

RoutineId Scheduler::Start(Component& owner, Routine routine) {
  if (!routine.Valid()) return {};
  auto entry = std::make_unique<Entry>();
  entry->id = nextRoutineId_++;
  entry->owner = Handle<Component>(owner);
  entry->ownerKey = owner.Key();
  entry->coroutine = routine.Release();
  // Shared, so a waiting parent can still read the flag after this entry is erased.
  entry->doneFlag = std::make_shared<bool>(false);
  Entry& e = *entry;
  routines_.push_back(std::move(entry));
  const RoutineId id{e.id};
  Resume(e);
  return id;
}

void Scheduler::Resume(Entry& e) {
  // While this is above 0, Stop and StopAls only mark entries, so the frame being resumed is not
  // destroyed under itself.
  ++running_;
  e.running = true;
  e.coroutine.resume();
  e.running = false;
  --running_;
  auto& promise = e.coroutine.promise();
  // A failure is logged and ends this routine alone; the exception goes no further.
  if (promise.error) {
    try {
      std::rethrow_exception(promise.error);
    } catch (const std::exception& ex) {
      LogError("routine of {} failed: {}", e.owner ? e.owner->Type().name : "a removed component", ex.what());
    } catch (...) {
      LogError("routine failed with an unknown error");
    }
    e.stopped = true;
  }
  // Also catches a routine that stopped itself during the segment. Its frame stays until the next
  // sweep.
  if (e.stopped || e.coroutine.done()) {
    e.stopped = true;
    *e.doneFlag = true;
    return;
  }
  e.wait = promise.waitKind;
  e.suspendedFrame = time_.frameCount();
  e.childDone.reset();
  switch (e.wait) {
    case WaitKind::Scaled:
      e.due = time_.time() + promise.seconds;
      break;
    case WaitKind::Realtime:
      e.due = time_.unscaledTime() + promise.seconds;
      break;
    case WaitKind::Until:
      e.predicate = std::move(promise.predicate);
      break;
    // The child's first segment runs here, inside the parent's Resume. The child sits later in the
    // list, so when a pass finishes it in frame 8, the parent has already been checked and
    // continues in frame 9. With no owner or no child the wait counts as over.
    case WaitKind::Child: {
      std::unique_ptr<Routine> child = std::move(promise.child);
      Component* owner = e.owner.Get();
      std::shared_ptr<bool> childDone;
      if (owner && child) {
        const RoutineId childId = Start(*owner, std::move(*child));
        auto it =
            std::find_if(routines_.begin(), routines_.end(), [&](const auto& r) { return r->id == childId.value; });
        if (it != routines_.end()) childDone = (*it)->doneFlag;
      }
      // Entries live on the heap, so e stays valid while Start grows the list.
      e.childDone = childDone ? childDone : std::make_shared<bool>(true);
      break;
    }
    case WaitKind::NextFrame:
    case WaitKind::None:
      break;
  }
}

bool Scheduler::Due(const Entry& e) const {
  // At most one segment per frame, whatever the wait, so a zero-second wait still skips to the
  // next frame.
  if (e.suspendedFrame >= time_.frameCount()) return false;
  switch (e.wait) {
    case WaitKind::Scaled:
      return time_.time() + kTimeEpsilon >= e.due;
    case WaitKind::Realtime:
      return time_.unscaledTime() + kTimeEpsilon >= e.due;
    case WaitKind::NextFrame:
    case WaitKind::None:
      return true;
    case WaitKind::Until:
      return !e.predicate || e.predicate();
    case WaitKind::Child:
      return !e.childDone || *e.childDone;
  }
  return true;
}

void Scheduler::Stop(RoutineId id) {
  for (auto& e : routines_)
    if (e->id == id.value) e->stopped = true;
  SweepRoutines();
}

void Scheduler::StopAll(const Component& owner) {
  for (auto& e : routines_)
    if (e->ownerKey == owner.Key()) e->stopped = true;
  SweepRoutines();
}

void Scheduler::SweepRoutines() {
  if (running_ > 0) return; // a routine is on the stack; sweep after it suspends
  std::erase_if(routines_, [](const std::unique_ptr<Entry>& e) {
    if (!e->stopped && e->owner) return false;
    // Set for stopped and ownerless routines too, or a parent waiting on one would never resume.
    if (e->doneFlag) *e->doneFlag = true;
    e->coroutine.destroy();
    return true;
  });
}

void Scheduler::RunDue() {
  RunCalls();
  // Only routines that existed when this pass began; ones started now wait a frame.
  const std::size_t count = routines_.size();
  // Indexed, because a resumed routine may start others and reallocate the vector.
  for (std::size_t i = 0; i < count && i < routines_.size(); ++i) {
    Entry& e = *routines_[i];
    if (e.stopped || !e.owner) {
      e.stopped = true;
      continue;
    }
    if (Due(e)) Resume(e);
  }
  SweepRoutines();
}

// Entries that are stopped or ownerless may still await a sweep, so the list size would count too
// many.
std::size_t Scheduler::RoutineCount() const {
  return static_cast<std::size_t>(
      std::count_if(routines_.begin(), routines_.end(), [](const auto& e) { return !e->stopped && e->owner; }));
}

} // namespace sp
