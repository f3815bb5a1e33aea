#include "audio/AudioLibrary.hpp"

#include <algorithm>

#include "audio/Synth.hpp"

namespace sp {

std::shared_ptr<const AudioClip> AudioLibrary::Get(std::string_view name) {
  if (auto it = clips_.find(name); it != clips_.end()) return it->second;
  std::optional<AudioClip> made = Synth::Make(name);
  if (!made) return nullptr;
  auto clip = std::make_shared<const AudioClip>(std::move(*made));
  clips_.emplace(std::string(name), clip);
  return clip;
}

bool AudioLibrary::Has(std::string_view name) const {
  if (clips_.find(name) != clips_.end()) return true;
  const auto& all = Synth::Catalogue();
  return std::any_of(all.begin(), all.end(), [&](const SynthSound& s) { return name == s.name; });
}

void AudioLibrary::Add(AudioClip clip) {
  std::string name = clip.name();
  clips_[name] = std::make_shared<const AudioClip>(std::move(clip));
}

void AudioLibrary::Preload() {
  for (const SynthSound& s : Synth::Catalogue()) (void)Get(s.name);
}

std::vector<std::string> AudioLibrary::Names() const {
  std::vector<std::string> out;
  for (const auto& [name, clip] : clips_) out.push_back(name);
  for (const SynthSound& s : Synth::Catalogue())
    if (clips_.find(std::string_view(s.name)) == clips_.end()) out.emplace_back(s.name);
  std::sort(out.begin(), out.end());
  return out;
}

} // namespace sp
