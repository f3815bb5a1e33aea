// The two music pieces: short chord loops played by a few oscillator instruments, rendered
// note by note into a buffer whose overhang folds back to the start so they loop cleanly.

#include "audio/SynthTools.hpp"

namespace sp::synth {

namespace {
// How long a note may ring past its written end (release tails).
constexpr double kRingOut = 1.5;

enum class Voice { Pad, Pluck, Bass, Lead, Kick, Snare, Hat };

struct Note {
  double start;  // seconds
  double length; // seconds
  int pitch;     // MIDI note (unused by drums)
  float gain;
  Voice voice;
};

void RenderNote(std::vector<float>& out, const Note& n, std::uint32_t seed) {
  const std::size_t begin = Frames(n.start);
  const double hz = NoteHz(n.pitch);
  const double ring = n.voice == Voice::Pad ? 0.5 : n.voice == Voice::Bass ? 0.15 : 0.6;
  const std::size_t count = std::min(Frames(n.length + ring), out.size() - std::min(out.size(), begin));
  Oscillator a, b, c, vib;
  OnePole lp(n.voice == Voice::Bass ? 500 : 1400), lp2(1400), hp(6000);
  Noise noise(seed);
  for (std::size_t i = 0; i < count; ++i) {
    const double t = At(i);
    float v = 0;
    switch (n.voice) {
      case Voice::Pad: {
        // Three slightly detuned saws, softened twice: a warm, slow chord.
        const float saws = a.Saw(hz * 0.996) + b.Saw(hz) + c.Saw(hz * 1.004);
        v = lp2.Low(lp.Low(saws)) * AttackRelease(t, 0.35, n.length, 0.5) * 0.33f;
        break;
      }
      case Voice::Pluck:
        v = (a.Triangle(hz) + 0.3f * b.Sine(hz * 2)) * AttackDecay(t, 0.003, 0.22);
        break;
      case Voice::Bass:
        v = (a.Sine(hz) + 0.3f * lp.Low(b.Saw(hz))) * AttackDecay(t, 0.005, 0.35) * AttackRelease(t, 0, n.length, 0.15);
        break;
      case Voice::Lead: {
        const double wobble = hz * (1 + 0.004 * vib.Sine(5.5));
        v = lp.Low(a.Sine(wobble) + 0.33f * b.Sine(wobble * 3) + 0.2f * c.Sine(wobble * 5)) *
            AttackRelease(t, 0.02, n.length, 0.3) * (0.6f + 0.4f * Decay(t, 0.25));
        break;
      }
      case Voice::Kick:
        v = a.Sine(48 + 90 * Decay(t, 0.035)) * Decay(t, 0.16);
        break;
      case Voice::Snare:
        v = (hp.High(noise.Next()) * 0.8f + 0.4f * a.Sine(190)) * Decay(t, 0.08);
        break;
      case Voice::Hat:
        v = hp.High(noise.Next()) * Decay(t, 0.018);
        break;
    }
    out[begin + i] += v * n.gain;
  }
}

std::vector<float> RenderNotes(const std::vector<Note>& notes, double seconds) {
  const std::size_t length = Frames(seconds);
  std::vector<float> out(length + Frames(kRingOut), 0.0f);
  std::uint32_t seed = 1000;
  for (const Note& n : notes) RenderNote(out, n, ++seed);
  return FoldLoop(std::move(out), length);
}

// A soft echo over the finished loop; two passes let the repeats wrap around the seam.
void Echo(std::vector<float>& s, double delay, float feedback) {
  const std::size_t d = Frames(delay);
  if (d == 0 || d >= s.size()) return;
  const std::vector<float> dry = s;
  for (int pass = 0; pass < 2; ++pass)
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = dry[i] + feedback * s[(i + s.size() - d) % s.size()];
}

using Chord = std::array<int, 3>;
} // namespace

std::vector<float> MenuThemeSamples(double seconds) {
  // A minor, calm: Am F C G | Am F G E, a pad, an arpeggio in eighths and a bass on 1 and 3.
  const std::array<Chord, 8> bars = {Chord{57, 60, 64}, {53, 57, 60}, {55, 60, 64}, {55, 59, 62},
                                     {57, 60, 64},      {53, 57, 60}, {55, 59, 62}, {56, 59, 64}};
  const double beat = seconds / 32;
  std::vector<Note> notes;
  constexpr std::array<int, 8> kArp = {0, 1, 2, 3, 2, 1, 2, 1};
  for (std::size_t bar = 0; bar < bars.size(); ++bar) {
    const double t0 = static_cast<double>(bar) * 4 * beat;
    const Chord& c = bars[bar];
    for (int p : c) notes.push_back({t0, 4 * beat, p, 0.5f, Voice::Pad});
    const std::array<int, 4> tones = {c[0] + 12, c[1] + 12, c[2] + 12, c[0] + 24};
    for (std::size_t k = 0; k < kArp.size(); ++k)
      notes.push_back({t0 + static_cast<double>(k) * beat / 2, beat / 2, tones[static_cast<std::size_t>(kArp[k])],
                       0.35f, Voice::Pluck});
    const int root = (bar == 2 ? 48 : bar == 7 ? 52 : c[0]) - 12;
    notes.push_back({t0, 1.8 * beat, root, 0.8f, Voice::Bass});
    notes.push_back({t0 + 2 * beat, 1.8 * beat, root, 0.7f, Voice::Bass});
  }
  std::vector<float> s = RenderNotes(notes, seconds);
  Echo(s, beat * 0.75, 0.25f);
  return s;
}

std::vector<float> LevelThemeSamples(double seconds) {
  // D minor, driving: Dm Dm Bb C | Dm Dm Gm A, eighth-note bass, four-on-the-floor drums and
  // a lead that stabs the chord in a 3+3+2 rhythm.
  const std::array<Chord, 8> bars = {Chord{50, 53, 57}, {50, 53, 57}, {46, 50, 53}, {48, 52, 55},
                                     {50, 53, 57},      {50, 53, 57}, {43, 46, 50}, {45, 49, 52}};
  const double beat = seconds / 32;
  const double eighth = beat / 2;
  std::vector<Note> notes;
  constexpr std::array<int, 3> kStabs = {0, 3, 6};
  for (std::size_t bar = 0; bar < bars.size(); ++bar) {
    const double t0 = static_cast<double>(bar) * 4 * beat;
    const Chord& c = bars[bar];
    for (int p : c) notes.push_back({t0, 4 * beat, p, 0.25f, Voice::Pad});
    for (int k = 0; k < 8; ++k) {
      const double t = t0 + k * eighth;
      notes.push_back({t, eighth * 0.8, c[0] - 24 + (k % 2 ? 12 : 0), 0.7f, Voice::Bass});
      if (k % 2 == 0) notes.push_back({t, eighth, 0, 0.9f, Voice::Kick});
      else notes.push_back({t, eighth, 0, 0.25f, Voice::Hat});
      if (k == 2 || k == 6) notes.push_back({t, eighth, 0, 0.5f, Voice::Snare});
    }
    for (int s : kStabs) {
      const int top = bar % 2 ? c[2] + 12 : c[1] + 12;
      notes.push_back({t0 + s * eighth, eighth * 1.5, top, 0.3f, Voice::Lead});
      notes.push_back({t0 + s * eighth, eighth * 1.5, c[0] + 12, 0.2f, Voice::Pluck});
    }
  }
  std::vector<float> s = RenderNotes(notes, seconds);
  Echo(s, eighth * 3, 0.15f);
  return s;
}

} // namespace sp::synth
