#pragma once
// Resumable routines as C++20 coroutines. A routine is a member function returning Routine;
// it runs its first segment at once when started and then resumes on later frames after
// each co_await: Wait{s} (scaled seconds), WaitRealtime{s}, NextFrame{}, Until{predicate},
// another Routine (runs it and waits for its end), or anything with IsDone() (a download,
// a background scene load). The scheduler owns started routines; see Scheduler.hpp.

#include <concepts>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "core/Coroutine.hpp"

namespace sp {

// Resume after this many seconds of scaled game time (never while the time scale is 0).
struct Wait {
  double seconds = 0;
};
// Resume after this many seconds of real (unscaled) time.
struct WaitRealtime {
  double seconds = 0;
};
// Resume on the next frame.
struct NextFrame {};
// Resume on the first frame the predicate answers true (checked once a frame).
struct Until {
  std::function<bool()> done;
};

// What a suspended routine waits for; read by the scheduler after every resume.
enum class WaitKind { None, Scaled, Realtime, NextFrame, Until, Child };

template <class A>
concept PolledTransfer = requires(const A& a) {
  { a.IsDone() } -> std::convertible_to<bool>;
};
template <class A>
concept PolledTransferPtr = requires(const A& a) {
  { a->IsDone() } -> std::convertible_to<bool>;
};

class Routine {
public:
  struct promise_type {
    WaitKind waitKind = WaitKind::None;
    double seconds = 0;
    std::function<bool()> predicate;
    std::unique_ptr<Routine> child;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }

    std::suspend_always await_transform(Wait w) { return Request(WaitKind::Scaled, w.seconds); }
    std::suspend_always await_transform(WaitRealtime w) { return Request(WaitKind::Realtime, w.seconds); }
    std::suspend_always await_transform(NextFrame) { return Request(WaitKind::NextFrame, 0); }
    std::suspend_always await_transform(Until u) {
      predicate = std::move(u.done);
      return Request(WaitKind::Until, 0);
    }
    std::suspend_always await_transform(Routine&& r) {
      child = std::make_unique<Routine>(std::move(r));
      return Request(WaitKind::Child, 0);
    }
    template <PolledTransfer A>
    std::suspend_always await_transform(A a) {
      predicate = [a = std::move(a)] { return static_cast<bool>(a.IsDone()); };
      return Request(WaitKind::Until, 0);
    }
    template <PolledTransferPtr A>
    std::suspend_always await_transform(A a) {
      predicate = [a = std::move(a)] { return static_cast<bool>(a->IsDone()); };
      return Request(WaitKind::Until, 0);
    }

  private:
    std::suspend_always Request(WaitKind kind, double s) {
      waitKind = kind;
      seconds = s;
      return {};
    }
  };
  using HandleType = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(HandleType h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  // Whether this holds a coroutine at all.
  [[nodiscard]] bool Valid() const { return static_cast<bool>(h_); }
  // The coroutine handle, for the scheduler.
  [[nodiscard]] HandleType Coroutine() const { return h_; }
  // Give up ownership (the scheduler takes it).
  HandleType Release() { return std::exchange(h_, {}); }

private:
  void Reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  HandleType h_;
};

} // namespace sp
