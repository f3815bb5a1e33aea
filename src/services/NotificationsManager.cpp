/*
 * Measures how long the player has been away and pays a reward for whole days of absence. The
 * local time of the last stored visit is kept as a packed date under one progress key; VisitCheck
 * compares it with the present and fills the fields that ComeBack reads. Start only checks, while
 * a return from the background goes through ComeBack, which can pay and move the date. Separately,
 * cloud messaging results are shown as popups for as long as the component lives.
 */
#include "services/NotificationsManager.hpp"

#include <cstdlib>
#include <string>

#include "core/DebugLog.hpp"
#include "core/Engine.hpp"
#include "native/CloudMessaging.hpp"
#include "native/DeviceClock.hpp"
#include "native/LocalNotifications.hpp"
#include "native/NativePopup.hpp"
#include "native/PackedDate.hpp"
#include "progress/ProgressKeys.hpp"
#include "store/KeyValueStore.hpp"
#include "store/Prefs.hpp"

namespace services {

using sp::native::PackedDate;

void NotificationsManager::Reflect(sp::TypeBuilder<NotificationsManager>& t) {
  t.Field("LastNotificationId", &NotificationsManager::LastNotificationId)
      .Field("currentDate", &NotificationsManager::currentDate)
      .Field("oldDate", &NotificationsManager::oldDate)
      .Field("difference", &NotificationsManager::difference)
      .Field("temp", &NotificationsManager::temp);
  t.Op("VisitCheck", &NotificationsManager::VisitCheck)
      .Op("ComeBack", &NotificationsManager::ComeBack)
      .Op("OnApplicationPause", &NotificationsManager::OnApplicationPause);
}

const std::vector<ComebackReward>& NotificationsManager::Rewards() {
  // Rows must stay in ascending order of days, because RewardFor keeps the last one that matches.
  static const std::vector<ComebackReward> kRewards = {
      {1, 250, 0},
      {3, 750, 0},
      {5, 1000, 3},
      {7, 1500, 5},
  };
  return kRewards;
}

ComebackReward NotificationsManager::RewardFor(std::int64_t days) {
  ComebackReward row{0, 0, 0};
  // Six days match the rows for 1, 3 and 5, and the row for 5 wins. Zero or negative days match
  // none and leave the all-zero row.
  for (const auto& r : Rewards())
    if (days >= r.minDays) row = r;
  return row;
}

void NotificationsManager::Awake() {
  auto* cloud = engine().System<sp::native::CloudMessaging>();
  if (!cloud) return;
  // The callbacks hold a handle instead of a bare this, so one that fires after the component is
  // gone returns early.
  const sp::Handle<NotificationsManager> self(this);
  subscriptions_.push_back(cloud->OnRegistrationResult([self](bool ok, const std::string& idOrReason) {
    if (!self) return;
    auto* popups = self->engine().System<sp::native::NativePopup>();
    if (!popups) return;
    if (ok) popups->Show("Regstred", "GCM REG ID: " + idOrReason);
    else popups->Show("Reg Failed", "GCM Registration failed :(");
  }));
  subscriptions_.push_back(cloud->OnMessageLoaded([self](const std::string& message) {
    if (!self) return;
    if (auto* popups = self->engine().System<sp::native::NativePopup>())
      popups->Show("Message Loaded", "Last GCM Message: " + message);
  }));
  // Comes after both subscriptions, so a result reported during the call already has its listener.
  cloud->Initialise();
}

void NotificationsManager::OnDestroy() {
  if (auto* cloud = engine().System<sp::native::CloudMessaging>())
    for (const auto id : subscriptions_) cloud->Unsubscribe(id);
  subscriptions_.clear();
}

void NotificationsManager::Start() { VisitCheck(); }

void NotificationsManager::OnApplicationPause(bool paused) {
  if (paused) {
    // The reminder's settings are prepared; no reminder is scheduled.
    sp::Log(
        "notifications: to the background (icon notification_icon_name, sound notification_sound_name, "
        "vibration on); nothing scheduled");
    return;
  }
  ComeBack();
}

std::int64_t NotificationsManager::LocalNow() const {
  if (const auto* clock = engine().System<sp::native::DeviceClock>()) return clock->Now();
  return PackedDate::SystemLocalNow();
}

void NotificationsManager::StoreVisitDate() {
  progress::Write(progress::sysString, std::to_string(PackedDate::Pack(LocalNow(), sp::native::DateKind::Local)));
}

bool NotificationsManager::VisitCheck() {
  // On a false return only currentDate is new; oldDate, difference and temp keep their earlier
  // values, so callers must test the result first.
  currentDate = LocalNow();
  const std::string stored = progress::Read(progress::sysString);
  const auto local = PackedDate::ParseLocal(stored);
  if (!local) {
    // A first start, or a date nobody can read: from now on absences are counted from here.
    if (!stored.empty()) sp::LogWarning("notifications: the visit date '{}' is not a date; stored anew", stored);
    StoreVisitDate();
    return false;
  }
  // temp keeps the raw packed number, while oldDate holds the decoded local time; only the latter
  // can be subtracted from currentDate.
  temp = std::strtoll(stored.c_str(), nullptr, 10);
  oldDate = *local;
  sp::Log("oldDate: {}", PackedDate::Format(oldDate));
  difference = currentDate - oldDate;
  sp::Log("Difference: {}", PackedDate::FormatSpan(difference));
  // Logs just the minutes beyond the last full hour: 26 h 40 min gives 40. The absolute value
  // keeps it positive when the stored date lies in the future.
  sp::Log("Difference: {}", std::llabs(difference % PackedDate::kTicksPerHour) / PackedDate::kTicksPerMinute);
  return true;
}

void NotificationsManager::ComeBack() {
  if (VisitCheck()) {
    // Whole days, rounded toward zero, so a date in the future pays nothing.
    const ComebackReward row = RewardFor(difference / PackedDate::kTicksPerDay);
    // An empty row leaves the stored date alone, so time keeps adding up: a return after 15 h
    // gives 0 days and pays nothing, and one 15 h later counts 30 h, which is 1 day, and pays.
    if (row.coins > 0 || row.gold > 0) {
      const auto pay = [&] {
        if (row.coins > 0) progress::Add(progress::TotalCoins, row.coins, progress::kTotalCoinsComebackDefault);
        if (row.gold > 0) progress::Add(progress::TotalGold, row.gold, progress::kTotalGoldComebackDefault);
        StoreVisitDate();
      };
      // The reward and the new visit date land together: a crash between them must not let
      // the same absence pay again.
      sp::KeyValueStore* bound = sp::Prefs::Bound();
      // Without a bound store and an open connection there is no transaction to use, and the
      // writes are made one by one.
      if (bound && bound->Connection()) {
        sp::KeyValueStore& store = *bound;
        if (!store.InTransaction([&](sqlite3*) {
              pay();
              return true;
            }))
          sp::LogWarning("notifications: the comeback reward could not be saved; it is paid at the next return");
      } else {
        pay();
      }
      sp::Log("notifications: comeback after {} day(s): {} coins, {} gold", difference / PackedDate::kTicksPerDay,
              row.coins, row.gold);
    }
  }
  // Runs on every return, whether or not a reward was due.
  if (auto* notifications = engine().System<sp::native::LocalNotifications>())
    notifications->Cancel(LastNotificationId);
}

} // namespace services
