// The mixer and its record: only sounds that can be heard are recorded (listener on, system
// not muted, source not muted, volume above 0); the mix follows the listener; one listener
// at a time; placed sounds fall off with distance and pan to their side.

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "audio/AudioMixer.hpp"
#include "platform/audio/AudioTestSupport.hpp"

namespace {
using audiotest::AudioFixture;

class AudioSystemTest : public AudioFixture {};

struct HearingCase {
  const char* what;
  std::function<void()> setup;
  bool recorded;
};

TEST_F(AudioSystemTest, OnlyAudibleStartsAreRecordedAndSilenceMixesToZero) {
  const std::vector<HearingCase> cases = {
      {"listener on", [] {}, true},
      {"listener switched off", [this] { ears->SetEnabled(false); }, false},
      {"listener's object inactive", [this] { ears->gameObject().SetActive(false); }, false},
      {"listener destroyed",
       [this] {
         scene().Destroy(ears->gameObject());
         Frames(1);
       },
       false},
      {"source muted", [this] { source->mute = true; }, false},
      {"volume 0", [this] { source->volume = 0; }, false},
      {"system muted (focus lost)", [this] { audio->Mute(true); }, false},
      {"listener off and on again",
       [this] {
         ears->SetEnabled(false);
         ears->SetEnabled(true);
       },
       true},
  };
  for (const HearingCase& c : cases) {
    LoadBasic();
    audio->Mute(false);
    const auto before = audio->StartedCount();
    c.setup();
    source->Play();
    Frames(1);
    EXPECT_TRUE(source->isPlaying()) << c.what; // unheard sounds still play on
    EXPECT_EQ(audio->StartedCount() - before, c.recorded ? 1u : 0u) << c.what;
    EXPECT_NEAR(audio->lastPeak(), c.recorded ? 0.5f : 0.0f, 1e-6) << c.what;
    Frames(29);
    EXPECT_FALSE(source->isPlaying()) << c.what;
  }
}

TEST_F(AudioSystemTest, TheRecordKeepsTheLastStartsOldestFirst) {
  LoadBasic();
  source->PlayOneShot("half", 1);
  Frames(1);
  source->PlayOneShot("quarter", 1);
  source->PlayOneShot("second", 1);
  Frames(1);
  EXPECT_EQ(audio->LastStarted(2), (std::vector<std::string>{"quarter", "second"}));
  EXPECT_EQ(audio->LastStarted(10), (std::vector<std::string>{"half", "quarter", "second"}));
  EXPECT_TRUE(audio->LastStarted(0).empty());
  for (std::size_t i = 0; i < sp::AudioSystem::kHistoryLength + 10; ++i) {
    source->PlayOneShot(i % 2 ? "half" : "quarter", 1);
    Frames(1);
  }
  EXPECT_EQ(audio->LastStarted(100000).size(), sp::AudioSystem::kHistoryLength);
  EXPECT_EQ(audio->StartedCount(), 3 + sp::AudioSystem::kHistoryLength + 10);
}

TEST_F(AudioSystemTest, TheMostRecentlyEnabledListenerIsHeardAndTwoOnAreLoggedOnce) {
  LoadBasic();
  sp::AudioListener* second = &scene().CreateObject("Camera2").AddComponent<sp::AudioListener>();
  EXPECT_EQ(audio->ActiveListener(), second);
  EXPECT_EQ(audio->ActiveListener(), second);
  EXPECT_EQ(LogCount("2 listeners are on; only the one on \"Camera2\" is heard"), 1u);
  second->SetEnabled(false);
  EXPECT_EQ(audio->ActiveListener(), ears);
  ears->SetEnabled(false);
  EXPECT_EQ(audio->ActiveListener(), nullptr);
}

struct PlacedCase {
  glm::vec3 where; // the listener sits at the origin facing -z, its right is +x
  float blend;
  float left, right; // expected peak per side for a 0.5 level clip
};

TEST_F(AudioSystemTest, PlacedSoundsFallOffWithDistanceAndPanToTheirSide) {
  const std::vector<PlacedCase> cases = {
      {{0, 0, -0.5f}, 1, 0.5f, 0.5f},      // inside minDistance, straight ahead
      {{0, 0, -10}, 1, 0.05f, 0.05f},      // 1/10 of the level at 10 m
      {{0, 0, -10}, 0, 0.5f, 0.5f},        // not placed: distance does not matter
      {{0, 0, -10}, 0.5f, 0.275f, 0.275f}, // half placed
      {{4, 0, 0}, 1, 0.0f, 0.125f},        // hard right at 4 m
      {{-4, 0, 0}, 1, 0.125f, 0.0f},       // hard left
      {{0, 0, -600}, 1, 0.0f, 0.0f},       // past maxDistance
  };
  for (const PlacedCase& c : cases) {
    LoadBasic();
    source->transform().SetPosition(c.where);
    source->spatialBlend = c.blend;
    source->Play();
    Frames(1);
    float left = 0, right = 0;
    const std::vector<float>& buffer = audio->lastMix();
    ASSERT_EQ(buffer.size(), 2u * 735);
    for (std::size_t i = 0; i + 1 < buffer.size(); i += 2) {
      left = std::max(left, std::fabs(buffer[i]));
      right = std::max(right, std::fabs(buffer[i + 1]));
    }
    EXPECT_NEAR(left, c.left, 1e-4) << c.where.x << "," << c.where.z << " blend " << c.blend;
    EXPECT_NEAR(right, c.right, 1e-4) << c.where.x << "," << c.where.z << " blend " << c.blend;
  }
}

TEST(AudioMixerTest, MixesWithInterpolationLoopsAndClipsToFullScale) {
  sp::AudioMixer mixer;
  const sp::AudioClip ramp("ramp", {0.0f, 1.0f, 0.0f, -1.0f});
  double pos = 0;
  mixer.Begin(4);
  EXPECT_TRUE(mixer.Add(ramp, pos, 0.5, true, 1.0f, 0.5f)); // half speed: in-between samples
  EXPECT_DOUBLE_EQ(pos, 2.0);
  mixer.Finish(false);
  const std::vector<float> want = {0.0f, 0.0f, 0.5f, 0.25f, 1.0f, 0.5f, 0.5f, 0.25f};
  EXPECT_EQ(mixer.buffer(), want);

  pos = 3;
  mixer.Begin(2);
  EXPECT_TRUE(mixer.Add(ramp, pos, 1.0, true, 1, 1)); // wraps to the start
  EXPECT_DOUBLE_EQ(pos, 1.0);
  pos = 3;
  mixer.Begin(2);
  EXPECT_FALSE(mixer.Add(ramp, pos, 1.0, false, 1, 1)); // ends instead

  const sp::AudioClip loud("loud", std::vector<float>(8, 0.8f));
  double a = 0, b = 0;
  mixer.Begin(4);
  mixer.Add(loud, a, 1, false, 1, 1);
  mixer.Add(loud, b, 1, false, 1, 1);
  EXPECT_FLOAT_EQ(mixer.Finish(false), 1.0f);
  EXPECT_EQ(mixer.buffer()[0], 1.0f);
  EXPECT_EQ(mixer.Finish(true), 0.0f);

  // Silent voices and a held pitch only move (or keep) their place.
  double silent = 0, held = 2;
  mixer.Begin(6);
  EXPECT_FALSE(mixer.Add(loud, silent, 2, false, 0, 0));
  EXPECT_TRUE(mixer.Add(loud, held, 0, false, 1, 1));
  EXPECT_DOUBLE_EQ(held, 2);
}

// With nothing to hear the mix, voices only move on: to the same place, to the last bit, as a
// mix would take them, block after block, and they end on the same block.
TEST(AudioMixerTest, AdvancingWithoutMixingEndsWhereTheMixWould) {
  struct AdvanceCase {
    const char* what;
    std::size_t clipLength;
    double start, rate;
    bool loop;
    float gain;
  };
  const AdvanceCase cases[] = {
      {"at the output rate", 9000, 0, 1.0, false, 1},
      {"at the output rate, looping over a short clip", 300, 0, 1.0, true, 1},
      {"from the middle of a sample", 9000, 10.5, 1.0, false, 1},
      {"half speed", 5000, 0, 0.5, true, 0.5f},
      {"a pitch with no short binary form", 7000, 3, 1.37, false, 1},
      {"a pitch, looping", 500, 0, 0.93, true, 1},
      {"silent", 4000, 0, 1.1, false, 0},
      {"held", 4000, 20, 0, false, 1},
  };
  constexpr std::size_t kBlock = 735; // a frame at 60 frames a second
  for (const AdvanceCase& c : cases) {
    const sp::AudioClip clip("c", std::vector<float>(c.clipLength, 0.25f));
    sp::AudioMixer mixing, advancing;
    double mixed = c.start, moved = c.start;
    float state = 0;
    for (int block = 0; block < 40; ++block) {
      mixing.Begin(kBlock);
      advancing.Begin(kBlock);
      const bool a = mixing.Add(clip, mixed, c.rate, c.loop, c.gain, c.gain, 0.5f, state);
      const bool b = advancing.Advance(clip, moved, c.rate, c.loop, c.gain, c.gain);
      ASSERT_EQ(a, b) << c.what << ", block " << block;
      if (!a) break;
      ASSERT_EQ(mixed, moved) << c.what << ", block " << block;
    }
  }
}

} // namespace

namespace audiotest {
namespace {

// No sound card and no capture: nothing is mixed, yet sounds start, are recorded, play on and
// end on the same frames as when mixed.
TEST_F(AudioSystemTest, WithoutADeviceSoundsPlayAndEndAsIfMixed) {
  const auto timeline = [&](bool mix) {
    audio->SetMixWithoutDevice(mix);
    LoadBasic();
    source->pitch = 1.3f;
    source->Play();
    source->PlayOneShot("quarter", 1);
    std::vector<bool> playing;
    float peak = 0;
    for (int f = 0; f < 40; ++f) {
      Frames(1);
      playing.push_back(source->isPlaying());
      peak = std::max(peak, audio->lastPeak());
    }
    return std::pair(playing, peak);
  };
  const auto [mixedPlaying, mixedPeak] = timeline(true);
  const auto [quietPlaying, quietPeak] = timeline(false);
  EXPECT_EQ(mixedPlaying, quietPlaying);
  EXPECT_TRUE(mixedPlaying.front());
  EXPECT_FALSE(mixedPlaying.back());
  EXPECT_GT(mixedPeak, 0.0f);
  EXPECT_EQ(quietPeak, 0.0f) << "nothing mixed";
  EXPECT_EQ(Heard(2), (std::vector<std::string>{"half", "quarter"})) << "still recorded";
}

// A far placed sound loses its highs (the distance low-pass); a near one keeps them. The mix is
// handed to a capture as it is made.
TEST_F(AudioSystemTest, FarSoundsAreMuffledAndTheCaptureHearsTheMix) {
  std::vector<float> buzz(sp::AudioClip::kDefaultRate / 4);
  for (std::size_t i = 0; i < buzz.size(); ++i) buzz[i] = (i % 2 == 0) ? 0.5f : -0.5f; // all highs
  audio->library().Add(sp::AudioClip("buzz", buzz));
  // The level left after the distance's plain fall-off, for a source `metres` ahead.
  auto highsLeft = [&](float metres) {
    LoadBasic();
    source->clip = "buzz";
    source->spatialBlend = 1.0f;
    source->transform().SetPosition({0, 0, -metres});
    std::vector<float> captured;
    audio->SetCapture([&](const float* stereo, std::size_t frames) { captured.assign(stereo, stereo + 2 * frames); });
    source->Play();
    Frames(1);
    audio->SetCapture({});
    EXPECT_EQ(captured, audio->lastMix()) << "the capture gets the block as mixed";
    float peak = 0;
    for (std::size_t i = 100; i + 1 < captured.size(); i += 2) peak = std::max(peak, std::fabs(captured[i]));
    return peak / (0.5f * std::min(1.0f, source->minDistance / metres));
  };
  EXPECT_NEAR(highsLeft(3.0f), 1.0f, 1e-3f) << "near: nothing taken away";
  EXPECT_LT(highsLeft(40.0f), 0.2f) << "far: the highs are mostly gone";
}

} // namespace
} // namespace audiotest
