#pragma once
// Delayed calls by name and resumable routines, kept as data ("run X at time T") and run once
// a frame at a fixed place in the frame. Work added while the scheduler runs waits for the
// next frame, so nothing feeds its own frame. Owners are weak: a destroyed component's calls
// and routines are dropped.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Component.hpp"
#include "core/Handle.hpp"
#include "core/Routine.hpp"

namespace sp {

class Time;

class Scheduler {
public:
  explicit Scheduler(const Time& time) : time_(time) {}
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Call the component's operation `op` after `delay` seconds (scaled unless realtime);
  // with a period above 0 it repeats every period seconds until cancelled.
  void Invoke(Component& owner, std::string_view op, double delay, bool realtime, double period = 0);
  // Cancel the owner's pending calls of op (all of them when op is empty).
  void CancelInvoke(const Component& owner, std::string_view op = {});
  [[nodiscard]] bool IsInvoking(const Component& owner, std::string_view op) const;

  // Take a routine, run its first segment now, keep it until it ends.
  RoutineId Start(Component& owner, Routine routine);
  // Stop a routine (safe from inside itself: it ends when it next suspends).
  void Stop(RoutineId id);
  // Stop every routine of the owner.
  void StopAll(const Component& owner);
  // Drop everything (engine shutdown).
  void Clear();

  // Run delayed calls and resume routines that are due this frame.
  void RunDue();

  [[nodiscard]] std::size_t RoutineCount() const;
  [[nodiscard]] std::size_t PendingCallCount() const { return calls_.size(); }

private:
  struct Call {
    Handle<Component> owner;
    HandleKey ownerKey;
    std::string op;
    double due = 0;
    double period = 0;
    bool realtime = false;
    std::int64_t addedFrame = 0;
    std::uint64_t seq = 0;
  };
  struct Entry {
    std::uint64_t id = 0;
    Handle<Component> owner;
    HandleKey ownerKey;
    Routine::HandleType coroutine;
    WaitKind wait = WaitKind::None;
    double due = 0;
    std::int64_t suspendedFrame = 0;
    std::function<bool()> predicate;
    std::shared_ptr<bool> childDone; // set while waiting on a nested routine
    std::shared_ptr<bool> doneFlag;  // told to a parent waiting on this one
    bool stopped = false;
    bool running = false;
  };

  void Resume(Entry& e);
  [[nodiscard]] bool Due(const Entry& e) const;
  void RunCalls();
  void SweepRoutines();

  const Time& time_;
  std::vector<Call> calls_;
  std::vector<std::unique_ptr<Entry>> routines_;
  std::uint64_t nextSeq_ = 1;
  std::uint64_t nextRoutineId_ = 1;
  int running_ = 0; // nesting depth of RunDue/Start, to defer erasing
};

} // namespace sp
