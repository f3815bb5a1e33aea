// Mixing cost: 32 clips sounding at once into one 1024-frame stereo buffer, the worst case
// the game reaches in a firefight (gunfire, impacts, vehicles and music together).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/AudioMixer.hpp"
#include "audio/Synth.hpp"

namespace {

constexpr std::size_t kBufferFrames = 1024;
constexpr int kVoices = 32;

void BM_Mix32VoicesPer1024Frames(benchmark::State& state) {
  const char* names[] = {"rifle_shot", "explosion", "tank_engine", "helicopter_rotor", "level_theme", "bullet_impact"};
  std::vector<std::shared_ptr<const sp::AudioClip>> clips;
  for (const char* n : names) clips.push_back(std::make_shared<const sp::AudioClip>(*sp::Synth::Make(n)));
  struct Voice {
    const sp::AudioClip* clip;
    double position;
    double rate;
  };
  std::vector<Voice> voices;
  for (int i = 0; i < kVoices; ++i)
    voices.push_back({clips[static_cast<std::size_t>(i) % clips.size()].get(), 37.0 * i, 0.8 + 0.02 * i});
  sp::AudioMixer mixer;
  for (auto _ : state) {
    mixer.Begin(kBufferFrames);
    for (Voice& v : voices) mixer.Add(*v.clip, v.position, v.rate, true, 0.4f, 0.3f);
    benchmark::DoNotOptimize(mixer.Finish(false));
  }
  state.SetItemsProcessed(state.iterations() * kVoices * static_cast<std::int64_t>(kBufferFrames));
}
BENCHMARK(BM_Mix32VoicesPer1024Frames);

} // namespace

BENCHMARK_MAIN();
