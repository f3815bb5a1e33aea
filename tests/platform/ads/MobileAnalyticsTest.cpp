// The simulated mobile analytics: every call recorded with its arguments, bad values refused,
// events collected only while collection is on.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ads/MobileAnalytics.hpp"
#include "core/DebugLog.hpp"

namespace {

using sp::ads::MobileAnalytics;

// Two records are compared. CollectedEvents holds what was logged while collection was on, which
// is off at the start, so "early" is missing. LastCalls holds the calls themselves whatever the
// setting, and asking for ten when five were made returns five.
TEST(MobileAnalyticsTest, EventsAreCollectedOnlyWhileCollectionIsOn) {
  sp::ScopedLogMute mute;
  MobileAnalytics a;
  a.LogEvent("early");
  a.SetAnalyticsCollectionEnabled(true);
  a.LogEvent(MobileAnalytics::kEventLogin);
  a.SetAnalyticsCollectionEnabled(false);
  a.LogEvent("late");
  EXPECT_EQ(a.CollectedEvents(), std::vector<std::string>{"login"});
  EXPECT_EQ(a.LastCalls(10),
            (std::vector<std::string>{"LogEvent(early)", "SetAnalyticsCollectionEnabled(true)", "LogEvent(login)",
                                      "SetAnalyticsCollectionEnabled(false)", "LogEvent(late)"}));
}

TEST(MobileAnalyticsTest, BadSettingsAreRecordedButRefused) {
  sp::ScopedLogMute mute;
  MobileAnalytics a;
  a.SetUserProperty(MobileAnalytics::kUserPropertySignUpMethod, "Google");
  a.SetUserProperty("", "nobody");
  a.SetMinimumSessionDuration(-1);
  // NaN compares false with everything, so a plain "less than zero" check would let it through.
  // The getters below must still report the defaults.
  a.SetSessionTimeoutDuration(std::nan(""));
  EXPECT_EQ(a.UserProperty(MobileAnalytics::kUserPropertySignUpMethod), "Google");
  EXPECT_EQ(a.UserProperty(""), "");
  EXPECT_DOUBLE_EQ(a.MinimumSessionDuration(), MobileAnalytics::kDefaultMinimumSessionSeconds);
  EXPECT_DOUBLE_EQ(a.SessionTimeoutDuration(), MobileAnalytics::kDefaultSessionTimeoutSeconds);
  a.SetMinimumSessionDuration(10);
  a.SetSessionTimeoutDuration(1800);
  EXPECT_DOUBLE_EQ(a.MinimumSessionDuration(), 10);
  EXPECT_DOUBLE_EQ(a.SessionTimeoutDuration(), 1800);
  // Two properties, two refused durations and two accepted ones make six. The getters are not
  // recorded as calls.
  EXPECT_EQ(a.LastCalls(100).size(), 6u);
}

} // namespace
