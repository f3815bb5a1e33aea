#pragma once
// The mixer of the frame. At the end of each frame (after rendering's place in the order)
// it starts the sounds asked for during the frame, advances every playing clip by the
// frame's real time and mixes them for the listener. A windowed run sends the mix to the
// sound card through SDL; headless, or when no card opens, nothing is mixed (unless a capture
// or SetMixWithoutDevice asks for it) but playback moves on exactly the same, so a clip still
// ends after its length.
//
// It keeps a record of sounds started, for the console: only sounds that can be heard are
// recorded - an active listener exists, the system is not muted, the source is not muted
// and its volume (times the one-shot scale) is above 0. So with the listener off the record
// stays empty, just as the speakers do. Distance does not count: a placed sound far away is
// still recorded.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/AudioDevice.hpp"
#include "audio/AudioLibrary.hpp"
#include "audio/AudioMixer.hpp"
#include "core/EngineSystem.hpp"
#include "core/Handle.hpp"

namespace sp {

class AudioListener;
class AudioSource;
class Engine;

class AudioSystem : public EngineSystem {
public:
  // Output rate of the mix and of the device.
  static constexpr int kOutputRate = AudioClip::kDefaultRate;
  // Entries the record of started sounds keeps; older ones fall out.
  static constexpr std::size_t kHistoryLength = 1024;
  // Longest span mixed at once; a longer stall is mixed in several blocks.
  static constexpr std::size_t kBlockFrames = 4096;

  // Opens the sound card unless the engine is headless; a windowed run also synthesises
  // every clip now rather than on first use.
  explicit AudioSystem(Engine& engine);
  ~AudioSystem() override;

  // Last in the frame: start what was asked for, advance and mix by the frame's real time.
  void Render() override;

  // The clips by name.
  [[nodiscard]] AudioLibrary& library() { return library_; }
  // Silence everything (the window loses focus); playback still moves on and nothing
  // started meanwhile is recorded.
  void Mute(bool on) { muted_ = on; }
  [[nodiscard]] bool muted() const { return muted_; }
  // The player's loudness settings, each 0..1 (clamped): everything, music (the main clip of
  // a source marked music), sound effects (the rest). A sound at 0 is not recorded either.
  // Hand every mixed block (interleaved stereo floats at kOutputRate) to `sink` as well as to the
  // sound card; an empty function stops it. For recordings of what a player would hear.
  void SetCapture(std::function<void(const float* stereo, std::size_t frames)> sink) { capture_ = std::move(sink); }
  // Mix even with no sound card and no capture (for tests that read the mix). Off, such a run
  // moves every voice on without mixing it: the same sounds play and end, lastPeak() is 0
  // and lastMix() silent.
  void SetMixWithoutDevice(bool on) { mixWithoutDevice_ = on; }
  void SetVolumes(float master, float music, float effects);
  [[nodiscard]] float masterVolume() const { return master_; }
  [[nodiscard]] float musicVolume() const { return music_; }
  [[nodiscard]] float effectsVolume() const { return effects_; }
  // Whether a sound card is open.
  [[nodiscard]] bool HasDevice() const { return device_.IsOpen(); }
  // The listener that is heard, or null.
  [[nodiscard]] AudioListener* ActiveListener();
  // The last n clip names started and heard, oldest first.
  [[nodiscard]] std::vector<std::string> LastStarted(std::size_t n) const;
  // Every start recorded since the engine began (the record itself is bounded).
  [[nodiscard]] std::uint64_t StartedCount() const { return startedCount_; }
  // The loudest output sample of the last frame's mix (0 when silent).
  [[nodiscard]] float lastPeak() const { return lastPeak_; }
  // Interleaved stereo samples of the last block mixed.
  [[nodiscard]] const std::vector<float>& lastMix() const { return mixer_.buffer(); }

  // Put a source on the playing list (sources do this when they start a clip).
  void Add(AudioSource& source);
  // A listener became enabled: it is now the one heard.
  void AddListener(AudioListener& listener);

private:
  // Start the voices asked for this frame and mix `frames` output frames.
  void Mix(std::size_t frames, AudioListener* listener);
  void Record(const std::string& clip);

  Engine& engine_;
  AudioLibrary library_;
  AudioMixer mixer_;
  AudioDevice device_;
  std::vector<Handle<AudioSource>> sources_;
  std::vector<Handle<AudioListener>> listeners_;
  std::deque<std::string> history_;
  std::uint64_t startedCount_ = 0;
  std::int64_t samplesDone_ = 0; // output frames accounted for, from the engine's real time
  float lastPeak_ = 0;
  bool muted_ = false;
  bool mixWithoutDevice_ = false;
  float master_ = 1, music_ = 1, effects_ = 1;
  bool warnedListeners_ = false;
  std::function<void(const float*, std::size_t)> capture_;
};

} // namespace sp
