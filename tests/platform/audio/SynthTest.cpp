// The synthesised sounds: every catalogue entry is made at its stated length, is audible
// without clipping, is the same on every run; loops join without a jump; music is tonal.

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "audio/AudioLibrary.hpp"
#include "audio/Synth.hpp"

namespace {

// Share of sample pairs that change sign: near 0.5 for white noise, small for pitched tones.
double ZeroCrossingRate(const std::vector<float>& s) {
  // Zero counts as not negative, so silence has no crossings; {1, -1, 1} has two over three
  // samples, about 0.67.
  std::size_t crossings = 0;
  for (std::size_t i = 1; i < s.size(); ++i) crossings += (s[i - 1] < 0) != (s[i] < 0);
  return static_cast<double>(crossings) / static_cast<double>(s.size());
}

// The step from the last sample back to the first is left out, so a loop's seam can be measured
// against it: {0, 0.2, -0.1} gives 0.3.
float LargestStep(const std::vector<float>& s) {
  float m = 0;
  for (std::size_t i = 1; i < s.size(); ++i) m = std::max(m, std::fabs(s[i] - s[i - 1]));
  return m;
}

TEST(SynthTest, EverySoundHasItsLengthIsAudibleAndStaysWithinFullScale) {
  // Written out by hand and compared with the catalogue as a whole at the end, so a sound dropped,
  // added or renamed there fails until this list follows.
  const std::set<std::string> needed = {
      "pistol_shot", "rifle_shot",  "shotgun_shot", "rocket_launch",    "explosion",      "bullet_impact",
      "ricochet",    "metal_hit",   "footstep",     "grenade_pin",      "grenade_throw",  "empty_click",
      "reload",      "ui_click",    "pickup",       "death_grunt",      "player_hurt",    "helicopter_rotor",
      "tank_engine", "jet_engine",  "cannon_shot",  "machine_gun_shot", "level_complete", "game_over",
      "menu_theme",  "level_theme", "hit_tick",     "head_shot",        "kill_confirm"};
  std::set<std::string> made;
  for (const sp::SynthSound& s : sp::Synth::Catalogue()) {
    auto clip = sp::Synth::Make(s.name);
    ASSERT_TRUE(clip) << s.name;
    // A set would swallow a repeated name and still equal the needed one, so the insert itself has
    // to report it.
    EXPECT_TRUE(made.insert(s.name).second) << "twice: " << s.name;
    EXPECT_EQ(clip->name(), s.name);
    EXPECT_EQ(clip->sampleRate(), 44100);
    // Lengths round to the nearest frame: 0.25 s is 11025 frames. Rounding shifts the length by at
    // most half a frame, which the one-frame tolerance below covers.
    EXPECT_EQ(clip->frameCount(), static_cast<std::size_t>(std::lround(s.length * 44100))) << s.name;
    EXPECT_NEAR(clip->length(), s.length, 1.0 / 44100) << s.name;
    EXPECT_EQ(clip->loopable(), s.loop) << s.name;
    // Comparisons with NaN are false, so a peak found by comparing could miss one; each sample is
    // checked first.
    for (float v : clip->samples()) ASSERT_TRUE(std::isfinite(v)) << s.name;
    EXPECT_LE(clip->Peak(), 1.0f) << s.name;
    EXPECT_GT(clip->Peak(), 0.3f) << s.name;
    // One spike could satisfy the peak check alone; the mean level asks for sound through the
    // clip.
    EXPECT_GT(clip->Rms(), 0.01f) << s.name;
    // A one-shot falls silent after its last sample, so that sample must be near zero. A loop runs
    // on into its own start and is checked by its seam instead.
    if (!s.loop) {
      EXPECT_LT(std::fabs(clip->samples().back()), 0.01f) << s.name << " ends on a click";
    }
  }
  EXPECT_EQ(made, needed);
  EXPECT_FALSE(sp::Synth::Make("kazoo"));
}

TEST(SynthTest, SoundsAreTheSameOnEveryRun) {
  for (const char* name : {"pistol_shot", "explosion", "death_grunt"})
    EXPECT_EQ(sp::Synth::Make(name)->samples(), sp::Synth::Make(name)->samples()) << name;
}

TEST(SynthTest, LoopsJoinWithoutAJumpAndTheMusicIsTonalNotNoise) {
  for (const char* name : {"helicopter_rotor", "tank_engine", "menu_theme", "level_theme"}) {
    auto clip = sp::Synth::Make(name);
    ASSERT_TRUE(clip);
    const auto& s = clip->samples();
    const float seam = std::fabs(s.front() - s.back());
    // On repeat the last sample is followed by the first, so that step may be no larger than those
    // already inside the clip.
    EXPECT_LE(seam, LargestStep(s)) << name;
  }
  for (const char* name : {"menu_theme", "level_theme"}) {
    auto clip = sp::Synth::Make(name);
    // At 44100 samples a second, 0.05 is 2205 sign changes, the rate of a pure tone near 1100 Hz.
    EXPECT_LT(ZeroCrossingRate(clip->samples()), 0.05) << name;
    // Beats times 60 over beats per minute gives seconds: 32 beats at 120 would last 16 s.
    EXPECT_NEAR(clip->length(),
                sp::Synth::kMusicBeats * 60.0 /
                    (std::string(name) == "menu_theme" ? sp::Synth::kMenuTempo : sp::Synth::kLevelTempo),
                1e-4);
  }
  // The noise-based effects are, by contrast, noisy.
  EXPECT_GT(ZeroCrossingRate(sp::Synth::Make("bullet_impact")->samples()),
            ZeroCrossingRate(sp::Synth::Make("menu_theme")->samples()));
}

TEST(SynthTest, TheLibraryMakesClipsOnFirstUseAndKeepsThem) {
  sp::AudioLibrary lib;
  EXPECT_TRUE(lib.Has("explosion"));
  EXPECT_FALSE(lib.Has("kazoo"));
  EXPECT_EQ(lib.Get("kazoo"), nullptr);
  auto a = lib.Get("explosion");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(lib.Get("explosion"), a); // made once, shared
  lib.Add(sp::AudioClip("explosion", std::vector<float>(10, 0.1f)));
  EXPECT_EQ(lib.Get("explosion")->frameCount(), 10u);                     // the game's own clip wins
  EXPECT_EQ(a->frameCount(), sp::Synth::Make("explosion")->frameCount()); // earlier holders keep theirs
  const auto names = lib.Names();
  // Only the explosion has been asked for, yet the whole catalogue is listed; the added clip
  // replaced an entry and so adds no name.
  EXPECT_EQ(names.size(), sp::Synth::Catalogue().size());
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  // Samples are divided by 32768, so 16384 becomes 0.5 and the lowest value exactly -1.
  const sp::AudioClip fromInt = sp::AudioClip::FromInt16("pcm", {0, 16384, -32768});
  EXPECT_EQ(fromInt.samples(), (std::vector<float>{0.0f, 0.5f, -1.0f}));
}

TEST(SynthTest, PreloadMakesEveryClipOnWorkersAsFirstUseWould) {
  {
    sp::AudioLibrary lib;
    // Added before the preload, so the workers meet a name that is already taken and must leave it
    // alone.
    lib.Add(sp::AudioClip("explosion", std::vector<float>(10, 0.1f)));
    lib.Preload();
    lib.Preload();                                      // a second call starts nothing more
    EXPECT_EQ(lib.Get("explosion")->frameCount(), 10u); // the game's own clip stays
    for (const sp::SynthSound& s : sp::Synth::Catalogue()) {
      // This name holds the ten-sample clip, which would not match the synthesiser's.
      if (std::string_view(s.name) == "explosion") continue;
      const auto clip = lib.Get(s.name);
      ASSERT_NE(clip, nullptr) << s.name;
      EXPECT_EQ(clip->samples(), sp::Synth::Make(s.name)->samples()) << s.name;
      EXPECT_EQ(lib.Get(s.name), clip) << s.name; // kept once made
    }
  }
  // Gone again while the workers are still busy: it waits for them and nothing leaks.
  sp::AudioLibrary early;
  early.Preload();
  // The workers may not have reached this clip yet, or may be making it now; Get must hand it over
  // either way.
  EXPECT_NE(early.Get(sp::Synth::kPistolShot), nullptr);
}

} // namespace
