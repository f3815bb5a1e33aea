/*
 * Hands out shared clips by name, from the finished ones in clips_, the asset cache or the
 * synthesiser, in that order. Preload lists the catalogue sounds still lacking a clip and starts
 * workers that make them in the background; Get then collects a worker's result, or makes the clip
 * itself if no worker has claimed it. The flags and results in pending_ are guarded by mutex_.
 * clips_ is used without a lock and workers never touch it, so its callers must share one thread.
 */
#include "audio/AudioLibrary.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "audio/Synth.hpp"
#include "core/AssetCache.hpp"

namespace sp {

namespace {
std::string RecipeOf(std::string_view name) { return "sound/" + std::string(name); }

// A clip as kept on disk: sample rate, loop flag, then the float samples.
std::vector<std::uint8_t> Encode(const AudioClip& clip) {
  // With 4-byte floats, 100 samples take 4 + 1 + 400 = 405 bytes. The samples start at offset 5,
  // unaligned for a float, hence memcpy here and in Decode.
  std::vector<std::uint8_t> out(sizeof(std::int32_t) + 1 + clip.samples().size() * sizeof(float));
  const std::int32_t rate = clip.sampleRate();
  std::memcpy(out.data(), &rate, sizeof rate);
  out[sizeof rate] = clip.loopable() ? 1 : 0;
  if (!clip.samples().empty())
    std::memcpy(out.data() + sizeof rate + 1, clip.samples().data(), clip.samples().size() * sizeof(float));
  return out;
}

std::optional<AudioClip> Decode(std::string_view name, const std::vector<std::uint8_t>& bytes) {
  constexpr std::size_t kHead = sizeof(std::int32_t) + 1;
  // 405 bytes pass (400 divides by 4), 407 do not; 5 bytes make a valid empty clip. A refusal
  // makes Synthesised build the clip anew.
  if (bytes.size() < kHead || (bytes.size() - kHead) % sizeof(float) != 0 || bytes[kHead - 1] > 1) return std::nullopt;
  std::int32_t rate = 0;
  std::memcpy(&rate, bytes.data(), sizeof rate);
  if (rate != AudioClip::kDefaultRate) return std::nullopt;
  std::vector<float> samples((bytes.size() - kHead) / sizeof(float));
  if (!samples.empty()) std::memcpy(samples.data(), bytes.data() + kHead, samples.size() * sizeof(float));
  return AudioClip(std::string(name), std::move(samples), rate, bytes[kHead - 1] == 1);
}

// A synthesised clip, read back from the asset cache when an earlier run kept it.
std::optional<AudioClip> Synthesised(std::string_view name) {
  const std::string recipe = RecipeOf(name);
  if (auto bytes = AssetCache::Load(recipe, Synth::kRecipeVersion))
    if (auto kept = Decode(name, *bytes)) return kept;
  // Also reached when cached bytes fail to decode. The store's result is ignored because the clip
  // in hand is usable either way.
  std::optional<AudioClip> made = Synth::Make(name);
  if (made && !AssetCache::Folder().empty()) (void)AssetCache::Store(recipe, Synth::kRecipeVersion, Encode(*made));
  return made;
}
} // namespace

AudioLibrary::~AudioLibrary() {
  {
    // Clips nobody started on are not needed any more.
    std::lock_guard lock(mutex_);
    for (Pending& p : pending_) p.taken = true;
  }
  // The lock must be released by now: a worker finishing its clip needs it to store the result, so
  // joining under it would deadlock.
  for (std::thread& t : workers_) t.join();
}

void AudioLibrary::Work() {
  for (;;) {
    std::size_t index = 0;
    {
      std::lock_guard lock(mutex_);
      auto it = std::find_if(pending_.begin(), pending_.end(), [](const Pending& p) { return !p.taken; });
      if (it == pending_.end()) return;
      // Claimed under the lock so no two threads make the same clip; the slow synthesis then runs
      // outside it.
      it->taken = true;
      index = static_cast<std::size_t>(it - pending_.begin());
    }
    // The list never changes size while workers run, so the slot stays put.
    std::optional<AudioClip> made = Synthesised(pending_[index].name);
    {
      std::lock_guard lock(mutex_);
      pending_[index].made = std::move(made);
      // Set even when synthesis gave nothing, or a waiting TakePending would never wake.
      pending_[index].done = true;
    }
    doneSignal_.notify_all();
  }
}

// Answers whether the name was listed, not whether a clip came out: true with `out` empty means
// synthesis failed.
bool AudioLibrary::TakePending(std::string_view name, std::optional<AudioClip>& out) {
  std::unique_lock lock(mutex_);
  auto it = std::find_if(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.name == name; });
  if (it == pending_.end()) return false;
  if (!it->taken) {
    // Not started yet: made here rather than waited for.
    it->taken = true;
    lock.unlock();
    out = Synthesised(name);
    return true;
  }
  // Waiting releases the mutex, which lets the worker store its result.
  doneSignal_.wait(lock, [&] { return it->done; });
  out = std::move(it->made);
  it->made.reset();
  return true;
}

std::shared_ptr<const AudioClip> AudioLibrary::Get(std::string_view name) {
  if (auto it = clips_.find(name); it != clips_.end()) return it->second;
  std::optional<AudioClip> made;
  if (!TakePending(name, made)) made = Synthesised(name);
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
  // Copied before the clip is moved from. Sources holding a replaced clip keep it alive through
  // their own pointer.
  std::string name = clip.name();
  clips_[name] = std::make_shared<const AudioClip>(std::move(clip));
}

void AudioLibrary::Preload() {
  // Growing the list could move slots that running workers use.
  if (!workers_.empty()) return;
  std::vector<SynthSound> todo;
  for (const SynthSound& s : Synth::Catalogue())
    if (clips_.find(std::string_view(s.name)) == clips_.end()) todo.push_back(s);
  // Longest first, so a long clip is not left running alone at the end.
  std::stable_sort(todo.begin(), todo.end(),
                   [](const SynthSound& a, const SynthSound& b) { return a.length > b.length; });
  for (const SynthSound& s : todo) pending_.push_back({std::string(s.name), std::nullopt, false, false});
  if (pending_.empty()) return;
#if defined(__EMSCRIPTEN__)
  // A page that is not cross-origin isolated has no threads: each clip is made when first
  // asked for (TakePending makes a clip no worker has taken).
  return;
#endif
  // hardware_concurrency may answer 0; raising it to 2 still leaves one worker after the
  // subtraction.
  const unsigned hardware = std::max(2u, std::thread::hardware_concurrency());
  const unsigned count = std::min({kMaxWorkers, hardware - 1, static_cast<unsigned>(pending_.size())});
  for (unsigned i = 0; i < count; ++i) workers_.emplace_back([this] { Work(); });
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
