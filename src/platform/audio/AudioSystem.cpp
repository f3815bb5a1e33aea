#include "audio/AudioSystem.hpp"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "audio/AudioListener.hpp"
#include "audio/AudioSource.hpp"
#include "core/DebugLog.hpp"
#include "core/Engine.hpp"
#include "core/GameObject.hpp"

namespace sp {

namespace {
// Below this a placed source counts as sitting on the listener (no side to pan to).
constexpr float kSameSpot = 1e-4f;
// Smallest minDistance used, so the fall-off never divides by zero.
constexpr float kMinDistanceFloor = 0.01f;

// Far sounds lose their highs: from this many times a source's minDistance the low-pass's
// corner falls from kOpenCorner as the distance grows, down to kFarCorner.
constexpr float kMuffleFrom = 4.0f;
constexpr float kOpenCorner = 16000.0f; // Hz
constexpr float kFarCorner = 1200.0f;   // Hz

// Left and right gain of a source for the listener, and the low-pass coefficient of its
// distance (1: none).
void Gains(const AudioSource& s, const AudioListener* listener, float& left, float& right, float& smooth) {
  smooth = 1.0f;
  float gain = s.mute ? 0.0f : std::clamp(s.volume, 0.0f, 1.0f);
  float pan = 0;
  const float blend = std::clamp(s.spatialBlend, 0.0f, 1.0f);
  if (blend > 0 && listener && gain > 0) {
    const glm::vec3 offset = s.transform().position() - listener->transform().position();
    const float d = glm::length(offset);
    const float minD = std::max(kMinDistanceFloor, s.minDistance);
    const float atten = d <= minD ? 1.0f : d >= s.maxDistance ? 0.0f : minD / d;
    gain *= 1.0f - blend + blend * atten;
    if (d > kSameSpot) pan = blend * glm::dot(offset / d, listener->transform().right());
    const float muffleFrom = minD * kMuffleFrom;
    if (blend > 0.5f && d > muffleFrom) {
      const float corner = std::max(kFarCorner, kOpenCorner * muffleFrom / d);
      constexpr float kTwoPi = 6.2831853f;
      smooth = 1.0f - std::exp(-kTwoPi * corner / static_cast<float>(AudioSystem::kOutputRate));
    }
  }
  left = gain * (pan > 0 ? 1.0f - pan : 1.0f);
  right = gain * (pan < 0 ? 1.0f + pan : 1.0f);
}
} // namespace

AudioSystem::AudioSystem(Engine& engine) : engine_(engine) {
  // Counting starts at the present time, or the first Render would mix all the time already gone
  // by.
  samplesDone_ = std::llround(engine_.time().unscaledTime() * kOutputRate);
  // A headless run opens no card and starts no workers; clips are made when asked for.
  if (engine_.config().headless) return;
  std::string error;
  if (device_.Open(kOutputRate, error)) {
    Log("audio: sound card open ({} Hz stereo)", kOutputRate);
  } else {
    Log("audio: no sound card ({}); playing silently", error);
  }
  library_.Preload();
}

AudioSystem::~AudioSystem() = default;

AudioListener* AudioSystem::ActiveListener() {
  // Dead handles go first, because the loop below uses Get() without a null check.
  std::erase_if(listeners_, [](const Handle<AudioListener>& h) { return !h; });
  AudioListener* heard = nullptr;
  int on = 0;
  // The newest listener is at the back, so the first one found on is heard. The loop goes on only
  // to count the rest for the warning.
  for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it) {
    AudioListener* l = it->Get();
    if (!l->isActiveAndEnabled()) continue;
    if (!heard) heard = l;
    ++on;
  }
  if (on > 1 && !warnedListeners_) {
    warnedListeners_ = true;
    LogWarning("audio: {} listeners are on; only the one on \"{}\" is heard", on, heard->gameObject().name());
  }
  return heard;
}

void AudioSystem::AddListener(AudioListener& listener) {
  // Enabling a listener again moves it to the back instead of listing it twice.
  std::erase_if(listeners_, [&](const Handle<AudioListener>& h) { return !h || h.Get() == &listener; });
  listeners_.emplace_back(&listener);
}

void AudioSystem::Add(AudioSource& source) { sources_.emplace_back(&source); }

void AudioSystem::Record(const std::string& clip) {
  ++startedCount_;
  history_.push_back(clip);
  if (history_.size() > kHistoryLength) history_.pop_front();
}

std::vector<std::string> AudioSystem::LastStarted(std::size_t n) const {
  // Asking for more than the history holds would step before its beginning.
  n = std::min(n, history_.size());
  return {history_.end() - static_cast<std::ptrdiff_t>(n), history_.end()};
}

void AudioSystem::Render() {
  // Real time, not scaled: pause screens still play their sounds.
  const std::int64_t target = std::llround(engine_.time().unscaledTime() * kOutputRate);
  auto frames = static_cast<std::size_t>(std::max<std::int64_t>(0, target - samplesDone_));
  samplesDone_ = std::max(samplesDone_, target);
  AudioListener* listener = ActiveListener();
  // A frame of zero length still starts (and records) what was asked for.
  do {
    const std::size_t block = std::min(frames, kBlockFrames);
    Mix(block, listener);
    if (device_.IsOpen()) device_.Queue(mixer_.buffer().data(), mixer_.frames());
    if (capture_ && mixer_.frames() > 0) capture_(mixer_.buffer().data(), mixer_.frames());
    frames -= block;
  } while (frames > 0);
}

void AudioSystem::SetVolumes(float master, float music, float effects) {
  master_ = std::clamp(master, 0.0f, 1.0f);
  music_ = std::clamp(music, 0.0f, 1.0f);
  effects_ = std::clamp(effects, 0.0f, 1.0f);
}

void AudioSystem::Mix(std::size_t frames, AudioListener* listener) {
  mixer_.Begin(frames);
  const bool audible = listener && !muted_;
  // With no sound card and no capture nothing takes the samples: the voices only move on,
  // exactly as far as a mix would take them, so what plays and when it ends stay the same.
  const bool wanted = device_.IsOpen() || capture_ || mixWithoutDevice_;
  const std::size_t count = sources_.size();
  bool dropped = false;
  for (std::size_t i = 0; i < count; ++i) {
    AudioSource* s = sources_[i].Get();
    if (s && s->run_.voices.empty()) {
      s->run_.listed = false;
      s = nullptr;
    }
    if (!s) {
      sources_[i].Reset();
      dropped = true;
      continue;
    }
    float left = 0, right = 0, smooth = 1;
    if (audible) Gains(*s, listener, left, right, smooth);
    const double pitch = std::max(0.0f, s->pitch);
    auto& voices = s->run_.voices;
    for (auto v = voices.begin(); v != voices.end();) {
      // The music source's own clip is music even played once; its clicks are effects.
      const bool isMusic = s->music && (!v->oneShot || v->clip->name() == s->clip);
      const float bus = master_ * (isMusic ? music_ : effects_);
      if (!v->started) {
        v->started = true;
        if (audible && !s->mute && s->volume * v->volumeScale * bus > 0) Record(v->clip->name());
      }
      const double rate = pitch * v->clip->sampleRate() / kOutputRate;
      const bool loop = !v->oneShot && s->loop;
      const float gain = v->volumeScale * bus;
      const bool playing =
          wanted ? mixer_.Add(*v->clip, v->position, rate, loop, left * gain, right * gain, smooth, v->muffle)
                 : mixer_.Advance(*v->clip, v->position, rate, loop, left * gain, right * gain);
      v = playing ? v + 1 : voices.erase(v);
    }
  }
  if (dropped) std::erase_if(sources_, [](const Handle<AudioSource>& h) { return !h; });
  lastPeak_ = mixer_.Finish(!audible || !wanted);
}

} // namespace sp
