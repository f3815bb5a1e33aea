#pragma once
// The sound card, through SDL2's queued audio: the audio system pushes each frame's mix and
// SDL plays it on its own thread. Nothing of the game is touched from that thread.

#include <cstddef>
#include <cstdint>
#include <string>

namespace sp {

class AudioDevice {
public:
  // Latency cushion queued when playback starts or has run dry.
  static constexpr double kCushionSeconds = 0.05;
  // More than this queued means the game runs ahead of the card: new audio is dropped.
  static constexpr double kMaxQueuedSeconds = 0.2;

  AudioDevice() = default;
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // Open the default output as float stereo at `rate`; answers false with `error` set.
  bool Open(int rate, std::string& error);
  void Close();
  [[nodiscard]] bool IsOpen() const { return id_ != 0; }
  // Queue interleaved stereo frames (dropped while the queue is over its limit).
  void Queue(const float* stereo, std::size_t frames);
  // Stereo frames waiting to be played.
  [[nodiscard]] std::size_t QueuedFrames() const;

private:
  std::uint32_t id_ = 0;
  int rate_ = 0;
  bool subsystem_ = false;
};

} // namespace sp
