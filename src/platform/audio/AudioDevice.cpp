/*
 * Opens the default output and feeds it by queueing. Open starts from a closed state and goes back
 * to it through Close when a step fails. Queue then drops, pads or appends a mix, depending on how
 * much is still waiting.
 */
#include "audio/AudioDevice.hpp"

#include <SDL.h>

#include <vector>

namespace sp {

namespace {
constexpr std::size_t kBytesPerFrame = 2 * sizeof(float);
} // namespace

AudioDevice::~AudioDevice() { Close(); }

bool AudioDevice::Open(int rate, std::string& error) {
  Close();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return false;
  }
  subsystem_ = true;
  SDL_AudioSpec want{};
  want.freq = rate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = nullptr; // queued: the game pushes, SDL converts whatever the card wants
  SDL_AudioSpec have{};
  // The last 0 allows no changes to the format, so kBytesPerFrame holds for whatever the card
  // uses.
  id_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (id_ == 0) {
    error = SDL_GetError();
    Close();
    return false;
  }
  rate_ = rate;
  SDL_PauseAudioDevice(id_, 0);
  return true;
}

// The device goes before its subsystem; clearing both fields makes repeated calls harmless.
void AudioDevice::Close() {
  if (id_ != 0) SDL_CloseAudioDevice(id_);
  id_ = 0;
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  subsystem_ = false;
}

std::size_t AudioDevice::QueuedFrames() const { return id_ ? SDL_GetQueuedAudioSize(id_) / kBytesPerFrame : 0; }

void AudioDevice::Queue(const float* stereo, std::size_t frames) {
  if (!id_ || frames == 0) return;
  const std::size_t queued = QueuedFrames();
  if (queued > static_cast<std::size_t>(kMaxQueuedSeconds * rate_)) return;
  // At 44100 Hz the cushion is 2205 silent frames, 4410 floats.
  if (queued == 0) {
    const std::vector<float> cushion(static_cast<std::size_t>(kCushionSeconds * rate_) * 2, 0.0f);
    SDL_QueueAudio(id_, cushion.data(), static_cast<Uint32>(cushion.size() * sizeof(float)));
  }
  SDL_QueueAudio(id_, stereo, static_cast<Uint32>(frames * kBytesPerFrame));
}

} // namespace sp
