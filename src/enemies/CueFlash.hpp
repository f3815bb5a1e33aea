#pragma once
// A gun's flash and recoil on cue: a clip event of the gun's legacy animation calls Cue, which
// shows the flash for a moment and kicks the barrel back, easing it home over the clip.

#include <glm/vec3.hpp>

#include "core/Component.hpp"
#include "core/Handle.hpp"

namespace sp {
class GameObject;
}

namespace enemies {

class CueFlash final : public sp::ComponentOf<CueFlash> {
public:
  // The name scenes and the console know it by.
  static constexpr const char* kTypeName = "CueFlash";
  // The flash, the barrel, the three timings and the cue, for the console.
  static void Reflect(sp::TypeBuilder<CueFlash>& t);

  sp::Handle<sp::GameObject> Flash;  // shown at the cue
  sp::Handle<sp::GameObject> Barrel; // kicked back along its local -z
  float FlashTime = 0.12f;           // seconds the flash stays
  float Kick = 0.6f;                 // units the barrel goes back
  float Return = 0.6f;               // seconds it takes to come home

  // The shot: flash on, barrel back.
  void Cue();
  // The flash going out and the barrel coming home.
  sp::Routine Settle();

private:
  glm::vec3 home_{0.0f};
  bool homeKnown_ = false;
};

} // namespace enemies
