/*
 * Carries out the menu's two buttons, found by the names registered in Reflect; Play restores the
 * time scale first so that the level does not start frozen.
 */
#include "content/StartScreen.hpp"

#include "content/Scenes.hpp"
#include "core/DebugLog.hpp"
#include "core/Engine.hpp"

namespace content {

void StartScreen::Reflect(sp::TypeBuilder<StartScreen>& t) {
  t.Op("Play_Btn", &StartScreen::Play_Btn).Op("Exit_Btn", &StartScreen::Exit_Btn);
}

void StartScreen::Play_Btn() {
  engine().time().SetTimeScale(1);
  engine().LoadScene(kGameplayScene);
}

void StartScreen::Exit_Btn() {
  sp::Log("exit requested from the menu");
  engine().RequestQuit();
}

} // namespace content
