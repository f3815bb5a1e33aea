#pragma once
// A clip event: at a time within an animation clip, a named operation is sent to the
// components of the animated object. Shared by the animator's states and legacy clips.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Value.hpp"

namespace sp {

class GameObject;

struct ClipEvent {
  double time = 0; // seconds from the start of the clip
  std::string op;  // operation sent to the object's components
  Value arg;       // none, a whole number, a real number or a string
};

// Visits, in time order, each event whose clip time lies in (from, to] of the clip's play
// time (or [from, to] when includeStart); a looping clip wraps every `length` seconds, so one
// long step visits an event once per loop crossed. `visit` answers false to stop early.
// Events must be sorted by time. Past kMaxClipEventsPerStep in one step the rest are
// dropped, with one log line per clip name for the whole run. Answers how many were visited.
int VisitCrossedEvents(const std::vector<ClipEvent>& events, double length, bool loop, double from, double to,
                       bool includeStart, const std::function<bool(const ClipEvent&)>& visit,
                       std::string_view clip = {});

// Events one clip may deliver in one animation step; far above what a firing clip needs
// (a few shots a second), low enough that a clip of tiny loops cannot stall the frame.
inline constexpr int kMaxClipEventsPerStep = 16;

// Sends each crossed event to the object's components (as VisitCrossedEvents); stops when
// `stillRunning` answers false after a delivery (the receiver switched the animation off).
void FireCrossedEvents(GameObject& object, const std::vector<ClipEvent>& events, double length, bool loop, double from,
                       double to, bool includeStart, const std::function<bool()>& stillRunning,
                       std::string_view clip = {});

} // namespace sp
