/*
 * Cue sets the flash and the kicked barrel at once, then leaves Settle to undo both over the
 * following frames.
 */
#include "enemies/CueFlash.hpp"

#include <algorithm>

#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "core/Transform.hpp"

namespace enemies {

void CueFlash::Reflect(sp::TypeBuilder<CueFlash>& t) {
  t.Field("Flash", &CueFlash::Flash)
      .Field("Barrel", &CueFlash::Barrel)
      .Field("FlashTime", &CueFlash::FlashTime)
      .Field("Kick", &CueFlash::Kick)
      .Field("Return", &CueFlash::Return)
      .Op("Cue", &CueFlash::Cue)
      .Op("Settle", &CueFlash::Settle);
}

void CueFlash::Cue() {
  // A new cue drops the Settle still running, which would otherwise switch the new flash off
  // early.
  StopAllRoutines();
  if (Flash) Flash->SetActive(true);
  if (sp::GameObject* barrel = Barrel.Get()) {
    // Home is recorded only once: a cue during the recoil would read a displaced barrel and let it
    // drift back shot by shot.
    if (!homeKnown_) home_ = barrel->transform().localPosition();
    homeKnown_ = true;
    barrel->transform().SetLocalPosition(home_ - glm::vec3(0, 0, Kick));
  }
  StartRoutine(Settle());
}

sp::Routine CueFlash::Settle() {
  double t = 0;
  bool flashOn = true;
  while (t < std::max<double>(Return, FlashTime)) {
    co_await sp::NextFrame{};
    t += engine().time().deltaTime();
    if (flashOn && t >= FlashTime) {
      if (Flash) Flash->SetActive(false);
      flashOn = false;
    }
    if (sp::GameObject* barrel = Barrel.Get(); barrel && homeKnown_) {
      // At t = 0.15 with Return 0.6 the share is 0.25, leaving 0.45 of a 0.6 kick.
      const float share = static_cast<float>(std::min(1.0, t / Return));
      barrel->transform().SetLocalPosition(home_ - glm::vec3(0, 0, Kick * (1.0f - share)));
    }
  }
  if (Flash) Flash->SetActive(false);
}

} // namespace enemies
