#include "anim/ClipEvent.hpp"

#include <cmath>

#include "core/DebugLog.hpp"
#include "core/GameObject.hpp"

namespace sp {

namespace {
// Frame times add up in floating point: an event this close past the end of a step counts
// as reached, so an event at 0.5 s fires on the 30th frame of 1/60 s, not the 31st.
constexpr double kTimeEpsilon = 1e-7;
// A tiny looping clip stepped by a huge time would loop millions of times; past this many
// events in one step the rest are dropped with one log line.
constexpr int kMaxEventsPerStep = 4096;
} // namespace

int VisitCrossedEvents(const std::vector<ClipEvent>& events, double length, bool loop, double from, double to,
                       bool includeStart, const std::function<bool(const ClipEvent&)>& visit) {
  if (events.empty() || length <= 0 || to < from) return 0;
  const double lo = includeStart ? from - kTimeEpsilon : from + kTimeEpsilon;
  const double hi = to + kTimeEpsilon;
  auto inRange = [&](double t) { return includeStart ? (t >= lo && t <= hi) : (t > lo && t <= hi); };
  int visited = 0;
  if (!loop) {
    for (const ClipEvent& e : events) {
      if (!inRange(e.time)) continue;
      ++visited;
      if (!visit(e)) return visited;
    }
    return visited;
  }
  const auto firstLoop = static_cast<long long>(std::floor(std::max(0.0, lo) / length));
  const auto lastLoop = static_cast<long long>(std::floor(hi / length));
  for (long long k = firstLoop; k <= lastLoop; ++k) {
    const double base = static_cast<double>(k) * length;
    for (const ClipEvent& e : events) {
      if (!inRange(base + e.time)) continue;
      if (visited >= kMaxEventsPerStep) {
        LogWarning("clip events: more than {} in one step; the rest of this step is skipped", kMaxEventsPerStep);
        return visited;
      }
      ++visited;
      if (!visit(e)) return visited;
    }
  }
  return visited;
}

void FireCrossedEvents(GameObject& object, const std::vector<ClipEvent>& events, double length, bool loop,
                       double from, double to, bool includeStart, const std::function<bool()>& stillRunning) {
  // Collected first: a receiver may change the clip list the events live in.
  std::vector<ClipEvent> due;
  VisitCrossedEvents(events, length, loop, from, to, includeStart, [&](const ClipEvent& e) {
    due.push_back(e);
    return true;
  });
  Handle<GameObject> target(object);
  for (const ClipEvent& e : due) {
    GameObject* o = target.Get();
    if (!o) return;
    o->SendMessage(e.op, e.arg);
    if (!stillRunning()) return;
  }
}

} // namespace sp
