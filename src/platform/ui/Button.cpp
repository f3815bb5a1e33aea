/*
 * Runs a button's click and keeps its graphic tinted to match its state. Click goes through the
 * named handlers first and the C++ callbacks second; it does not consult IsInteractable, so that
 * check belongs to the caller. State ranks the flags and the pointer state from UiSystem, and
 * ApplyTint writes the matching colour to whatever TargetGraphic finds.
 */
#include "ui/Button.hpp"

#include "core/DebugLog.hpp"
#include "core/Engine.hpp"
#include "ui/CanvasGroup.hpp"
#include "ui/Graphic.hpp"
#include "ui/UiSystem.hpp"

namespace sp::ui {

void Button::Reflect(TypeBuilder<Button>& t) {
  t.Field("interactable", &Button::interactable)
      .Field("targetGraphic", &Button::targetGraphic)
      .Field("onClick", &Button::onClick);
}

void Button::AddHandler(GameObject& target, std::string operation, std::optional<Value> argument) {
  onClick.push_back({Handle<GameObject>(target), std::move(operation), std::move(argument)});
}

void Button::AddListener(std::function<void()> callback) { listeners_.push_back(std::move(callback)); }

bool Button::IsInteractable() const {
  return interactable && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject());
}

void Button::Click() {
  // Copies: a handler may rebind this button, or destroy it along with its object.
  const std::vector<ClickHandler> handlers = onClick;
  const auto listeners = listeners_;
  // Read before the loop because the warning below may run after an earlier handler has removed
  // this object.
  const std::string name = gameObject().name();
  for (const ClickHandler& h : handlers) {
    GameObject* target = h.target.Get();
    if (!target) {
      LogWarning("ui: button {}: the target of \"{}\" is gone", name, h.operation);
      continue;
    }
    target->SendMessage(h.operation, h.argument.value_or(Value{}));
  }
  for (const auto& fn : listeners)
    if (fn) fn();
}

// The order is the priority: Disabled hides a press, and a press hides the hover that usually
// comes with it.
ButtonState Button::State(bool groupsAllow) const {
  if (!interactable || !groupsAllow) return ButtonState::Disabled;
  const UiSystem* ui = engine().System<UiSystem>();
  if (!ui) return ButtonState::Normal;
  if (ui->IsPressed(*this)) return ButtonState::Pressed;
  if (ui->IsHovered(*this)) return ButtonState::Highlighted;
  return ButtonState::Normal;
}

// An empty or dead handle falls back to this object's own graphic, but a live one that is not a
// Graphic gives null with no fallback.
Graphic* Button::TargetGraphic() const {
  if (Component* c = targetGraphic.Get()) return dynamic_cast<Graphic*>(c);
  return gameObject().GetComponent<Graphic>();
}

void Button::ApplyTint(bool groupsAllow) {
  Graphic* g = TargetGraphic();
  if (!g) return;
  switch (State(groupsAllow)) {
    case ButtonState::Normal:
      g->stateTint = colors.normalColor;
      break;
    case ButtonState::Highlighted:
      g->stateTint = colors.highlightedColor;
      break;
    case ButtonState::Pressed:
      g->stateTint = colors.pressedColor;
      break;
    case ButtonState::Disabled:
      g->stateTint = colors.disabledColor;
      break;
  }
}

void Button::OnDisable() {
  // A switched-off button no longer owns the look of its graphic.
  if (Graphic* g = TargetGraphic()) g->stateTint = glm::vec4(1.0f);
}

} // namespace sp::ui
