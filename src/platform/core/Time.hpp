#pragma once
// Frame timing. The engine advances it once per frame (Engine::Step) and applies the time
// scale there and nowhere else. Times are kept in double so long runs do not drift.

#include <cmath>
#include <cstdint>

namespace sp {

class Time {
public:
  // Length of one fixed step in scaled seconds.
  static constexpr double kFixedDeltaTime = 0.02;
  // Most fixed steps one frame may catch up; time beyond that is dropped.
  static constexpr int kMaxFixedStepsPerFrame = 10;

  // Scaled seconds since the engine started.
  [[nodiscard]] double time() const { return time_; }
  // Real seconds since the engine started.
  [[nodiscard]] double unscaledTime() const { return unscaledTime_; }
  // Scaled length of this frame, or of the fixed step while one runs.
  [[nodiscard]] float deltaTime() const { return inFixedStep_ ? static_cast<float>(kFixedDeltaTime) : deltaTime_; }
  // Real length of this frame.
  [[nodiscard]] float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  [[nodiscard]] float fixedDeltaTime() const { return static_cast<float>(kFixedDeltaTime); }
  // The game's time scale: 0 pauses scaled time, fixed steps, scaled waits and delayed calls.
  [[nodiscard]] float timeScale() const { return timeScale_; }
  // Negative scales count as 0; a scale that is not a finite number is refused.
  void SetTimeScale(float s) {
    if (!std::isfinite(s)) return;
    timeScale_ = s < 0.0f ? 0.0f : s;
  }
  // Frames begun so far; the first frame is 1.
  [[nodiscard]] std::int64_t frameCount() const { return frameCount_; }
  // The real time the last frame was stepped by, exactly as given to the step.
  [[nodiscard]] double frameStep() const { return frameStep_; }
  // Scaled time at the current fixed step.
  [[nodiscard]] double fixedTime() const { return fixedTime_; }
  [[nodiscard]] bool inFixedStep() const { return inFixedStep_; }

private:
  friend class Engine;
  double time_ = 0;
  double unscaledTime_ = 0;
  double fixedTime_ = 0;
  double fixedAccumulator_ = 0;
  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  float timeScale_ = 1;
  std::int64_t frameCount_ = 0;
  double frameStep_ = 0;
  bool inFixedStep_ = false;
};

} // namespace sp
