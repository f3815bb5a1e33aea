#pragma once
// Plays clips on its object: one main clip (Play/Stop, may loop) and any number of
// overlapping one-shots. Playback positions advance in the audio step at the end of the
// frame, in real time (sounds go on while the game's time scale is 0; a game that wants
// slowed sounds sets the pitch). A source on an inactive object or switched off is silent
// and forgets what it was playing.

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "audio/AudioClip.hpp"
#include "core/Component.hpp"

namespace sp {

class AudioSource : public ComponentOf<AudioSource> {
public:
  static constexpr const char* kTypeName = "AudioSource";
  static void Reflect(TypeBuilder<AudioSource>& t);
  // One-shots beyond this many on one source push out the oldest.
  static constexpr std::size_t kMaxVoices = 16;

  // Name of the main clip in the audio library.
  std::string clip;
  // Loudness 0..1 (values outside are clamped when mixing); applies to one-shots too.
  float volume = 1;
  // Playback rate: 2 plays an octave up in half the time; 0 holds; negative counts as 0.
  float pitch = 1;
  // The main clip starts over at its end (one-shots never loop).
  bool loop = false;
  // Play the main clip whenever the source becomes enabled on an active object.
  bool playOnAwake = true;
  // Silenced: plays on (positions advance) but is not heard.
  bool mute = false;
  // The main clip is music and follows the music volume (played once too); other one-shots
  // stay sound effects.
  bool music = false;
  // 0 = heard the same everywhere; 1 = fully placed in the world (distance and side).
  float spatialBlend = 0;
  // Within minDistance of the listener a placed sound is at full volume; it falls off as
  // minDistance / distance beyond, and is silent past maxDistance.
  float minDistance = 1;
  float maxDistance = 500;

  AudioSource() = default;
  // A copy has the same settings and plays nothing yet.
  AudioSource(const AudioSource& other);

  // Plays the main clip when playOnAwake is set.
  void OnEnable() override;
  // Forgets everything playing.
  void OnDisable() override;

  // Use this clip as the main clip (its name is written to `clip`).
  void SetClip(std::shared_ptr<const AudioClip> c);
  // Start the main clip from its beginning (replacing a main clip already playing).
  void Play();
  // Start a clip by name over whatever plays, at volume * volumeScale.
  void PlayOneShot(const std::string& clipName, float volumeScale);
  // The same with a clip in hand.
  void PlayOneShotClip(std::shared_ptr<const AudioClip> c, float volumeScale = 1);
  // Stop the main clip and every one-shot.
  void Stop();
  // The main clip or a one-shot is playing (or asked to start this frame).
  [[nodiscard]] bool isPlaying() const { return !run_.voices.empty(); }
  // Seconds into the main clip (0 when it is not playing).
  [[nodiscard]] float time() const;
  // Clips sounding on this source now.
  [[nodiscard]] std::size_t VoiceCount() const { return run_.voices.size(); }

private:
  friend class AudioSystem;
  // One clip being played.
  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    double position = 0; // in clip samples
    float volumeScale = 1;
    bool oneShot = false;
    bool started = false; // the audio step has begun it (and recorded it)
    float muffle = 0;     // the distance low-pass's memory
  };
  // What one live source is playing; copies start fresh.
  struct Run {
    Run() = default;
    Run(const Run&) {}
    Run& operator=(const Run&) { return *this; }
    std::vector<Voice> voices;
    std::shared_ptr<const AudioClip> pinned; // set by SetClip, used while its name is `clip`
    bool listed = false;                     // on the audio system's list
    std::unordered_set<std::string> warned;
  };

  // The clip of that name (pinned or from the library), or null after logging once.
  std::shared_ptr<const AudioClip> Resolve(const std::string& name);
  // Whether playing is possible now; logs once when not.
  bool CanPlay();
  void WarnOnce(const std::string& key, const std::string& line);
  // Plays the voice: a plain play replaces the previous one; when every voice is busy, the
  // oldest one-shot makes room.
  void StartVoice(Voice v);

  Run run_;
};

} // namespace sp
