/*
 * Toggles the pause from the input action or from named button operations. No paused flag is kept:
 * the engine's time scale is the state, so both routes agree.
 */
#include "content/PauseOverlay.hpp"

#include "content/Scenes.hpp"
#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "input/InputSystem.hpp"

namespace content {

void PauseOverlay::Reflect(sp::TypeBuilder<PauseOverlay>& t) {
  t.Field("Panel", &PauseOverlay::Panel)
      .Op("Pause_Btn", &PauseOverlay::Pause_Btn)
      .Op("Resume_Btn", &PauseOverlay::Resume_Btn)
      .Op("Home_Btn", &PauseOverlay::Home_Btn);
}

void PauseOverlay::Update() {
  sp::InputSystem* input = engine().System<sp::InputSystem>();
  if (!input || !input->WasPressed("Pause")) return;
  if (engine().time().timeScale() > 0) Pause_Btn();
  else Resume_Btn();
}

void PauseOverlay::Pause_Btn() {
  engine().time().SetTimeScale(0);
  if (Panel) Panel->SetActive(true);
}

void PauseOverlay::Resume_Btn() {
  if (Panel) Panel->SetActive(false);
  engine().time().SetTimeScale(1);
}

void PauseOverlay::Home_Btn() {
  // The scale belongs to the engine rather than to this scene, so it is restored before leaving.
  engine().time().SetTimeScale(1);
  engine().LoadScene(kMenuScene);
}

} // namespace content
