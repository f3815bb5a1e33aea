/*
 * Registers a listener with the audio system, if there is one, whenever it is enabled.
 */
#include "audio/AudioListener.hpp"

#include "audio/AudioSystem.hpp"
#include "core/Engine.hpp"

namespace sp {

void AudioListener::OnEnable() {
  if (AudioSystem* system = engine().System<AudioSystem>()) system->AddListener(*this);
}

} // namespace sp
