#pragma once
// A set of named clips played one at a time by name (the older, state-free way to animate:
// tank turrets recoil this way). Time advances in the animation step; clip events are sent
// to the object's components like the animator's.

#include <string>
#include <unordered_set>
#include <vector>

#include "anim/ClipEvent.hpp"
#include "core/Component.hpp"

namespace sp {

// One clip: its name, length in seconds and whether it loops; events sorted by time.
struct LegacyClip {
  std::string name;
  float length = 1;
  bool loop = false;
  std::vector<ClipEvent> events; // set in code; not reachable by the console
  static void Reflect(RecordBuilder<LegacyClip>& r) {
    r.Field("name", &LegacyClip::name).Field("length", &LegacyClip::length).Field("loop", &LegacyClip::loop);
  }
};

class LegacyAnimation : public ComponentOf<LegacyAnimation> {
public:
  static constexpr const char* kTypeName = "LegacyAnimation";
  static void Reflect(TypeBuilder<LegacyAnimation>& t);

  // The clips that can be played, by name.
  std::vector<LegacyClip> clips;
  // Clip started when the component is enabled, if playAutomatically is set.
  std::string clip;
  bool playAutomatically = false;
  // Playback multiplier (negative counts as 0).
  float speed = 1;

  LegacyAnimation() = default;
  // A copy has the same clips and plays nothing yet.
  LegacyAnimation(const LegacyAnimation& other);

  // Joins the animation step and starts `clip` when playAutomatically is set.
  void OnEnable() override;

  // Add a clip (its events are sorted); a clip of the same name is replaced.
  void AddClip(LegacyClip c);
  // Start the named clip from its beginning, stopping the one playing. An unknown name
  // logs one line (once per name) and changes nothing.
  void Play(const std::string& name);
  // Stop whatever plays.
  void Stop();
  // Whether the named clip is playing (a clip that does not loop stops at its end).
  [[nodiscard]] bool IsPlaying(const std::string& name) const;
  // Whether any clip is playing.
  [[nodiscard]] bool isPlaying() const { return playing_.index >= 0; }
  // Seconds the playing clip has played (0 when none).
  [[nodiscard]] double time() const { return playing_.time; }

  // One animation step of dt scaled seconds.
  void Advance(double dt);

private:
  friend class AnimationSystem;
  // Play state of one live component; copies start fresh.
  struct Playing {
    Playing() = default;
    Playing(const Playing&) {}
    Playing& operator=(const Playing&) { return *this; }
    int index = -1;   // into clips
    std::string name; // the clip's name, to notice the list changing under it
    double time = 0;
    bool entering = false; // events at time 0 still due
    bool listed = false;   // on the animation system's list
    std::unordered_set<std::string> warned;
  };
  [[nodiscard]] int FindClip(const std::string& name) const;
  // The playing clip, or null when none plays or the list no longer holds it.
  const LegacyClip* Current();

  Playing playing_;
};

} // namespace sp
