#pragma once
// Adds clips into an interleaved stereo float buffer at the output rate, with a playback
// rate (pitch) and a gain per side. Pure arithmetic on the calling thread: the audio
// system mixes each frame's span and hands it to the device.

#include <cstddef>
#include <vector>

#include "audio/AudioClip.hpp"

namespace sp {

class AudioMixer {
public:
  // Clear the buffer for `frames` stereo frames.
  void Begin(std::size_t frames);
  // Add a clip from `position` (clip samples, updated) at `rate` clip samples per output
  // frame. Answers whether it still plays afterwards (a clip that does not loop ends at its
  // last sample). A silent voice only moves its position.
  bool Add(const AudioClip& clip, double& position, double rate, bool loop, float gainLeft, float gainRight);
  // The same through a one-pole low-pass: `smooth` 1 passes everything, smaller values dull the
  // highs (a far sound); `state` is the voice's own filter memory, kept between blocks.
  bool Add(const AudioClip& clip, double& position, double rate, bool loop, float gainLeft, float gainRight,
           float smooth, float& state);
  // Move `position` on over the span exactly as Add would, mixing nothing: for when nothing
  // will listen to the mix. Answers the same as Add.
  bool Advance(const AudioClip& clip, double& position, double rate, bool loop, float gainLeft, float gainRight) const;
  // Limit the sum to -1..1 (or silence it) and answer the loudest sample.
  float Finish(bool silent);
  // Interleaved left/right samples of the last mix.
  [[nodiscard]] const std::vector<float>& buffer() const { return buffer_; }
  [[nodiscard]] std::size_t frames() const { return frames_; }

private:
  std::vector<float> buffer_;
  std::size_t frames_ = 0;
};

} // namespace sp
