/*
 * Builds clips from float or 16-bit samples and measures their level.
 */
#include "audio/AudioClip.hpp"

#include <algorithm>
#include <cmath>

namespace sp {

// A rate of zero or less becomes kDefaultRate, so length() never divides by zero.
AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate, bool loopable)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      sampleRate_(sampleRate > 0 ? sampleRate : kDefaultRate),
      loopable_(loopable) {}

AudioClip AudioClip::FromInt16(std::string name, const std::vector<std::int16_t>& samples, int sampleRate) {
  std::vector<float> f(samples.size());
  // Dividing by 32768 maps -32768 to exactly -1 and 32767 to just under 1.
  std::transform(samples.begin(), samples.end(), f.begin(),
                 [](std::int16_t s) { return static_cast<float>(s) / 32768.0f; });
  return AudioClip(std::move(name), std::move(f), sampleRate);
}

float AudioClip::Peak() const {
  float peak = 0;
  for (float s : samples_) peak = std::max(peak, std::fabs(s));
  return peak;
}

float AudioClip::Rms() const {
  // An empty clip would otherwise divide zero by zero.
  if (samples_.empty()) return 0;
  double sum = 0;
  for (float s : samples_) sum += static_cast<double>(s) * s;
  return static_cast<float>(std::sqrt(sum / static_cast<double>(samples_.size())));
}

} // namespace sp
