#pragma once
// The one place the game reads the local date and time from. It follows the machine's clock
// until it is set (the console's clock.set, tests); from then on it starts at the time set
// and moves on with the engine's unscaled time, so a scripted run is repeatable.

#include <cstdint>
#include <optional>

#include "core/EngineSystem.hpp"

namespace sp::native {

class DeviceClock final : public sp::EngineSystem {
public:
  // The local date and time now, in ticks of 100 ns since 1 January of year 1.
  [[nodiscard]] std::int64_t Now() const;
  // From now on the clock reads `localTicks`, moving on with unscaled engine time.
  void Set(std::int64_t localTicks);
  // Whether the clock was set rather than following the machine's.
  [[nodiscard]] bool IsSet() const { return set_.has_value(); }

private:
  struct SetPoint {
    std::int64_t ticks = 0; // the local time set
    double engineTime = 0;  // unscaled engine seconds when it was set
  };
  [[nodiscard]] static double EngineTime();
  std::optional<SetPoint> set_;
};

} // namespace sp::native
