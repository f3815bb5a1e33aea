#pragma once
// Pauses the level on the pause action and offers Resume and Home, until the in-level
// screens arrive. Pausing sets the time scale to 0; leaving sets it back to 1 first.

#include "core/Component.hpp"
#include "core/Handle.hpp"

namespace sp {
class GameObject;
}

namespace content {

class PauseOverlay final : public sp::ComponentOf<PauseOverlay> {
public:
  static constexpr const char* kTypeName = "PauseOverlay";
  static void Reflect(sp::TypeBuilder<PauseOverlay>& t);

  sp::Handle<sp::GameObject> Panel;   // shown while paused

  void Update() override;
  // Stop time and show the panel.
  void Pause_Btn();
  // Hide the panel and let time run again.
  void Resume_Btn();
  // Back to the menu scene.
  void Home_Btn();
};

} // namespace content
