#pragma once
// A background scene load in flight. Progress runs from 0 to 1; the scene switches over at
// the end of the first frame after the worker is done. A routine can co_await it.

#include <atomic>
#include <string>

namespace sp {

class AsyncLoad {
public:
  explicit AsyncLoad(int index) : index_(index) {}
  // Progress from 0 to 1 (1 once the new scene is in place).
  [[nodiscard]] float progress() const { return progress_.load(); }
  // The new scene is in place (or the load failed).
  [[nodiscard]] bool IsDone() const { return done_.load(); }
  [[nodiscard]] bool Failed() const { return failed_.load(); }
  [[nodiscard]] int sceneIndex() const { return index_; }

private:
  friend class Engine;
  int index_;
  std::atomic<float> progress_{0.0f};
  std::atomic<bool> prepared_{false};
  std::atomic<bool> done_{false};
  std::atomic<bool> failed_{false};
};

} // namespace sp
