// The comeback reward through the real menu scene: the table at its edges, the balances it
// reads, the visit date it stores, the cancelled notification and the cloud-messaging boxes.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "frontend/MenuFixture.hpp"
#include "native/CloudMessaging.hpp"
#include "native/LocalNotifications.hpp"
#include "native/PackedDate.hpp"

namespace {

using fetest::MenuTest;
using sp::native::PackedDate;

constexpr const char* kVisit = "2026-03-01T12:00:00";
constexpr std::int64_t kHour = PackedDate::kTicksPerHour;
constexpr std::int64_t kDay = PackedDate::kTicksPerDay;

// The saved text of a local date.
std::string Saved(std::int64_t ticks) { return std::to_string(PackedDate::Pack(ticks, sp::native::DateKind::Local)); }
std::string Iso(std::int64_t ticks) {
  const auto c = PackedDate::ToCivil(ticks);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", c.year, c.month, c.day, c.hour, c.minute, c.second);
  return text;
}

class NotificationsManagerTest : public MenuTest {
protected:
  const std::int64_t visit_ = *PackedDate::ParseIso(kVisit);

  // The menu with the visit date stored, then a return from the background at visit + away.
  void ReturnAfter(std::int64_t away) {
    ASSERT_EQ(Ask("clock.set " + Iso(visit_ + away)), "ok");
    ASSERT_EQ(Ask("app.pause"), "ok");
    ASSERT_EQ(Ask("app.resume"), "ok");
  }
  void StoreVisit(std::int64_t ticks) { ASSERT_EQ(Ask("pref.set string sysString \"" + Saved(ticks) + "\""), "ok"); }
  // The stored visit date in local ticks, or -1 when it is not a date.
  std::int64_t StoredVisit() {
    const std::string got = Ask("pref.get sysString");
    const std::string prefix = "ok {\"string\":\"";
    if (got.rfind(prefix, 0) != 0 || got.size() < prefix.size() + 2) return -1;
    return PackedDate::ParseLocal(got.substr(prefix.size(), got.size() - prefix.size() - 2)).value_or(-1);
  }
  // The clock runs on with the frames, so a date stored "now" is within a few frames of it.
  static bool Near(std::int64_t a, std::int64_t b) { return std::llabs(a - b) < PackedDate::kTicksPerSecond; }
};

TEST_F(NotificationsManagerTest, TheRewardGrowsWithWholeDaysAwayAndAddsToStoredBalances) {
  struct Case {
    std::int64_t away;
    int coins, gold;
  };
  const std::vector<Case> cases = {
      {0, 0, 0},
      {23 * kHour, 0, 0},
      {kDay, 250, 0},
      {2 * kDay + 23 * kHour, 250, 0},
      {3 * kDay, 750, 0},
      {4 * kDay + 23 * kHour, 750, 0},
      {5 * kDay, 1000, 3},
      {7 * kDay, 1500, 5},
      {40 * kDay, 1500, 5},
      {-2 * kDay, 0, 0}, // a visit date in the future
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    SetPref("TotalCoins", 100);
    SetPref("TotalGold", 10);
    StoreVisit(visit_);
    StartMenu();
    ReturnAfter(c.away);
    const std::string where = "away " + PackedDate::FormatSpan(c.away);
    EXPECT_EQ(PrefInt("TotalCoins"), Int(100 + c.coins)) << where;
    EXPECT_EQ(PrefInt("TotalGold"), Int(10 + c.gold)) << where;
    EXPECT_EQ(Ask("text MainMenu.Cash_Text"), "ok \"" + std::to_string(100 + c.coins) + "\"") << where;
    // A paid absence starts a new one from now; an unpaid one keeps counting.
    EXPECT_TRUE(Near(StoredVisit(), c.coins > 0 ? visit_ + c.away : visit_)) << where;
  }
}

TEST_F(NotificationsManagerTest, AWeekAwayWithNoBalancesStoredCountsFromZeroButTheMenuShowsTheTotals) {
  StoreVisit(visit_);
  StartMenu();
  ReturnAfter(7 * kDay);
  Run({{"pref.get TotalCoins", Int(1500)},
       {"pref.get TotalGold", Int(5)},
       {"text MainMenu.Cash_Text", "ok \"1500\""},
       {"text MainMenu.Gold_Text", "ok \"5\""}});
}

TEST_F(NotificationsManagerTest, AFirstStartStoresTheVisitDateAndAnAbsencePaysOnce) {
  ASSERT_EQ(Ask("clock.set " + std::string(kVisit)), "ok");
  StartMenu();
  EXPECT_TRUE(Near(StoredVisit(), visit_));
  ReturnAfter(3 * kDay + kHour);
  EXPECT_EQ(PrefInt("TotalCoins"), Int(750));
  // Leaving and coming back at once pays nothing more.
  ASSERT_EQ(Ask("app.pause"), "ok");
  ASSERT_EQ(Ask("app.resume"), "ok");
  EXPECT_EQ(PrefInt("TotalCoins"), Int(750));
  // Short absences add up until a whole day has passed since the last paid one.
  ReturnAfter(3 * kDay + 20 * kHour);
  EXPECT_EQ(PrefInt("TotalCoins"), Int(750));
  ReturnAfter(4 * kDay + 2 * kHour);
  EXPECT_EQ(PrefInt("TotalCoins"), Int(1000));
}

TEST_F(NotificationsManagerTest, AMalformedVisitDatePaysNothingAndIsStoredAnew) {
  SetPref("TotalCoins", 40);
  StartMenu();
  for (const char* bad : {"\"yesterday\"", "\"\"", "\"99999999999999999999\""}) {
    ASSERT_EQ(Ask(std::string("pref.set string sysString ") + bad), "ok");
    ReturnAfter(9 * kDay);
    EXPECT_EQ(PrefInt("TotalCoins"), Int(40)) << bad;
    EXPECT_TRUE(Near(StoredVisit(), visit_ + 9 * kDay)) << bad;
    EXPECT_EQ(Ask("text MainMenu.Cash_Text"), "ok \"40\"") << bad;
  }
  // At a scene start a malformed date is replaced as well, without paying.
  ASSERT_EQ(Ask("pref.set string sysString \"12x\""), "ok");
  ASSERT_EQ(Ask("clock.set " + Iso(visit_)), "ok");
  StartMenu();
  EXPECT_TRUE(Near(StoredVisit(), visit_));
  EXPECT_EQ(PrefInt("TotalCoins"), Int(40));
}

TEST_F(NotificationsManagerTest, AVisitDateStoredAsAnIntegerIsMalformedToo) {
  StartMenu();
  ASSERT_EQ(Ask("pref.set int sysString 5"), "ok");
  ReturnAfter(9 * kDay);
  EXPECT_EQ(Ask("pref.has TotalCoins"), "ok false");
  EXPECT_TRUE(Near(StoredVisit(), visit_ + 9 * kDay));
}

TEST_F(NotificationsManagerTest, AReturnCancelsTheGamesNotificationAndLogsTheDifference) {
  StoreVisit(visit_);
  StartMenu();
  ASSERT_EQ(Ask("set /NotificationsManager:NotificationsManager.LastNotificationId 7"), "ok");
  ReturnAfter(2 * kDay + 3 * kHour + 25 * PackedDate::kTicksPerMinute);
  const auto& cancelled = engine().System<sp::native::LocalNotifications>()->CancelledIds();
  ASSERT_FALSE(cancelled.empty());
  EXPECT_EQ(cancelled.back(), 7);
  EXPECT_EQ(Ask("log.count \"oldDate: 2026-03-01 12:00:00\""), "ok 2");
  EXPECT_EQ(Ask("log.count \"Difference: 2.03:25:00\""), "ok 1");
  EXPECT_EQ(Ask("log.count \"Difference: 25\""), "ok 1");
}

TEST_F(NotificationsManagerTest, CloudMessagingIsStartedAndItsEventsShowMessageBoxes) {
  StartMenu();
  auto* cloud = engine().System<sp::native::CloudMessaging>();
  ASSERT_TRUE(cloud->Initialised());
  cloud->Register();
  cloud->Receive("Supply drop ready");
  ASSERT_EQ(Ask("frames 1"), "ok");
  EXPECT_EQ(Ask("popup.last 2"),
            "ok [{\"title\":\"Regstred\",\"text\":\"GCM REG ID: desktop-00000001\"},"
            "{\"title\":\"Message Loaded\",\"text\":\"Last GCM Message: Supply drop ready\"}]");
  // A menu loaded again brings a new manager; the old one's subscriptions went with it.
  StartMenu();
  EXPECT_EQ(cloud->SubscriptionCount(), 2u);
}

TEST_F(NotificationsManagerTest, TheClockTakesOnlyLocalDatesAndTimes) {
  Run({{"clock.set 2026-02-30T10:00:00", "error"},
       {"clock.set 2026-01-01T10:00:00Z", "error"},
       {"clock.set", "error"},
       {"clock.set \"2026-01-01T10:00\"", "ok"},
       {"clock.set 2026-01-01", "ok"}});
}

} // namespace
