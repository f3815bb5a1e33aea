// The animator graph loader on any text, and the clip events of whatever it accepts stepped
// through long and short frames: no crash, and never more events in a step than the cap.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "anim/AnimatorGraph.hpp"
#include "anim/ClipEvent.hpp"
#include "core/DebugLog.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool muted = [] {
    sp::DebugLog::Get().SetStderr(false);
    return true;
  }();
  (void)muted;
  std::string error;
  const auto graph =
      sp::AnimatorGraph::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json", error);
  if (!graph) return 0;
  for (const sp::AnimatorState& s : graph->states()) {
    for (double step : {1.0 / 60.0, 0.25, 10.0}) {
      const int visited = sp::VisitCrossedEvents(
          s.events, s.length, s.loop, 0.0, step * s.speed, true, [](const sp::ClipEvent&) { return true; }, s.clip);
      if (visited > sp::kMaxClipEventsPerStep) std::abort();
    }
  }
  return 0;
}
