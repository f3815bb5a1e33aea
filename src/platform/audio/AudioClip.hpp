#pragma once
// A sound: mono PCM samples with a name. Clips never change once made and are shared
// between every source that plays them.

#include <cstdint>
#include <string>
#include <vector>

namespace sp {

class AudioClip {
public:
  // The mixer's output rate; synthesised clips are made at it.
  static constexpr int kDefaultRate = 44100;

  AudioClip() = default;
  // Float samples in -1..1.
  AudioClip(std::string name, std::vector<float> samples, int sampleRate = kDefaultRate, bool loopable = false);
  // 16-bit samples, converted to float once here.
  static AudioClip FromInt16(std::string name, const std::vector<std::int16_t>& samples, int sampleRate = kDefaultRate);

  [[nodiscard]] const std::string& name() const { return name_; }
  [[nodiscard]] const std::vector<float>& samples() const { return samples_; }
  [[nodiscard]] int sampleRate() const { return sampleRate_; }
  [[nodiscard]] std::size_t frameCount() const { return samples_.size(); }
  // Length in seconds.
  [[nodiscard]] double length() const { return static_cast<double>(samples_.size()) / sampleRate_; }
  // Made to loop without a seam (music, engine sounds); sources still decide whether to loop.
  [[nodiscard]] bool loopable() const { return loopable_; }
  // Largest absolute sample and root-mean-square level, for checks of synthesised sounds.
  [[nodiscard]] float Peak() const;
  [[nodiscard]] float Rms() const;

private:
  std::string name_;
  std::vector<float> samples_;
  int sampleRate_ = kDefaultRate;
  bool loopable_ = false;
};

} // namespace sp
