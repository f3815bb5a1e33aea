/*
 * Turns play requests into voices and holds them for one source. Play and the one-shot calls check
 * CanPlay, find a clip and pass a voice to StartVoice, which puts the source on the audio system's
 * list. The system then advances the voices and removes finished ones. Stop and OnDisable only
 * empty the voice list; the system drops the source at its next mix.
 */
#include "audio/AudioSource.hpp"

#include <algorithm>

#include "audio/AudioSystem.hpp"
#include "core/DebugLog.hpp"
#include "core/Engine.hpp"
#include "core/GameObject.hpp"

namespace sp {

void AudioSource::Reflect(TypeBuilder<AudioSource>& t) {
  t.Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("music", &AudioSource::music)
      .Field("pitch", &AudioSource::pitch)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("mute", &AudioSource::mute)
      .Field("spatialBlend", &AudioSource::spatialBlend)
      .Field("minDistance", &AudioSource::minDistance)
      .Field("maxDistance", &AudioSource::maxDistance)
      .Op("Play", &AudioSource::Play)
      .Op("Stop", &AudioSource::Stop)
      .Op("PlayOneShot", &AudioSource::PlayOneShot);
}

AudioSource::AudioSource(const AudioSource& other)
    : ComponentOf(other),
      clip(other.clip),
      volume(other.volume),
      pitch(other.pitch),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      mute(other.mute),
      spatialBlend(other.spatialBlend),
      minDistance(other.minDistance),
      maxDistance(other.maxDistance) {
  // Copying a Run copies nothing, so the pinned clip is carried over by hand; the library may not
  // know its name.
  run_.pinned = other.run_.pinned;
}

void AudioSource::OnEnable() {
  if (playOnAwake && !clip.empty()) Play();
}

void AudioSource::OnDisable() { run_.voices.clear(); }

void AudioSource::WarnOnce(const std::string& key, const std::string& line) {
  // insert reports true only for a new key, so each key logs once per source.
  if (run_.warned.insert(key).second) LogWarning("{}", line);
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> c) {
  run_.pinned = std::move(c);
  // A null clip unpins and also clears the name, after which Play does nothing.
  clip = run_.pinned ? run_.pinned->name() : std::string();
}

std::shared_ptr<const AudioClip> AudioSource::Resolve(const std::string& name) {
  // The pinned clip wins over a library clip of the same name; writing another name to `clip` goes
  // back to the library.
  if (run_.pinned && run_.pinned->name() == name) return run_.pinned;
  AudioSystem* system = engine().System<AudioSystem>();
  std::shared_ptr<const AudioClip> found = system ? system->library().Get(name) : nullptr;
  if (!found && system)
    WarnOnce("clip:" + name, fmt::format("AudioSource on \"{}\": no clip named \"{}\"", gameObject().name(), name));
  return found;
}

bool AudioSource::CanPlay() {
  if (!isActiveAndEnabled()) {
    WarnOnce("#inactive",
             fmt::format("AudioSource on \"{}\": cannot play while switched off or inactive", gameObject().name()));
    return false;
  }
  if (!engine().System<AudioSystem>()) {
    WarnOnce("#nosystem",
             fmt::format("AudioSource on \"{}\": the engine has no audio system; nothing plays", gameObject().name()));
    return false;
  }
  return true;
}

void AudioSource::StartVoice(Voice v) {
  // At most one voice is the main clip, which time() relies on.
  if (!v.oneShot) std::erase_if(run_.voices, [](const Voice& x) { return !x.oneShot; });
  if (run_.voices.size() >= kMaxVoices) {
    // Voices are appended in order, so the first one-shot found is the oldest. The main clip is
    // never the one pushed out.
    auto oldest = std::find_if(run_.voices.begin(), run_.voices.end(), [](const Voice& x) { return x.oneShot; });
    if (oldest != run_.voices.end()) run_.voices.erase(oldest);
  }
  run_.voices.push_back(std::move(v));
  // Being listed twice would mix the source twice and advance it at double speed. The system is
  // used unchecked here, so callers must have passed CanPlay.
  if (!run_.listed) {
    engine().System<AudioSystem>()->Add(*this);
    run_.listed = true;
  }
}

void AudioSource::Play() {
  if (clip.empty() || !CanPlay()) return;
  auto c = Resolve(clip);
  if (!c) return;
  Voice v;
  v.clip = std::move(c);
  StartVoice(std::move(v));
}

void AudioSource::PlayOneShot(const std::string& clipName, float volumeScale) {
  if (!CanPlay()) return;
  // Resolve may answer null, which PlayOneShotClip ignores.
  PlayOneShotClip(Resolve(clipName), volumeScale);
}

void AudioSource::PlayOneShotClip(std::shared_ptr<const AudioClip> c, float volumeScale) {
  if (!c || !CanPlay()) return;
  Voice v;
  v.clip = std::move(c);
  // A negative scale would flip the wave instead of silencing it. There is no upper limit.
  v.volumeScale = std::max(0.0f, volumeScale);
  v.oneShot = true;
  StartVoice(std::move(v));
}

void AudioSource::Stop() { run_.voices.clear(); }

float AudioSource::time() const {
  // Position counts clip samples: 22050 at a rate of 44100 is 0.5 seconds.
  for (const Voice& v : run_.voices)
    if (!v.oneShot) return static_cast<float>(v.position / v.clip->sampleRate());
  return 0;
}

} // namespace sp
