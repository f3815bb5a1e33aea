/*
 * Checks each screen view or event, writes it to the debug log and appends it to a history that
 * Last reads back. The two senders fill separate fields of a hit, which is how IsScreen tells them
 * apart, and both end in Record, so a refused hit is neither kept nor counted.
 */
#include "native/AnalyticsChannel.hpp"

#include <algorithm>

#include "core/DebugLog.hpp"

namespace sp::native {

bool AnalyticsHit::IsScreen() const { return !screen.empty(); }

void AnalyticsChannel::SendScreenView(std::string name) {
  if (name.empty()) {
    sp::LogWarning("analytics: a screen view without a screen name was dropped");
    return;
  }
  sp::Log("analytics: screen {}", name);
  AnalyticsHit hit;
  hit.screen = std::move(name);
  Record(std::move(hit));
}

void AnalyticsChannel::SendEvent(std::string category, std::string action, std::string label) {
  if (category.empty() || action.empty()) {
    sp::LogWarning("analytics: an event needs a category and an action (got '{}', '{}'); dropped", category, action);
    return;
  }
  sp::Log("analytics: event {} / {} / {}", category, action, label);
  AnalyticsHit hit;
  hit.category = std::move(category);
  hit.action = std::move(action);
  hit.label = std::move(label);
  Record(std::move(hit));
}

std::vector<AnalyticsHit> AnalyticsChannel::Last(std::size_t n) const {
  // Asking for more than is kept gives the whole history: with 3 hits, n = 10 copies 3.
  const std::size_t count = std::min(n, history_.size());
  return {history_.end() - static_cast<std::ptrdiff_t>(count), history_.end()};
}

void AnalyticsChannel::Record(AnalyticsHit hit) {
  history_.push_back(std::move(hit));
  if (history_.size() > kHistoryLength) history_.pop_front();
  ++sentCount_;
}

} // namespace sp::native
