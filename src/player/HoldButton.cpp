/*
 * Compares the button's pressed state with Held each frame and calls the named operation on Target
 * only when the two differ, so a long hold gives one press and one release.
 */
#include "player/HoldButton.hpp"

#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "ui/Button.hpp"
#include "ui/UiSystem.hpp"

namespace player {

void HoldButton::Reflect(sp::TypeBuilder<HoldButton>& t) {
  t.Field("Target", &HoldButton::Target)
      .Field("PressOperation", &HoldButton::PressOperation)
      .Field("ReleaseOperation", &HoldButton::ReleaseOperation)
      .Field("Held", &HoldButton::Held);
}

void HoldButton::Call(const std::string& op) {
  sp::Component* target = Target.Get();
  if (!target || op.empty()) return;
  // Only an operation without parameters is called; an unknown name does nothing.
  if (const sp::OpInfo* info = target->Type().FindOp(op); info && info->arity == 0) (void)info->invoke(*target, {});
}

void HoldButton::Update() {
  auto* ui = engine().System<sp::ui::UiSystem>();
  auto* button = gameObject().GetComponent<sp::ui::Button>();
  if (!ui || !button) return;
  const bool down = ui->IsPressed(*button);
  if (down == Held) return;
  Held = down;
  Call(down ? PressOperation : ReleaseOperation);
}

void HoldButton::OnDisable() {
  // Hidden or switched off while held: let go, or the trigger stays pulled.
  if (!Held) return;
  // Cleared before the call, so a repeated disable sends no second release.
  Held = false;
  Call(ReleaseOperation);
}

} // namespace player
