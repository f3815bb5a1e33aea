/*
 * Switches from one screen object to another when its operation runs.
 */
#include "frontend/ScreenLink.hpp"

#include "core/GameObject.hpp"
#include "frontend/MainMenu.hpp"

namespace frontend {

void ScreenLink::Reflect(sp::TypeBuilder<ScreenLink>& t) {
  t.Field("Show", &ScreenLink::Show).Field("Hide", &ScreenLink::Hide).Field("Click", &ScreenLink::Click);
  t.Op(kOpen, &ScreenLink::Open);
}

void ScreenLink::Open() {
  // Hiding comes first, so an object named by both handles ends up shown.
  SetShown(Hide, false);
  SetShown(Show, true);
  if (!Click) return;
  if (MainMenu* menu = MainMenu::Instance.Get()) menu->Btn_Sound();
}

} // namespace frontend
