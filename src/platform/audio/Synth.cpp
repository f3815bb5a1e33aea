/*
 * Builds the game's sounds from arithmetic instead of loading them. A single table ties each
 * sound's name, length and loop flag to a render function and a peak level. Synth::Make finds the
 * row, has the samples rendered, then fits their length, sets the loudness and fades the end of
 * one-shots; Synth::Catalogue lists the same rows. The effect renderers keep their oscillators and
 * filters as locals and seed their noise with fixed numbers, so they share no changing state.
 */
#include "audio/Synth.hpp"

#include "audio/SynthTools.hpp"

namespace sp {

namespace {
using namespace synth;

// Loudness every effect is normalised to; music sits lower so effects cut through.
constexpr float kEffectPeak = 0.9f;
// Fade at the end of one-shots, in samples (2 ms).
constexpr std::size_t kTailFade = 88;
// Overhang cross-faded into the start of looping effects.
constexpr double kLoopOverlap = 0.05;

using Render = std::vector<float> (*)(std::size_t n);

// A gunshot: a bright crack, a filtered noise body, a falling low thump and a room tail.
struct ShotShape {
  // Values ending in Tau are decay times in seconds; the cutoff and the two thump values are in
  // Hz. The shots below fill these fields by position, so reordering them would silently change
  // every gun.
  double crackTau, bodyCutoff, bodyTau, thumpFrom, thumpTo, thumpTau, tailTau;
  std::uint32_t seed;
};

// One noise sample per step feeds the crack, body and tail through separate filters, so the three
// layers move together as one bang. The thump is a sine whose pitch falls faster than its
// loudness: for the pistol the pitch uses 0.07 * 0.4 = 0.028 s against 0.07 s for the level.
std::vector<float> Shot(std::size_t n, const ShotShape& s) {
  std::vector<float> out(n);
  Noise noise(s.seed);
  OnePole crackHp(900), bodyLp(s.bodyCutoff), tailLp(450);
  Oscillator thump;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = At(i);
    const float w = noise.Next();
    const float crack = crackHp.High(w) * Decay(t, s.crackTau);
    const float body = bodyLp.Low(w) * Decay(t, s.bodyTau);
    const double hz = s.thumpTo + (s.thumpFrom - s.thumpTo) * Decay(t, s.thumpTau * 0.4);
    const float low = thump.Sine(hz) * Decay(t, s.thumpTau);
    const float tail = tailLp.Low(w) * Decay(t, s.tailTau) * 0.5f;
    // The sum may go beyond 1. Make scales the finished clip to its peak, so these weights set
    // only the balance between the layers.
    out[i] = 0.9f * crack + 1.4f * body + 0.8f * low + tail;
  }
  return out;
}

std::vector<float> Pistol(std::size_t n) { return Shot(n, {0.010, 2600, 0.05, 190, 60, 0.07, 0.12, 11}); }
std::vector<float> Rifle(std::size_t n) { return Shot(n, {0.007, 4200, 0.04, 230, 70, 0.05, 0.10, 12}); }
std::vector<float> Shotgun(std::size_t n) { return Shot(n, {0.018, 1800, 0.11, 130, 45, 0.14, 0.2, 13}); }

// A tank's main gun: a heavy crack over a deep thump and a long rolling tail.
std::vector<float> Cannon(std::size_t n) { return Shot(n, {0.02, 1400, 0.16, 110, 32, 0.22, 0.45, 14}); }
// A heavy machine gun: short and dry, so a burst keeps its shots apart.
std::vector<float> MachineGun(std::size_t n) { return Shot(n, {0.005, 3600, 0.03, 210, 80, 0.035, 0.06, 15}); }

// Noise through a rising band filter makes the rush, the same noise through a low-pass makes the
// rumble, and a short falling sine marks the ignition. The envelope arguments subtract 0.45 s from
// the length, so the clip has to stay longer than that.
std::vector<float> Rocket(std::size_t n) {
  std::vector<float> out(n);
  Noise noise(21);
  StateVariable whoosh(400, 0.7);
  OnePole rumble(180);
  Oscillator pop;
  const double len = At(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = At(i);
    // The sweep is complete at 70% of the clip and then holds: at 1.2 s long, the band's centre
    // climbs from 400 to 2600 Hz in 0.84 s.
    const double sweep = std::min(1.0, t / (len * 0.7));
    whoosh.Set(400 + 2200 * sweep, 0.7);
    const float w = noise.Next();
    const float env = AttackRelease(t, 0.06, len - 0.45, 0.45);
    out[i] =
        whoosh.Band(w) * env * 0.8f + rumble.Low(w) * env * 1.5f + pop.Sine(90 + 120 * Decay(t, 0.02)) * Decay(t, 0.06);
  }
  return out;
}

// The rumble passes through two low-pass filters in a row, which cuts the highs more steeply than
// one. Both cutoffs are moved together for each sample, sinking towards 250 Hz so the blast
// darkens as it fades.
std::vector<float> Explosion(std::size_t n) {
  std::vector<float> out(n);
  Noise noise(31), crackle(32);
  OnePole lp(3000), lp2(3000);
  Oscillator boom;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = At(i);
    const double cutoff = 250 + 2800 * Decay(t, 0.25);
    lp.SetCutoff(cutoff);
    lp2.SetCutoff(cutoff);
    const float env = AttackDecay(t, 0.004, 0.45);
    const float rumble = lp2.Low(lp.Low(noise.Next())) * env * 2.5f;
    const float low = boom.Sine(28 + 45 * Decay(t, 0.15)) * AttackDecay(t, 0.003, 0.35);
    // Sparse debris crackles over the first second.
    const float c = crackle.Next();
    // Only noise values above 0.995 get through, which leaves silence broken by isolated spikes.
    // The debris draws on its own generator, so its spikes do not follow the rumble.
    const float debris = (c > 0.995f ? c : 0.0f) * Decay(t, 0.5) * 0.6f;
    out[i] = rumble + 0.9f * low + debris;
  }
  return out;
}

// Three layers with different decay times: a band of noise gives the slap, a 280 Hz sine the thud,
// and the slower low-passed noise the grit that outlasts both.
std::vector<float> Impact(std::size_t n) {
  std::vector<float> out(n);
  Noise noise(41);
  StateVariable band(1800, 0.9);
  OnePole grit(5000);
  Oscillator thud;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = At(i);
    const float w = noise.Next();
    out[i] = band.Band(w) * Decay(t, 0.018) * 1.5f + thud.Sine(280) * Decay(t, 0.02) * 0.6f +
             grit.Low(w) * Decay(t, 0.045) * 0.4f;
  }
  return out;
}

// The whine slides down towards 1300 Hz while a 23 Hz vibrato moves it by up to 40 Hz either way.
// The very short noise burst at the start is the strike itself.
std::vector<float> Ricochet(std::size_t n) {
  std::vector<float> out(n);
  Noise noise(51);
  OnePole hp(2000);
  Oscillator whine, vibrato;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = At(i);
    const double hz = 1300 + 1600 * Decay(t, 0.2) + 40 * vibrato.Sine(23);
    out[i] = whine.Sine(hz) * AttackDecay(t, 0.002, 0.17) * 0.7f + hp.High(noise.Next()) * Decay(t, 0.006);
  }
  return out;
}

// Each pair in `partials` is a frequency in Hz and its decay time in seconds. Every partial needs
// its own oscillator because the phase is carried from one sample to the next. A short high-passed
// noise click gives the strike.
std::vector<float> Bell(std::size_t n, const std::vector<std::pair<double, double>>& partials, std::uint32_t seed,
                        double clickTau) {
  std::vector<float> out(n);
  std::vector<Oscillator> osc(partials.size());
  Noise noise(seed);
  OnePole hp(2500);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = At(i);
    float v = hp.High(noise.Next()) * Decay(t, clickTau);
    for (std::size_t k = 0; k < partials.size(); ++k)
      v += osc[k].Sine(partials[k].first) * Decay(t, partials[k].second) * 0.3f;
    out[i] = v;
  }
  return out;
}

std::vector<float> MetalHit(std::size_t n) {
  // The upper partials die away sooner, 0.05 s at 3100 Hz against 0.18 s at 523 Hz, so the ring
  // mellows as it fades. Their ratios are not whole numbers, which makes it sound like metal
  // rather than a musical note.
  return Bell(n, {{523, 0.18}, {1410, 0.12}, {2330, 0.08}, {3100, 0.05}}, 61, 0.004);
}

std::vector<float> Footstep(std::size_t n) {
  std::vector<float> out(n);
  Noise noise(71);
  OnePole lp(550);
  StateVariable grit(3200, 1.0);
  Oscillator thud;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = At(i);
    const float w = noise.Next();
    // The low-passed noise carries the weight of the step and has a soft 3 ms attack; the sine and
    // the band of grit only colour its start.
    out[i] = lp.Low(w) * AttackDecay(t, 0.003, 0.03) * 3.0f + thud.Sine(85) * Decay(t, 0.03) * 0.5f +
             grit.Band(w) * Decay(t, 0.012) * 0.3f;
  }
  return out;
}

// Adds a short bright click at time `at`.
void Click(std::vector<float>& out, double at, float gain, std::uint32_t seed, double tau = 0.003) {
  Noise noise(seed);
  OnePole hp(1500);
  Oscillator tone;
  // Samples are added to what the buffer already holds, so clicks can be layered over other
  // sounds. A start beyond the end of the buffer adds nothing.
  const std::size_t start = Frames(at);
  for (std::size_t i = start; i < out.size(); ++i) {
    const double t = At(i - start);
    // Ends the work after twelve decay times, 36 ms for the default, instead of running through
    // the rest of a long clip.
    if (t > tau * 12) break;
    out[i] += (hp.High(noise.Next()) + 0.5f * tone.Sine(2100)) * Decay(t, tau) * gain;
  }
}

std::vector<float> GrenadePin(std::size_t n) {
  std::vector<float> out = Bell(n, {{3200, 0.06}, {4700, 0.04}}, 81, 0.003);
  Click(out, 0.13, 0.8f, 82);
  return out;
}

// Loudness and filter both follow half a sine wave over the clip: the band's centre goes from 600
// Hz up to 1500 Hz in the middle and back. Squaring the shape makes the loudness start and end
// gently at about zero. The length comes from `n`, so the arch fits whatever size is asked for.
std::vector<float> Whoosh(std::size_t n, std::uint32_t seed) {
  std::vector<float> out(n);
  Noise noise(seed);
  StateVariable band(600, 0.8);
  const double len = At(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = At(i);
    const double shape = std::sin(kPi * t / len);
    band.Set(600 + 900 * shape, 0.8);
    out[i] = band.Band(noise.Next()) * static_cast<float>(shape * shape);
  }
  return out;
}

std::vector<float> GrenadeThrow(std::size_t n) { return Whoosh(n, 91); }

std::vector<float> EmptyClick(std::size_t n) {
  std::vector<float> out(n, 0.0f);
  Click(out, 0.0, 1.0f, 101, 0.002);
  // The first click is cut off at 12 * 0.002 = 24 ms, so this quieter one at 25 ms is heard as a
  // separate tick.
  Click(out, 0.025, 0.5f, 102, 0.002);
  return out;
}

// A short bright tick: a click with a high ring under it.
std::vector<float> HitTick(std::size_t n) {
  std::vector<float> out(n, 0.0f);
  Oscillator ring;
  for (std::size_t i = 0; i < n; ++i) out[i] = 0.5f * ring.Sine(NoteHz(91)) * AttackDecay(At(i), 0.001, 0.018);
  Click(out, 0.0, 0.7f, 121, 0.0015);
  return out;
}

// A ringing metallic ping for a head hit: two inharmonic partials.
std::vector<float> HeadShot(std::size_t n) {
  std::vector<float> out(n, 0.0f);
  Oscillator a, b;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = At(i);
    out[i] = (a.Sine(NoteHz(86)) + 0.6f * b.Sine(NoteHz(86) * 2.76)) * AttackDecay(t, 0.001, 0.09);
  }
  Click(out, 0.0, 0.6f, 122, 0.002);
  return out;
}

// A kill: a low thud under a falling two-note chime.
std::vector<float> KillConfirm(std::size_t n) {
  std::vector<float> out(n, 0.0f);
  Oscillator low, high;
  const double split = 0.07;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = At(i);
    // From 0.07 s on, the chime takes the lower note and its envelope restarts from `local`. One
    // oscillator plays both notes, so the wave runs on through the change of pitch.
    const bool second = t >= split;
    const double hz = second ? NoteHz(76) : NoteHz(83);
    const double local = second ? t - split : t;
    out[i] = 0.7f * high.Sine(hz) * AttackDecay(local, 0.002, second ? 0.12 : 0.05) +
             0.8f * low.Sine(70.0 + 50.0 * Decay(t, 0.03)) * Decay(t, 0.06);
  }
  return out;
}

std::vector<float> Reload(std::size_t n) {
  std::vector<float> out(n, 0.0f);
  Click(out, 0.05, 0.6f, 111, 0.006); // magazine out
  Click(out, 0.45, 1.0f, 112, 0.005); // magazine in
  std::vector<float> slide = Whoosh(Frames(0.09), 113);
  const std::size_t at = Frames(0.68);
  // The slide is rendered in its own buffer and mixed in from 0.68 s to 0.77 s, just ahead of the
  // click that closes it. The bound on `n` drops whatever would not fit in a shorter clip.
  for (std::size_t i = 0; i < slide.size() && at + i < n; ++i) out[at + i] += slide[i] * 0.5f;
  Click(out, 0.78, 0.9f, 114, 0.004); // slide forward
  return out;
}

std::vector<float> UiClick(std::size_t n) {
  std::vector<float> out(n);
  Oscillator a, b;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = At(i);
    // The main tone drops by up to 200 Hz, from 1250 towards 1050, within the first few hundredths
    // of a second, while the quieter 2500 Hz tone stays put.
    out[i] = (a.Sine(1250 - 200 * (1 - Decay(t, 0.01))) + 0.3f * b.Sine(2500)) * AttackDecay(t, 0.001, 0.012);
  }
  return out;
}

std::vector<float> Pickup(std::size_t n) {
  std::vector<float> out(n);
  Oscillator osc, third;
  const double split = 0.11;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = At(i);
    const bool second = t >= split;
    const double hz = second ? NoteHz(88) : NoteHz(81); // E7 after A6: a bright rising fifth
    // Time restarts at the second note so that it gets its own attack. Without this it would enter
    // at whatever level the first note had faded to.
    const double local = second ? t - split : t;
    out[i] = (osc.Sine(hz) + 0.25f * third.Sine(hz * 3)) * AttackDecay(local, 0.004, second ? 0.09 : 0.05);
  }
  return out;
}

// Notes played one after another, each with a soft attack and a ringing decay.
std::vector<float> Jingle(std::size_t n, std::initializer_list<int> notes, double step, double ring) {
  std::vector<float> out(n);
  int k = 0;
  for (int note : notes) {
    Oscillator tone, octave;
    // Notes start `step` seconds apart but each is added through to the end of the buffer, so
    // earlier ones ring under later ones. With a step of 0.16 the four notes of LevelComplete
    // start at 0, 0.16, 0.32 and 0.48 s. Fresh oscillators per note keep them independent.
    const double start = step * k++;
    for (std::size_t i = Frames(start); i < n; ++i) {
      const double t = At(i) - start;
      out[i] +=
          (tone.Triangle(NoteHz(note)) * 0.45f + octave.Sine(NoteHz(note + 12)) * 0.4f) * AttackDecay(t, 0.01, ring);
    }
  }
  return out;
}

// A rising major fanfare: C, E, G and the high C held.
std::vector<float> LevelComplete(std::size_t n) { return Jingle(n, {72, 76, 79, 84}, 0.16, 0.35); }
// A falling minor line: G, E flat, C, low G.
std::vector<float> GameOver(std::size_t n) { return Jingle(n, {67, 63, 60, 55}, 0.28, 0.45); }

// A short pained grunt with the thud of the hit under it: higher and quicker than a death.
std::vector<float> PlayerHurt(std::size_t n) {
  // A sawtooth with a little noise stands in for the vocal cords, and two band filters at fixed
  // centres shape it like the resonances of a mouth. Both filters take the same source sample. The
  // envelope times are fractions of the length, so the grunt stretches with the clip.
  std::vector<float> out(n);
  Noise noise(77);
  Oscillator glottis, thud;
  StateVariable f1(700, 0.25), f2(1250, 0.3);
  const double len = At(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = At(i);
    const double hz = 140 + 60 * Decay(t, 0.08);
    const float src = glottis.Saw(hz) + 0.2f * noise.Next();
    const float voice = (f1.Band(src) + 0.5f * f2.Band(src)) * AttackRelease(t, 0.015, len * 0.5, len * 0.45);
    out[i] = voice + 0.6f * thud.Sine(70) * Decay(t, 0.05);
  }
  return out;
}

// Built like PlayerHurt but lower and slower: the pitch sinks towards 85 Hz instead of 140, with a
// 7 Hz wobble of up to 3 Hz. The noise is low-passed first, so it sounds like breath rather than
// hiss.
std::vector<float> DeathGrunt(std::size_t n) {
  std::vector<float> out(n);
  Noise noise(121);
  Oscillator glottis, jitter;
  StateVariable f1(620, 0.25), f2(1050, 0.3);
  OnePole breath(1800);
  const double len = At(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = At(i);
    const double hz = 85 + 45 * Decay(t, 0.25) + 3 * jitter.Sine(7);
    const float src = glottis.Saw(hz) + 0.15f * breath.Low(noise.Next());
    // The extra decay makes the voice weaken from the start, and the release still brings it down
    // at the end of the clip.
    const float env = AttackRelease(t, 0.03, len * 0.45, len * 0.5) * Decay(t, 0.4);
    out[i] = (f1.Band(src) + 0.6f * f2.Band(src)) * env;
  }
  return out;
}

std::vector<float> Helicopter(std::size_t n) {
  // Whole-number rates (6 blade passes, 1100 Hz whine per second) repeat exactly each second.
  const std::size_t total = n + Frames(kLoopOverlap);
  // The buffer is longer than the loop by the overlap. The noise does not repeat as the tones do,
  // so CrossfadeLoop needs that surplus to hide the seam.
  std::vector<float> out(total);
  Noise noise(131);
  OnePole chop(900), bed(400);
  Oscillator thump, whine, whine2;
  constexpr double kBladeRate = 6;
  for (std::size_t i = 0; i < total; ++i) {
    const double t = At(i);
    // Seconds since the latest blade pass, dropping back to 0 six times a second. At t = 0.40 two
    // passes are complete, the last at 0.333, which leaves 0.067.
    const double sincePass = t - std::floor(t * kBladeRate) / kBladeRate;
    const float w = noise.Next();
    out[i] = chop.Low(w) * Decay(sincePass, 0.035) * 2.2f + thump.Sine(70) * Decay(sincePass, 0.04) * 0.6f +
             bed.Low(w) * 0.5f + whine.Sine(1100) * 0.04f + whine2.Sine(2200) * 0.02f;
  }
  return CrossfadeLoop(std::move(out), n);
}

// The tones and the track rate are whole numbers per second (15, 30, 60 and 4), so they line up
// again at the end of the one-second loop. A length that is not a whole number of seconds could
// break that match. The noise is joined by the cross-fade.
std::vector<float> Tank(std::size_t n) {
  const std::size_t total = n + Frames(kLoopOverlap);
  std::vector<float> out(total);
  Noise noise(141);
  OnePole rumble(220), sawLp(300);
  Oscillator saw, sub, pulse;
  constexpr double kTrackRate = 4;
  for (std::size_t i = 0; i < total; ++i) {
    const double t = At(i);
    const float throb = 0.7f + 0.3f * pulse.Sine(15);
    const double sinceLink = t - std::floor(t * kTrackRate) / kTrackRate;
    // The engine's tones swell between 0.4 and 1.0 of their level through `throb`, while the
    // rumble stays steady. The track's ping is computed from the time since the last link rather
    // than by an oscillator, so each one starts at phase zero and sounds alike.
    out[i] = (sawLp.Low(saw.Saw(30)) * 1.2f + sub.Sine(60) * 0.5f) * throb + rumble.Low(noise.Next()) * 1.2f +
             static_cast<float>(std::sin(kTau * 1700 * sinceLink)) * Decay(sinceLink, 0.012) * 0.12f;
  }
  return CrossfadeLoop(std::move(out), n);
}

// A jet passing low: a rising, then falling roar of filtered noise with a turbine whine
// whose pitch drops as it goes by.
std::vector<float> Jet(std::size_t n) {
  std::vector<float> out(n);
  Noise noise(151);
  StateVariable roar(700, 0.5);
  OnePole rumble(160);
  Oscillator whine;
  const double len = At(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = At(i);
    const double pass = t / len; // 0..1 over the fly-by
    // A bell curve that peaks at 35% of the clip, 1.05 s into 3 s, and drives both the loudness
    // and the brightness of the roar. At 57% it has fallen to about 0.37. It is still about 0.08
    // at the first sample, which is why the envelope below adds a short attack.
    const double near = std::exp(-std::pow((pass - 0.35) / 0.22, 2.0));
    roar.Set(500 + 2600 * near, 0.5);
    const float w = noise.Next();
    const double hz = 2400 - 900 * pass; // falls as it passes
    const float env = static_cast<float>(near) * AttackRelease(t, 0.05, len - 0.3, 0.3);
    out[i] = (roar.Band(w) * 1.3f + rumble.Low(w) * 1.6f + whine.Sine(hz) * 0.12f) * env;
  }
  return out;
}

// The themes take their length in seconds, so the sample count is turned back into time here.
std::vector<float> MenuMusic(std::size_t n) { return MenuThemeSamples(At(n)); }
std::vector<float> LevelMusic(std::size_t n) { return LevelThemeSamples(At(n)); }

struct Entry {
  // Table rows fill these fields by position: the sound's name, length in seconds and loop flag,
  // then its renderer and the peak it is scaled to.
  SynthSound sound;
  Render render;
  float peak;
};

// The one list of sounds, from which both Make and Catalogue work, so a new sound needs a row
// here. Names have to be distinct, because Make stops at the first match. The table is built on
// the first call, and the language guarantees that this happens once even when several threads
// arrive together.
const std::vector<Entry>& Table() {
  // Beats * 60 / tempo gives seconds, so each theme lasts a whole number of beats and its loop
  // restarts in time. As an illustration, 64 beats at 120 a minute would last 32 s.
  constexpr double kMenuLength = Synth::kMusicBeats * 60.0 / Synth::kMenuTempo;
  constexpr double kLevelLength = Synth::kMusicBeats * 60.0 / Synth::kLevelTempo;
  static const std::vector<Entry> table = {
      {{Synth::kPistolShot, 0.35, false}, Pistol, kEffectPeak},
      {{Synth::kRifleShot, 0.3, false}, Rifle, kEffectPeak},
      {{Synth::kShotgunShot, 0.6, false}, Shotgun, kEffectPeak},
      {{Synth::kRocketLaunch, 1.2, false}, Rocket, kEffectPeak},
      {{Synth::kExplosion, 2.2, false}, Explosion, kEffectPeak},
      {{Synth::kBulletImpact, 0.15, false}, Impact, 0.7f},
      {{Synth::kRicochet, 0.55, false}, Ricochet, 0.6f},
      {{Synth::kMetalHit, 0.4, false}, MetalHit, 0.7f},
      {{Synth::kFootstep, 0.14, false}, Footstep, 0.5f},
      {{Synth::kGrenadePin, 0.3, false}, GrenadePin, 0.6f},
      {{Synth::kGrenadeThrow, 0.45, false}, GrenadeThrow, 0.6f},
      {{Synth::kEmptyClick, 0.08, false}, EmptyClick, 0.6f},
      {{Synth::kHitTick, 0.09, false}, HitTick, 0.55f},
      {{Synth::kHeadShot, 0.35, false}, HeadShot, 0.6f},
      {{Synth::kKillConfirm, 0.4, false}, KillConfirm, 0.65f},
      {{Synth::kReload, 0.9, false}, Reload, 0.7f},
      {{Synth::kUiClick, 0.06, false}, UiClick, 0.5f},
      {{Synth::kPickup, 0.35, false}, Pickup, 0.5f},
      {{Synth::kDeathGrunt, 0.7, false}, DeathGrunt, 0.8f},
      {{Synth::kPlayerHurt, 0.3, false}, PlayerHurt, 0.7f},
      {{Synth::kHelicopterRotor, 1.0, true}, Helicopter, 0.7f},
      {{Synth::kTankEngine, 1.0, true}, Tank, 0.7f},
      {{Synth::kJetEngine, 3.0, false}, Jet, kEffectPeak},
      {{Synth::kCannonShot, 1.6, false}, Cannon, kEffectPeak},
      {{Synth::kMachineGunShot, 0.2, false}, MachineGun, kEffectPeak},
      {{Synth::kLevelComplete, 1.6, false}, LevelComplete, 0.7f},
      {{Synth::kGameOver, 2.0, false}, GameOver, 0.7f},
      {{Synth::kMenuTheme, kMenuLength, true}, MenuMusic, 0.6f},
      {{Synth::kLevelTheme, kLevelLength, true}, LevelMusic, 0.6f},
  };
  return table;
}
} // namespace

// Copies the public part of each row once, in table order, and leaves out the renderer and peak.
// The returned reference stays valid because the list is static.
const std::vector<SynthSound>& Synth::Catalogue() {
  static const std::vector<SynthSound> list = [] {
    std::vector<SynthSound> out;
    for (const Entry& e : Table()) out.push_back(e.sound);
    return out;
  }();
  return list;
}

// Renders the sound anew on every call and keeps nothing, so a caller that wants it again should
// hold on to the clip. An unknown name gives an empty optional.
std::optional<AudioClip> Synth::Make(std::string_view name) {
  for (const Entry& e : Table()) {
    if (name != e.sound.name) continue;
    const std::size_t n = Frames(e.sound.length);
    std::vector<float> samples = e.render(n);
    // Fixes the clip at exactly the listed length, cutting a longer result or padding a shorter
    // one with silence, so a renderer cannot change the length of a loop.
    samples.resize(n, 0.0f);
    Normalize(samples, e.peak);
    // The fade comes after the scaling and brings a one-shot to rest without a click. Loops skip
    // it, since a dip at the end would be heard on each repeat.
    if (!e.sound.loop) FadeTail(samples, kTailFade);
    return AudioClip(e.sound.name, std::move(samples), kRate, e.sound.loop);
  }
  return std::nullopt;
}

} // namespace sp
