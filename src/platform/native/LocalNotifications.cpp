/*
 * Keeps scheduled notifications in a saved list and notes cancelled ids in another.
 */
#include "native/LocalNotifications.hpp"

#include "core/DebugLog.hpp"

namespace sp::native {

void LocalNotifications::Schedule(LocalNotification notification) {
  // Scheduling an id again replaces the earlier entry and moves it to the end.
  std::erase_if(saved_, [&](const LocalNotification& n) { return n.id == notification.id; });
  sp::Log("notifications: {} scheduled", notification.id);
  saved_.push_back(std::move(notification));
}

void LocalNotifications::Cancel(int id) {
  const auto removed = std::erase_if(saved_, [id](const LocalNotification& n) { return n.id == id; });
  // Noted even when nothing was removed, so repeated cancels add repeated ids.
  cancelled_.push_back(id);
  sp::Log("notifications: {} cancelled ({} removed from the saved list)", id, removed);
}

} // namespace sp::native
