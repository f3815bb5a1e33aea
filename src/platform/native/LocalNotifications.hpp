#pragma once
// Local notifications, simulated on the desktop: the game may schedule a reminder and cancel
// one by id, which also removes it from the saved list. Nothing is shown on the desktop.

#include <cstdint>
#include <string>
#include <vector>

#include "core/EngineSystem.hpp"

namespace sp::native {

// One scheduled notification.
struct LocalNotification {
  int id = 0;
  std::string title;
  std::string text;
  std::int64_t fireAtTicks = 0; // local time it is due, in ticks since year 1
};

class LocalNotifications final : public sp::EngineSystem {
public:
  // Schedule (or replace the one with the same id).
  void Schedule(LocalNotification notification);
  // Cancel the notification with the id and remove it from the saved list.
  void Cancel(int id);
  // The saved list, in scheduling order.
  [[nodiscard]] const std::vector<LocalNotification>& Saved() const { return saved_; }
  // Every id cancelled so far, in order (the record of calls).
  [[nodiscard]] const std::vector<int>& CancelledIds() const { return cancelled_; }

private:
  std::vector<LocalNotification> saved_;
  std::vector<int> cancelled_;
};

} // namespace sp::native
