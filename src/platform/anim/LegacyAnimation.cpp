/*
 * Plays one named clip at a time and sends its events to the game object. Play and Stop only set
 * the play state in playing_; Advance moves the clock, fires the events crossed and stops a clip
 * that has reached its end. The clip list is public and event receivers can call back into Play or
 * Stop, so the playing clip is held as an index plus a name, and both are checked again around
 * each step.
 */
#include "anim/LegacyAnimation.hpp"

#include <algorithm>

#include "anim/AnimationSystem.hpp"
#include "core/DebugLog.hpp"
#include "core/Engine.hpp"
#include "core/GameObject.hpp"

namespace sp {

namespace {
// A clip that does not loop ends when this close to its length.
constexpr double kEndEpsilon = 1e-7;
} // namespace

void LegacyAnimation::Reflect(TypeBuilder<LegacyAnimation>& t) {
  t.Field("clips", &LegacyAnimation::clips)
      .Field("clip", &LegacyAnimation::clip)
      .Field("playAutomatically", &LegacyAnimation::playAutomatically)
      .Field("speed", &LegacyAnimation::speed)
      .Op("Play", &LegacyAnimation::Play)
      .Op("Stop", &LegacyAnimation::Stop);
}

// playing_ is left out, so the copy starts idle and unlisted and joins the animation system when
// it is enabled itself.
LegacyAnimation::LegacyAnimation(const LegacyAnimation& other)
    : ComponentOf(other),
      clips(other.clips),
      clip(other.clip),
      playAutomatically(other.playAutomatically),
      speed(other.speed) {}

void LegacyAnimation::OnEnable() {
  // Keeps a component that is enabled again from being added twice. If no system was found, the
  // flag stays false and the next enable tries again.
  if (!playing_.listed) {
    if (AnimationSystem* system = engine().System<AnimationSystem>()) {
      system->Add(*this);
      playing_.listed = true;
    }
  }
  if (playAutomatically && !clip.empty()) Play(clip);
}

void LegacyAnimation::AddClip(LegacyClip c) {
  std::stable_sort(c.events.begin(), c.events.end(),
                   [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
  const int existing = FindClip(c.name);
  // Replacing in place leaves the other clips at their indexes, so playing_.index stays right.
  if (existing >= 0) clips[static_cast<std::size_t>(existing)] = std::move(c);
  else clips.push_back(std::move(c));
}

int LegacyAnimation::FindClip(const std::string& name) const {
  for (std::size_t i = 0; i < clips.size(); ++i)
    if (clips[i].name == name) return static_cast<int>(i);
  return -1;
}

void LegacyAnimation::Play(const std::string& name) {
  const int index = FindClip(name);
  if (index < 0) {
    // insert reports true only for a new name. Both warnings share this set, so a name is logged
    // once whichever problem it has.
    if (playing_.warned.insert(name).second)
      LogWarning("LegacyAnimation on \"{}\": no clip named \"{}\"", gameObject().name(), name);
    return;
  }
  // Written as a negation so that a NaN length is refused too.
  if (!(clips[static_cast<std::size_t>(index)].length > 0)) {
    if (playing_.warned.insert(name).second)
      LogWarning("LegacyAnimation on \"{}\": clip \"{}\" has no length", gameObject().name(), name);
    return;
  }
  playing_.index = index;
  playing_.name = name;
  playing_.time = 0;
  playing_.entering = true;
}

void LegacyAnimation::Stop() {
  playing_.index = -1;
  playing_.name.clear();
  playing_.time = 0;
  playing_.entering = false;
}

bool LegacyAnimation::IsPlaying(const std::string& name) const { return playing_.index >= 0 && playing_.name == name; }

const LegacyClip* LegacyAnimation::Current() {
  if (playing_.index < 0) return nullptr;
  // The list is a public field: it may have been edited since Play.
  if (static_cast<std::size_t>(playing_.index) >= clips.size() ||
      clips[static_cast<std::size_t>(playing_.index)].name != playing_.name) {
    const int again = FindClip(playing_.name);
    if (again < 0) {
      Stop();
      return nullptr;
    }
    playing_.index = again;
  }
  // Points into clips, so it is good only until the list changes.
  return &clips[static_cast<std::size_t>(playing_.index)];
}

void LegacyAnimation::Advance(double dt) {
  const LegacyClip* c = Current();
  if (!c) return;
  const double length = c->length;
  if (!(length > 0)) {
    Stop();
    return;
  }
  const bool loop = c->loop;
  // A negative dt or speed counts as 0, so the clock never runs backwards.
  const double step = std::max(0.0, dt) * std::max(0.0f, speed);
  const double from = playing_.time;
  // A looping clip's time is not wrapped. With length 1, from 0.9 and a step of 0.3 it reaches
  // 1.2, and an event at 0.1 fires as 1.1; without loop the time stops at 1.
  const double to = loop ? from + step : std::min(from + step, length);
  // Cleared before events go out, so a Play called by a receiver can set it again for the next
  // step.
  const bool includeStart = std::exchange(playing_.entering, false);
  playing_.time = to;
  const std::string name = playing_.name;
  // A step of 0 still delivers events at time 0 when the clip has just started.
  if (!c->events.empty() && (step > 0 || includeStart)) {
    Handle<LegacyAnimation> self(this);
    // Events stop once a receiver stops, restarts or switches off this animation.
    FireCrossedEvents(
        gameObject(), c->events, length, loop, from, to, includeStart,
        [&] {
          LegacyAnimation* a = self.Get();
          return a && a->isActiveAndEnabled() && a->playing_.name == name && a->playing_.time == to;
        },
        name);
  }
  // Ends unless an event receiver already started something else.
  if (!loop && playing_.name == name && playing_.time == to && to + kEndEpsilon >= length) Stop();
}

} // namespace sp
