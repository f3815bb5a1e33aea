#include "anim/ClipEvent.hpp"

#include <cmath>
#include <set>
#include <string>

#include "core/DebugLog.hpp"
#include "core/GameObject.hpp"

namespace sp {

namespace {
// Frame times add up in floating point: an event this close past the end of a step counts
// as reached, so an event at 0.5 s fires on the 30th frame of 1/60 s, not the 31st.
constexpr double kTimeEpsilon = 1e-7;
// Loop indexes stay below this so they convert to a long long exactly.
constexpr double kMaxLoopIndex = 1e15;

// Clips already reported for going over the cap; the log gets one line per clip, not one per
// animated object per frame. Animation runs on the main thread only.
std::set<std::string, std::less<>>& ReportedClips() {
  static std::set<std::string, std::less<>> clips;
  return clips;
}

void ReportOverflow(std::string_view clip) {
  if (!ReportedClips().emplace(clip).second) return;
  LogWarning(
      "clip events: clip \"{}\" crosses more than {} events in one step; the rest are skipped (said once per clip)",
      clip, kMaxClipEventsPerStep);
}
} // namespace

int VisitCrossedEvents(const std::vector<ClipEvent>& events, double length, bool loop, double from, double to,
                       bool includeStart, const std::function<bool(const ClipEvent&)>& visit, std::string_view clip) {
  if (events.empty() || !(length > 0) || !(to >= from) || !std::isfinite(to)) return 0;
  const double lo = includeStart ? from - kTimeEpsilon : from + kTimeEpsilon;
  const double hi = to + kTimeEpsilon;
  auto inRange = [&](double t) { return includeStart ? (t >= lo && t <= hi) : (t > lo && t <= hi); };
  int visited = 0;
  if (!loop) {
    for (const ClipEvent& e : events) {
      if (!inRange(e.time)) continue;
      if (visited >= kMaxClipEventsPerStep) {
        ReportOverflow(clip.empty() ? std::string_view("(unnamed)") : clip);
        return visited;
      }
      ++visited;
      if (!visit(e)) return visited;
    }
    return visited;
  }
  const double firstLoopAt = std::floor(std::max(0.0, lo) / length);
  const double lastLoopAt = std::floor(hi / length);
  // Loop counts past what a long long holds cannot come from a real clip.
  if (!(lastLoopAt < kMaxLoopIndex)) return 0;
  const auto firstLoop = static_cast<long long>(firstLoopAt);
  // Every loop crossed visits each event once, so more loops than the cap cannot all be run.
  const auto lastLoop = std::min(static_cast<long long>(lastLoopAt), firstLoop + kMaxClipEventsPerStep + 1);
  for (long long k = firstLoop; k <= lastLoop; ++k) {
    const double base = static_cast<double>(k) * length;
    for (const ClipEvent& e : events) {
      if (!inRange(base + e.time)) continue;
      if (visited >= kMaxClipEventsPerStep) {
        ReportOverflow(clip.empty() ? std::string_view("(unnamed)") : clip);
        return visited;
      }
      ++visited;
      if (!visit(e)) return visited;
    }
  }
  return visited;
}

void FireCrossedEvents(GameObject& object, const std::vector<ClipEvent>& events, double length, bool loop, double from,
                       double to, bool includeStart, const std::function<bool()>& stillRunning, std::string_view clip) {
  // Collected first: a receiver may change the clip list the events live in.
  std::vector<ClipEvent> due;
  VisitCrossedEvents(
      events, length, loop, from, to, includeStart,
      [&](const ClipEvent& e) {
        due.push_back(e);
        return true;
      },
      clip);
  Handle<GameObject> target(object);
  for (const ClipEvent& e : due) {
    GameObject* o = target.Get();
    if (!o) return;
    o->SendMessage(e.op, e.arg);
    if (!stillRunning()) return;
  }
}

} // namespace sp
