// The analytics channel's record: hits oldest first, bounded, and malformed hits dropped.

#include <gtest/gtest.h>

#include <string>

#include "core/DebugLog.hpp"
#include "native/AnalyticsChannel.hpp"

namespace {

using sp::native::AnalyticsChannel;

TEST(AnalyticsChannelTest, HitsComeBackOldestFirstAndKeepTheirKind) {
  sp::ScopedLogMute mute;
  AnalyticsChannel channel;
  EXPECT_TRUE(channel.Last(5).empty());
  channel.SendScreenView("MainMenu");
  channel.SendEvent("Shop", "Buy", "Pistol");
  // An empty label is allowed, unlike an empty category or action.
  channel.SendEvent("Shop", "Open", "");
  // The newest two hits are chosen but returned oldest first, so Buy comes before Open and
  // MainMenu is left out.
  const auto last = channel.Last(2);
  ASSERT_EQ(last.size(), 2u);
  EXPECT_FALSE(last[0].IsScreen());
  EXPECT_EQ(last[0].action, "Buy");
  EXPECT_EQ(last[0].label, "Pistol");
  EXPECT_EQ(last[1].action, "Open");
  // Asking for more than is held returns what there is.
  const auto all = channel.Last(99);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_TRUE(all[0].IsScreen());
  EXPECT_EQ(all[0].screen, "MainMenu");
  EXPECT_TRUE(channel.Last(0).empty());
}

TEST(AnalyticsChannelTest, MalformedHitsAreDroppedWithAWarning) {
  sp::ScopedLogMute mute;
  // The log history outlives a single test, so warnings from earlier tests would otherwise add to
  // the three counted below. Muting does not keep lines out of that history.
  sp::DebugLog::Get().ClearHistory();
  AnalyticsChannel channel;
  channel.SendScreenView("");
  channel.SendEvent("", "Buy", "x");
  channel.SendEvent("Shop", "", "x");
  EXPECT_TRUE(channel.Last(10).empty());
  EXPECT_EQ(channel.SentCount(), 0u);
  EXPECT_EQ(sp::DebugLog::Get().CountContaining("analytics:"), 3u);
}

TEST(AnalyticsChannelTest, TheRecordIsBoundedButTheCountIsNot) {
  sp::ScopedLogMute mute;
  AnalyticsChannel channel;
  // Ten hits more than the record holds: S0 to S9 are pushed out and S10 becomes the oldest, while
  // SentCount still includes all of them.
  const std::size_t total = AnalyticsChannel::kHistoryLength + 10;
  for (std::size_t i = 0; i < total; ++i) channel.SendScreenView("S" + std::to_string(i));
  EXPECT_EQ(channel.SentCount(), total);
  const auto all = channel.Last(total);
  ASSERT_EQ(all.size(), AnalyticsChannel::kHistoryLength);
  EXPECT_EQ(all.front().screen, "S10");
  EXPECT_EQ(all.back().screen, "S" + std::to_string(total - 1));
}

} // namespace
