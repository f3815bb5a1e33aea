/*
 * Sums single-channel clips into one block of interleaved stereo. Begin sizes and clears the
 * buffer and sets the frame count, Add calls then layer voices on top of each other, and Finish
 * clamps the total and reports its peak. Advance only moves a voice's position. It has to reach
 * the same position and answer as Add, so a change to the stepping in one must be made in the
 * other.
 */
#include "audio/AudioMixer.hpp"

#include <algorithm>
#include <cmath>

namespace sp {

void AudioMixer::Begin(std::size_t frames) {
  frames_ = frames;
  buffer_.assign(frames * 2, 0.0f);
}

bool AudioMixer::Add(const AudioClip& clip, double& position, double rate, bool loop, float gainLeft, float gainRight) {
  float unused = 0.0f;
  return Add(clip, position, rate, loop, gainLeft, gainRight, 1.0f, unused);
}

bool AudioMixer::Add(const AudioClip& clip, double& position, double rate, bool loop, float gainLeft, float gainRight,
                     float smooth, float& state) {
  const std::vector<float>& s = clip.samples();
  const auto n = static_cast<double>(s.size());
  if (s.empty()) return false;
  if (rate <= 0) return position < n || loop; // held in place
  // With nothing to hear, the position jumps the whole block in one step and the filter memory in
  // `state` stays as it was.
  if (gainLeft == 0 && gainRight == 0) {
    position += rate * static_cast<double>(frames_);
    if (!loop) return position < n;
    position = std::fmod(position, n);
    return true;
  }
  float* out = buffer_.data();
  const std::size_t last = s.size() - 1;
  for (std::size_t f = 0; f < frames_; ++f) {
    if (position >= n) {
      if (!loop) return false;
      position = std::fmod(position, n);
    }
    // Position 2.25 reads sample 2 and blends a quarter of the way to sample 3. After the last
    // sample a loop blends towards sample 0, which joins the ends, and a one-shot blends towards
    // silence.
    const auto i = static_cast<std::size_t>(position);
    const auto frac = static_cast<float>(position - static_cast<double>(i));
    const float a = s[i];
    const float b = i < last ? s[i + 1] : (loop ? s[0] : 0.0f);
    float v = a + (b - a) * frac;
    if (smooth < 1.0f) {
      state += smooth * (v - state);
      v = state;
    }
    out[2 * f] += v * gainLeft;
    out[2 * f + 1] += v * gainRight;
    position += rate;
  }
  if (position >= n) {
    if (!loop) return false;
    position = std::fmod(position, n);
  }
  return true;
}

bool AudioMixer::Advance(const AudioClip& clip, double& position, double rate, bool loop, float gainLeft,
                         float gainRight) const {
  const auto n = static_cast<double>(clip.samples().size());
  if (n == 0) return false;
  if (rate <= 0) return position < n || loop;
  if (gainLeft == 0 && gainRight == 0) {
    position += rate * static_cast<double>(frames_);
    if (!loop) return position < n;
    position = std::fmod(position, n);
    return true;
  }
  // Whole samples one at a time (a clip at the output rate): every sum Add makes is exact,
  // so its walk comes to the same place in one step.
  if (rate == 1.0 && position == std::floor(position) && position < n) {
    // With 1000 samples, position 900 and 256 frames, end is 1156: a loop continues at 156, a
    // one-shot has finished.
    const double end = position + static_cast<double>(frames_);
    if (!loop) {
      position = end;
      return end < n;
    }
    position = std::fmod(end, n);
    return true;
  }
  // Otherwise step for step as Add does, so the rounding of each sum is the same.
  for (std::size_t f = 0; f < frames_; ++f) {
    if (position >= n) {
      if (!loop) return false;
      position = std::fmod(position, n);
    }
    position += rate;
  }
  if (position >= n) {
    if (!loop) return false;
    position = std::fmod(position, n);
  }
  return true;
}

// Clamping waits until all voices are summed, so the returned peak is at most 1.
float AudioMixer::Finish(bool silent) {
  if (silent) {
    std::fill(buffer_.begin(), buffer_.end(), 0.0f);
    return 0;
  }
  float peak = 0;
  for (float& v : buffer_) {
    v = std::clamp(v, -1.0f, 1.0f);
    peak = std::max(peak, std::fabs(v));
  }
  return peak;
}

} // namespace sp
