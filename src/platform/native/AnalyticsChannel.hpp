#pragma once
// The native-services channel for screen views and events. Every hit is kept in a bounded
// record (for the console) and written to the debug log; nothing leaves the machine.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "core/EngineSystem.hpp"

namespace sp::native {

// One hit: a screen view (screen set) or an event (category, action, label).
struct AnalyticsHit {
  std::string screen;
  std::string category, action, label;
  // Whether this hit is a screen view rather than an event.
  [[nodiscard]] bool IsScreen() const;
};

class AnalyticsChannel final : public sp::EngineSystem {
public:
  // Hits the record keeps; older ones fall out.
  static constexpr std::size_t kHistoryLength = 1024;

  // Record that the player reached a screen; an empty name is refused with a warning.
  void SendScreenView(std::string name);
  // Record an event; category and action must not be empty, the label may be.
  void SendEvent(std::string category, std::string action, std::string label);
  // The last n hits, oldest first.
  [[nodiscard]] std::vector<AnalyticsHit> Last(std::size_t n) const;
  // Every hit accepted since the channel began (the record itself is bounded).
  [[nodiscard]] std::uint64_t SentCount() const { return sentCount_; }

private:
  void Record(AnalyticsHit hit);

  std::deque<AnalyticsHit> history_;
  std::uint64_t sentCount_ = 0;
};

} // namespace sp::native
