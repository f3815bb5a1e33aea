// Audio sources on the null device: playing, one-shots, stopping, ending after the clip's
// length (pitch changes that, volume does not), looping, switching off, copies, unknown clips.

#include "platform/audio/AudioTestSupport.hpp"

namespace {
using audiotest::AudioFixture;

class AudioSourceTest : public AudioFixture {};

// Stops its object's source at Start, as the menu does when music is switched off.
struct StopAtStart : sp::ComponentOf<StopAtStart> {
  static constexpr const char* kTypeName = "AudioStopAtStart";
  static void Reflect(sp::TypeBuilder<StopAtStart>&) {}
  void Start() override { gameObject().GetComponent<sp::AudioSource>()->Stop(); }
};

struct DurationCase {
  float pitch;
  float volume;
  int frames; // frames of 1/60 s until the 0.5 s clip has ended
};

TEST_F(AudioSourceTest, AClipEndsAfterItsLengthDividedByThePitchWhateverTheVolume) {
  const std::vector<DurationCase> cases = {
      {1.0f, 1.0f, 30}, {1.0f, 0.25f, 30}, {2.0f, 1.0f, 15}, {0.5f, 1.0f, 60}, {1.5f, 0.5f, 20}};
  for (const DurationCase& c : cases) {
    LoadBasic();
    source->pitch = c.pitch;
    source->volume = c.volume;
    source->Play();
    EXPECT_TRUE(source->isPlaying()) << "pitch " << c.pitch;
    Frames(c.frames - 1);
    EXPECT_TRUE(source->isPlaying()) << "pitch " << c.pitch << " volume " << c.volume;
    EXPECT_NEAR(source->time(), (c.frames - 1) / 60.0 * c.pitch, 1e-4);
    Frames(1);
    EXPECT_FALSE(source->isPlaying()) << "pitch " << c.pitch << " volume " << c.volume;
    EXPECT_EQ(source->time(), 0.0f);
  }
}

TEST_F(AudioSourceTest, ALoopingClipPlaysOnAndStopEndsIt) {
  LoadBasic();
  source->loop = true;
  source->Play();
  Frames(75); // 1.25 s of a 0.5 s clip
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.25, 1e-4);
  source->loop = false; // ends at the end of the loop under way
  Frames(14);
  EXPECT_TRUE(source->isPlaying());
  Frames(1);
  EXPECT_FALSE(source->isPlaying());

  source->loop = true;
  source->Play();
  Frames(100);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlapTheMainClipAndEachOther) {
  LoadBasic();
  source->Play();
  source->PlayOneShot("quarter", 1.0f);
  source->PlayOneShot("second", 0.5f);
  EXPECT_EQ(source->VoiceCount(), 3u);
  Frames(15); // quarter done
  EXPECT_EQ(source->VoiceCount(), 2u);
  Frames(15); // half done; the main clip is gone but a one-shot still sounds
  EXPECT_EQ(source->VoiceCount(), 1u);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->time(), 0.0f);
  Frames(30);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(Heard(), (std::vector<std::string>{"half", "quarter", "second"}));

  // Playing the main clip again replaces it rather than stacking it.
  source->Play();
  source->Play();
  EXPECT_EQ(source->VoiceCount(), 1u);
  // One-shots are capped; the oldest goes.
  for (std::size_t i = 0; i < sp::AudioSource::kMaxVoices + 5; ++i) source->PlayOneShot("second", 1.0f);
  EXPECT_EQ(source->VoiceCount(), sp::AudioSource::kMaxVoices);
  source->Stop();
  EXPECT_EQ(source->VoiceCount(), 0u);
}

TEST_F(AudioSourceTest, SoundsPlayOnInRealTimeWhileTheTimeScaleIsZero) {
  LoadBasic();
  engine().time().SetTimeScale(0);
  source->Play();
  Frames(30);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenEnabledAndAStopInStartMeansItWasNeverHeard) {
  // The menu's music plays on its own unless the menu's start switches it off.
  sp::AudioSource* music = nullptr;
  sp::AudioSource* silenced = nullptr;
  Load([&](sp::Scene& s) {
    s.CreateObject("Camera").AddComponent<sp::AudioListener>();
    sp::GameObject& menu = s.CreateObject("Menu");
    music = &menu.AddComponent<sp::AudioSource>();
    music->clip = "second";
    music->loop = true;
    sp::GameObject& quiet = s.CreateObject("QuietMenu");
    silenced = &quiet.AddComponent<sp::AudioSource>();
    silenced->clip = "half";
    quiet.AddComponent<StopAtStart>();
  });
  EXPECT_TRUE(music->isPlaying());
  EXPECT_FALSE(silenced->isPlaying());
  EXPECT_EQ(Heard(), (std::vector<std::string>{"second"}));

  // Switching the object off forgets the clip; on again plays it from the start.
  music->gameObject().SetActive(false);
  EXPECT_FALSE(music->isPlaying());
  Frames(10);
  music->gameObject().SetActive(true);
  EXPECT_TRUE(music->isPlaying());
  Frames(1);
  EXPECT_NEAR(music->time(), 1.0 / 60, 1e-4);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"second", "second"}));
}

TEST_F(AudioSourceTest, UnknownClipsAndSwitchedOffSourcesLogOnceAndPlayNothing) {
  LoadBasic();
  source->clip = "no_such_sound";
  source->Play();
  source->Play();
  source->PlayOneShot("nor_this", 1.0f);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(LogCount("AudioSource on \"Speaker\": no clip named \"no_such_sound\""), 1u);
  EXPECT_EQ(LogCount("no clip named \"nor_this\""), 1u);

  source->clip = "half";
  source->SetEnabled(false);
  source->Play();
  source->Play();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(LogCount("AudioSource on \"Speaker\": cannot play while switched off"), 1u);
  Frames(2);
  EXPECT_TRUE(Heard().empty());
}

TEST_F(AudioSourceTest, ACopyKeepsTheSettingsButPlaysNothingUntilAsked) {
  LoadBasic();
  source->loop = true;
  source->volume = 0.3f;
  source->Play();
  Frames(3);
  sp::GameObject& copy = scene().Instantiate(source->gameObject());
  auto* copied = copy.GetComponent<sp::AudioSource>();
  ASSERT_NE(copied, nullptr);
  EXPECT_FLOAT_EQ(copied->volume, 0.3f);
  EXPECT_TRUE(copied->loop);
  EXPECT_FALSE(copied->isPlaying());
  copied->Play();
  Frames(1);
  EXPECT_NEAR(copied->time(), 1.0 / 60, 1e-4);
  EXPECT_NEAR(source->time(), 4.0 / 60, 1e-4);
}

TEST_F(AudioSourceTest, APinnedClipAndSynthesisedClipsPlayByName) {
  LoadBasic();
  source->SetClip(std::make_shared<const sp::AudioClip>(audiotest::Tone("custom", 0.1)));
  EXPECT_EQ(source->clip, "custom");
  source->Play();
  source->PlayOneShot("ui_click", 1.0f); // made on first use
  EXPECT_EQ(source->VoiceCount(), 2u);
  Frames(6);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(Heard(), (std::vector<std::string>{"custom", "ui_click"}));
  // The console calls the operations by name.
  EXPECT_TRUE(source->Type().FindOp("PlayOneShot")->invoke(*source, {sp::Value("half"), sp::Value(1)}).error.empty());
  EXPECT_TRUE(source->isPlaying());
  EXPECT_TRUE(source->Type().FindOp("Stop")->invoke(*source, {}).error.empty());
  EXPECT_FALSE(source->isPlaying());
}

} // namespace
