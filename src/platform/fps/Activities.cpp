/*
 * Keeps an on/off flag per activity and lets attempts to change it be refused. An attempt asks the
 * virtual condition first and then the participants on the object, and one refusal ends it; a
 * forced change skips both. Either way Change does the work: it writes the flag, runs the hook,
 * then tells the participants. The named variants look the activity up and pass it on.
 */
#include "fps/Activities.hpp"

#include <vector>

#include "core/DebugLog.hpp"
#include "core/GameObject.hpp"

namespace sp::fps {

std::optional<Activity> ActivityFromName(std::string_view name) {
  for (std::size_t i = 0; i < kActivityNames.size(); ++i)
    if (kActivityNames[i] == name) return static_cast<Activity>(i);
  return std::nullopt;
}

std::string_view ActivityName(Activity a) { return kActivityNames[static_cast<std::size_t>(a)]; }

void Activities::Reflect(TypeBuilder<Activities>& t) {
  t.Field("startCounts", &Activities::startCounts)
      .Field("active", &Activities::active_)
      .Op("TryStart", &Activities::TryStartNamed)
      .Op("TryStop", &Activities::TryStopNamed)
      .Op("SetActive", &Activities::SetActiveNamed);
}

namespace {
// The participants of the object, collected now: components come and go between frames.
std::vector<Handle<Component>> Participants(const GameObject& o) {
  // Handles are resolved again at each use, and the loops below skip one that no longer yields a
  // participant.
  std::vector<Handle<Component>> out;
  for (const auto& c : o.Components())
    if (dynamic_cast<ActivityParticipant*>(c.get())) out.emplace_back(c.get());
  return out;
}
} // namespace

bool Activities::CanStart(Activity a) { return a == Activity::Dead || !IsActive(Activity::Dead); }

bool Activities::CanStop(Activity) { return true; }

bool Activities::TryStart(Activity a) {
  // Already on counts as success: no condition is asked and no start is counted.
  if (IsActive(a)) return true;
  if (!CanStart(a)) return false;
  for (auto& h : Participants(gameObject()))
    if (auto* p = dynamic_cast<ActivityParticipant*>(h.Get()); p && !p->AllowStart(a)) return false;
  Change(a, true);
  // Read back rather than assumed, because a hook or participant may have switched the activity
  // off again during Change.
  return IsActive(a);
}

bool Activities::TryStop(Activity a) {
  if (!IsActive(a)) return true;
  if (!CanStop(a)) return false;
  for (auto& h : Participants(gameObject()))
    if (auto* p = dynamic_cast<ActivityParticipant*>(h.Get()); p && !p->AllowStop(a)) return false;
  Change(a, false);
  return !IsActive(a);
}

void Activities::SetActive(Activity a, bool on) {
  if (IsActive(a) != on) Change(a, on);
}

void Activities::Change(Activity a, bool on) {
  // The flag is written before any callback runs, so a nested SetActive to the same state finds
  // nothing to change and the recursion ends. Starting Dead with Run and Zoom on nests two more
  // calls at the end, after the participants have heard of the death.
  active_[Index(a)] = on;
  if (on) {
    ++startCounts[Index(a)];
    OnStarted(a);
  } else {
    OnStopped(a);
  }
  for (auto& h : Participants(gameObject())) {
    auto* p = dynamic_cast<ActivityParticipant*>(h.Get());
    if (!p) continue;
    if (on) p->ActivityStarted(a);
    else p->ActivityStopped(a);
  }
  // Death ends everything else at once, whatever the conditions say.
  if (a == Activity::Dead && on)
    for (std::size_t i = 0; i < kActivityCount; ++i)
      if (static_cast<Activity>(i) != Activity::Dead && active_[i]) Change(static_cast<Activity>(i), false);
}

void Activities::TryStartNamed(const std::string& name) {
  if (auto a = ActivityFromName(name)) TryStart(*a);
  else LogWarning("unknown activity \"{}\"", name);
}

void Activities::TryStopNamed(const std::string& name) {
  if (auto a = ActivityFromName(name)) TryStop(*a);
  else LogWarning("unknown activity \"{}\"", name);
}

void Activities::SetActiveNamed(const std::string& name, bool on) {
  if (auto a = ActivityFromName(name)) SetActive(*a, on);
  else LogWarning("unknown activity \"{}\"", name);
}

bool Activities::IsActiveNamed(std::string_view name) const {
  auto a = ActivityFromName(name);
  return a && IsActive(*a);
}

} // namespace sp::fps
