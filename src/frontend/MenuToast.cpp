/*
 * Puts a message into the menu's bubble and schedules its own hiding by operation name.
 */
#include "frontend/MenuToast.hpp"

#include "core/GameObject.hpp"
#include "frontend/MainMenu.hpp"
#include "ui/Text.hpp"

namespace frontend {

void MenuToast::Reflect(sp::TypeBuilder<MenuToast>& t) {
  t.Field("Bubble", &MenuToast::Bubble).Field("Message", &MenuToast::Message);
  t.Op("Show", &MenuToast::Show).Op(kHide, &MenuToast::Hide);
}

void MenuToast::Show(const std::string& text) {
  if (sp::ui::Text* message = Message.Get()) message->text = text;
  SetShown(Bubble, true);
  // Without this, the pending hide of an earlier message would cut the new one short.
  CancelInvoke(kHide);
  InvokeRealtime(kHide, kShowSeconds);
}

void MenuToast::Hide() { SetShown(Bubble, false); }

} // namespace frontend
