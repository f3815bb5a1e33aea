/*
 * Reads the machine's local time until Set stores a start point, then adds the unscaled engine
 * time elapsed since.
 */
#include "native/DeviceClock.hpp"

#include <cmath>

#include "core/DebugLog.hpp"
#include "core/Engine.hpp"
#include "native/PackedDate.hpp"

namespace sp::native {

double DeviceClock::EngineTime() {
  const auto* engine = sp::Engine::CurrentOrNull();
  return engine ? engine->time().unscaledTime() : 0.0;
}

std::int64_t DeviceClock::Now() const {
  if (!set_) return PackedDate::SystemLocalNow();
  const double elapsed = EngineTime() - set_->engineTime;
  // At 100 ns a tick, 1.5 elapsed seconds become 15,000,000 ticks; the sum is capped at the
  // largest date.
  const auto ticks =
      static_cast<std::int64_t>(std::llround(elapsed * static_cast<double>(PackedDate::kTicksPerSecond)));
  return std::min(set_->ticks + ticks, PackedDate::kMaxTicks);
}

void DeviceClock::Set(std::int64_t localTicks) {
  set_ = SetPoint{localTicks, EngineTime()};
  sp::Log("clock: local time set to {}", PackedDate::Format(localTicks));
}

} // namespace sp::native
