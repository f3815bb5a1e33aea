#pragma once
// The game's clips by name: every synthesised sound, plus clips the game adds itself. A
// synthesised clip is made the first time it is asked for (or all at once by Preload), so
// a headless test that plays one sound does not pay for the music.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "audio/AudioClip.hpp"

namespace sp {

class AudioLibrary {
public:
  // The clip of that name, or null when there is none.
  [[nodiscard]] std::shared_ptr<const AudioClip> Get(std::string_view name);
  // Whether a clip of that name exists (made or still to be made).
  [[nodiscard]] bool Has(std::string_view name) const;
  // Add or replace a clip under its own name.
  void Add(AudioClip clip);
  // Make every synthesised clip now (start-up of a windowed run).
  void Preload();
  // Names of every clip, sorted.
  [[nodiscard]] std::vector<std::string> Names() const;

private:
  std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
};

} // namespace sp
