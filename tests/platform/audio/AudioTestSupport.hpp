#pragma once
// Shared pieces of the audio tests: a fixture with the audio system (headless, so the null
// device) and a few clips of exact, known lengths.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/AudioListener.hpp"
#include "audio/AudioSource.hpp"
#include "audio/AudioSystem.hpp"
#include "core/DebugLog.hpp"
#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "support/EngineFixture.hpp"

namespace audiotest {

// A clip of constant level: easy to tell apart in the mix.
inline sp::AudioClip Tone(const std::string& name, double seconds, float level = 0.5f) {
  return sp::AudioClip(name,
                       std::vector<float>(static_cast<std::size_t>(seconds * sp::AudioClip::kDefaultRate), level));
}

class AudioFixture : public sptest::EngineFixture {
protected:
  void SetUp() override {
    EngineFixture::SetUp();
    sp::DebugLog::Get().ClearHistory();
    audio = static_cast<sp::AudioSystem*>(&engine().AddSystem(std::make_unique<sp::AudioSystem>(engine())));
    // These tests read the mix, which a run without a sound card does not make.
    audio->SetMixWithoutDevice(true);
    audio->library().Add(Tone("half", 0.5));
    audio->library().Add(Tone("quarter", 0.25));
    audio->library().Add(Tone("second", 1.0));
  }
  // A scene with a listener object and a source object (the source plays nothing by itself).
  void LoadBasic() {
    Load([&](sp::Scene& s) {
      ears = &s.CreateObject("Player").AddComponent<sp::AudioListener>();
      source = &s.CreateObject("Speaker").AddComponent<sp::AudioSource>();
      source->clip = "half";
      source->playOnAwake = false;
    });
  }
  [[nodiscard]] std::vector<std::string> Heard(std::size_t n = 100) const { return audio->LastStarted(n); }
  static std::size_t LogCount(const std::string& text) { return sp::DebugLog::Get().CountContaining(text); }

  sp::AudioSystem* audio = nullptr;
  sp::AudioListener* ears = nullptr;
  sp::AudioSource* source = nullptr;
  sp::ScopedLogMute mute_;
};

} // namespace audiotest
