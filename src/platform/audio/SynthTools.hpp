#pragma once
// Building blocks of the sound synthesiser: deterministic noise, oscillators, filters,
// envelopes and buffer helpers. Internal to Synth; every sound is made from these.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "audio/AudioClip.hpp"

namespace sp::synth {

constexpr int kRate = AudioClip::kDefaultRate;
constexpr double kTau = 6.283185307179586;
constexpr double kPi = kTau / 2;

// Samples in a span of seconds.
inline std::size_t Frames(double seconds) { return static_cast<std::size_t>(std::lround(seconds * kRate)); }
// Seconds at a sample index.
inline double At(std::size_t i) { return static_cast<double>(i) / kRate; }
// Frequency of a MIDI note number (69 = A 440 Hz).
inline double NoteHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// White noise in -1..1 from a fixed seed, so every run makes the same sounds.
class Noise {
public:
  explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1u) {}
  float Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ >> 8) * (2.0f / 16777216.0f) - 1.0f;
  }

private:
  std::uint32_t state_;
};

// One-pole low-pass; High() answers the complementary high-pass of the same input.
class OnePole {
public:
  explicit OnePole(double cutoffHz = 1000) { SetCutoff(cutoffHz); }
  void SetCutoff(double hz) { a_ = static_cast<float>(1.0 - std::exp(-kTau * std::max(1.0, hz) / kRate)); }
  float Low(float x) { return z_ += a_ * (x - z_); }
  float High(float x) { return x - Low(x); }

private:
  float a_ = 1;
  float z_ = 0;
};

// Two-pole state-variable filter; band-pass output for sweeps and formants.
class StateVariable {
public:
  StateVariable(double cutoffHz, double damping) { Set(cutoffHz, damping); }
  void Set(double cutoffHz, double damping) {
    // Stable only well below the sample rate.
    const double hz = std::clamp(cutoffHz, 20.0, kRate / 6.0);
    f_ = static_cast<float>(2.0 * std::sin(kPi * hz / kRate));
    q_ = static_cast<float>(damping);
  }
  float Band(float x) {
    low_ += f_ * band_;
    const float high = x - low_ - q_ * band_;
    band_ += f_ * high;
    return band_;
  }

private:
  float f_ = 0, q_ = 1, low_ = 0, band_ = 0;
};

// A phase accumulator; each call advances by one sample at the given frequency.
class Oscillator {
public:
  float Sine(double hz) { return static_cast<float>(std::sin(kTau * Step(hz))); }
  float Saw(double hz) { return static_cast<float>(2.0 * Step(hz) - 1.0); }
  float Triangle(double hz) {
    const double p = Step(hz);
    return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
  }

private:
  // Answers the phase (0..1) before advancing.
  double Step(double hz) {
    const double p = phase_;
    phase_ += hz / kRate;
    phase_ -= std::floor(phase_);
    return p;
  }
  double phase_ = 0;
};

// Exponential decay with time constant tau seconds.
inline float Decay(double t, double tau) { return t < 0 ? 0.0f : static_cast<float>(std::exp(-t / tau)); }
// A linear attack then an exponential decay.
inline float AttackDecay(double t, double attack, double tau) {
  if (t < 0) return 0;
  if (t < attack) return static_cast<float>(t / attack);
  return Decay(t - attack, tau);
}
// Rises over attack, holds until `hold`, then falls to silence over release.
inline float AttackRelease(double t, double attack, double hold, double release) {
  if (t < 0) return 0;
  if (t < attack) return static_cast<float>(t / attack);
  if (t < hold) return 1;
  return t < hold + release ? static_cast<float>(1.0 - (t - hold) / release) : 0.0f;
}

// Scale so the loudest sample reaches peak (silence stays silence).
inline void Normalize(std::vector<float>& s, float peak) {
  float m = 0;
  for (float v : s) m = std::max(m, std::fabs(v));
  if (m <= 0) return;
  const float k = peak / m;
  for (float& v : s) v *= k;
}

// Fades the last `fade` samples out, so a one-shot never ends on a click.
inline void FadeTail(std::vector<float>& s, std::size_t fade) {
  fade = std::min(fade, s.size());
  for (std::size_t i = 0; i < fade; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
}

// Makes a seamless loop of `length` samples from a render that runs `extra` samples past
// it: the overhang is cross-faded into the start.
inline std::vector<float> CrossfadeLoop(std::vector<float> s, std::size_t length) {
  const std::size_t extra = s.size() > length ? s.size() - length : 0;
  for (std::size_t i = 0; i < extra; ++i) {
    const float w = static_cast<float>(i) / static_cast<float>(extra);
    s[i] = s[i] * w + s[length + i] * (1.0f - w);
  }
  s.resize(length);
  return s;
}

// Makes a loop of `length` samples where notes ringing past the end carry on at the start.
inline std::vector<float> FoldLoop(std::vector<float> s, std::size_t length) {
  for (std::size_t i = length; i < s.size(); ++i) s[i % length] += s[i];
  s.resize(length);
  return s;
}

// Sample rendering of the two music pieces (SynthMusic.cpp).
std::vector<float> MenuThemeSamples(double seconds);
std::vector<float> LevelThemeSamples(double seconds);

} // namespace sp::synth
