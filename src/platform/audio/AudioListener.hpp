#pragma once
// The ears of the scene, usually on the player's camera. Only one listener is heard: the one
// most recently enabled that is still on. With none on (switched off, or its object
// inactive) nothing is heard and nothing is recorded as played.

#include "core/Component.hpp"

namespace sp {

class AudioListener : public ComponentOf<AudioListener> {
public:
  static constexpr const char* kTypeName = "AudioListener";
  // No fields: the console switches it with the pseudo-field `enabled`.
  static void Reflect(TypeBuilder<AudioListener>& t) {}

  // Becomes the listener that is heard.
  void OnEnable() override;
};

} // namespace sp
