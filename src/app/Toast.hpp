#pragma once
// A short notice at the bottom of the screen ("Screenshot saved: ..."), over every screen of
// either scene, gone after a few seconds of real time (a paused level still clears it).

#include <string>

#include "core/Component.hpp"

namespace sp {
class Engine;
}

namespace app {

class Toast final : public sp::ComponentOf<Toast> {
public:
  static constexpr const char* kTypeName = "Toast";
  static void Reflect(sp::TypeBuilder<Toast>& t);
  // Seconds of real time a notice stays up.
  static constexpr double kSeconds = 3.0;

  double until = 0; // unscaled time at which the notice goes

  void Update() override;
};

// Show `text` as a notice in the current scene, replacing one still up.
void ShowToast(sp::Engine& engine, const std::string& text);

} // namespace app
