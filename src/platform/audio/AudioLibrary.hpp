#pragma once
// The game's clips by name: every synthesised sound, plus clips the game adds itself. A
// synthesised clip is made the first time it is asked for (or all at once by Preload), so
// a headless test that plays one sound does not pay for the music.

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "audio/AudioClip.hpp"

namespace sp {

class AudioLibrary {
public:
  AudioLibrary() = default;
  AudioLibrary(const AudioLibrary&) = delete;
  AudioLibrary& operator=(const AudioLibrary&) = delete;
  // Waits for clips still being made.
  ~AudioLibrary();
  // The clip of that name, or null when there is none.
  [[nodiscard]] std::shared_ptr<const AudioClip> Get(std::string_view name);
  // Whether a clip of that name exists (made or still to be made).
  [[nodiscard]] bool Has(std::string_view name) const;
  // Add or replace a clip under its own name.
  void Add(AudioClip clip);
  // Start making every synthesised clip on worker threads and return at once (start-up of a
  // windowed run); asking for a clip still being made waits for that clip alone.
  void Preload();
  // Names of every clip, sorted.
  [[nodiscard]] std::vector<std::string> Names() const;

private:
  // Threads making clips for Preload; the longest sounds (the music) are taken first.
  static constexpr unsigned kMaxWorkers = 4;
  struct Pending {
    std::string name;
    std::optional<AudioClip> made;
    bool taken = false; // a worker has started on it
    bool done = false;
  };
  void Work();
  // The clip being made under that name, waited for; false when none is pending.
  bool TakePending(std::string_view name, std::optional<AudioClip>& out);

  std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
  std::mutex mutex_;
  std::condition_variable doneSignal_;
  std::vector<Pending> pending_;
  std::vector<std::thread> workers_;
};

} // namespace sp
