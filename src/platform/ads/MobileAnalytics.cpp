/*
 * Keeps the analytics settings and two bounded records: the calls made and the events collected.
 * Setters and LogEvent hand their call to Record as text, which logs it and adds it to the history
 * that LastCalls reads. Where an argument can be refused, the check comes after recording, so a
 * refused call still appears in the history while the stored value stays as it was.
 */
#include "ads/MobileAnalytics.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "core/DebugLog.hpp"

namespace sp::ads {

namespace {
// Collected events kept; a long session must not grow without end.
constexpr std::size_t kCollectedLength = 4096;
} // namespace

void MobileAnalytics::SetAnalyticsCollectionEnabled(bool on) {
  collection_ = on;
  Record(fmt::format("SetAnalyticsCollectionEnabled({})", on ? "true" : "false"));
}

void MobileAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
  Record(fmt::format("SetUserProperty({},{})", name, value));
  if (name.empty()) {
    sp::LogWarning("mobile analytics: a user property needs a name; '{}' dropped", value);
    return;
  }
  properties_[name] = value;
}

void MobileAnalytics::SetMinimumSessionDuration(double seconds) {
  Record(fmt::format("SetMinimumSessionDuration({})", seconds));
  // The finite test is needed beside the sign test because NaN compares false with 0 and would
  // pass. Zero is accepted.
  if (!std::isfinite(seconds) || seconds < 0) {
    sp::LogWarning("mobile analytics: minimum session duration {} refused", seconds);
    return;
  }
  minimumSession_ = seconds;
}

void MobileAnalytics::SetSessionTimeoutDuration(double seconds) {
  Record(fmt::format("SetSessionTimeoutDuration({})", seconds));
  if (!std::isfinite(seconds) || seconds < 0) {
    sp::LogWarning("mobile analytics: session time-out {} refused", seconds);
    return;
  }
  sessionTimeout_ = seconds;
}

void MobileAnalytics::LogEvent(const std::string& name) {
  Record(fmt::format("LogEvent({})", name));
  if (name.empty()) {
    sp::LogWarning("mobile analytics: an event without a name was dropped");
    return;
  }
  // With collection off the call is already in the history, but the name is not collected.
  if (!collection_) return;
  collected_.push_back(name);
  // Dropping the front keeps the names oldest first; the 4097th event pushes out the first.
  if (collected_.size() > kCollectedLength) collected_.erase(collected_.begin());
}

std::string MobileAnalytics::UserProperty(const std::string& name) const {
  const auto it = properties_.find(name);
  return it == properties_.end() ? std::string() : it->second;
}

std::vector<std::string> MobileAnalytics::LastCalls(std::size_t n) const {
  // Capped so the start iterator cannot fall before the history: asking for 5 of 3 calls returns
  // all 3.
  const std::size_t count = std::min(n, history_.size());
  return {history_.end() - static_cast<std::ptrdiff_t>(count), history_.end()};
}

void MobileAnalytics::Record(std::string call) {
  sp::Log("mobile analytics: {}", call);
  history_.push_back(std::move(call));
  if (history_.size() > kHistoryLength) history_.pop_front();
}

} // namespace sp::ads
