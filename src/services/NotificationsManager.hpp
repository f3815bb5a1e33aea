#pragma once
// The game's side of the device's notices: it starts the cloud-messaging client when it is
// created, checks the last visit date when the scene starts, and on every return from the
// background pays the comeback reward for the whole days away, shows the balances again and
// cancels the game's pending local notification.
//
// The visit date ("sysString", a packed 64-bit local date) is stored when a visit check finds
// it absent or malformed, and again with every comeback grant (in the grant's transaction):
// a first start stores it, an absence pays once, and leaving and returning at once pays
// nothing. A return that pays nothing leaves the date alone, so short absences add up.

#include <cstdint>
#include <vector>

#include "core/Component.hpp"

namespace services {

// One row of the comeback reward table.
struct ComebackReward {
  int minDays; // the row holds from this many whole days up to the next row
  int coins;   // added to "TotalCoins"
  int gold;    // added to "TotalGold"
};

class NotificationsManager final : public sp::ComponentOf<NotificationsManager> {
public:
  // The name scenes and the console know it by.
  static constexpr const char* kTypeName = "NotificationsManager";
  // The notification id, the dates, the visit check, the comeback and the pause, for the console.
  static void Reflect(sp::TypeBuilder<NotificationsManager>& t);

  // The reward table, by rising minDays; fewer than one whole day pays nothing.
  [[nodiscard]] static const std::vector<ComebackReward>& Rewards();
  // The row for whole days away (0 or fewer pays nothing).
  [[nodiscard]] static ComebackReward RewardFor(std::int64_t days);

  // Id of the game's local notification.
  int LastNotificationId = 0;
  // Local time of the last visit check, the stored visit date and the span between them,
  // in ticks of 100 ns; temp is the stored date's packed value.
  std::int64_t currentDate = 0;
  std::int64_t oldDate = 0;    // the stored visit date, as local time
  std::int64_t difference = 0; // how long the player was away
  std::int64_t temp = 0;       // the stored date, packed as it is saved

  // Starts the cloud-messaging client; its registration and messages show message boxes.
  void Awake() override;
  // Checks the last visit date (a first start stores it).
  void Start() override;
  // Drops its subscriptions to the cloud-messaging client.
  void OnDestroy() override;
  // Going to the background only logs; coming back is the comeback.
  void OnApplicationPause(bool paused) override;

  // Read the stored visit date against the clock; false when it was absent or malformed (it
  // is stored now, and the dates keep their previous values).
  bool VisitCheck();
  // The return from the background: pays the reward for whole days away, shows the balances
  // again and cancels the pending notification.
  void ComeBack();

private:
  void StoreVisitDate();
  [[nodiscard]] std::int64_t LocalNow() const;
  std::vector<std::uint64_t> subscriptions_;
};

} // namespace services
