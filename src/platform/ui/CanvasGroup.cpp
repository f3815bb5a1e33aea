/*
 * Decides whether an object may react by walking from it up through its ancestors, stopping at the
 * first enabled group that forbids it; with no groups at all the answer is yes.
 */
#include "ui/CanvasGroup.hpp"

#include "core/GameObject.hpp"

namespace sp::ui {

void CanvasGroup::Reflect(TypeBuilder<CanvasGroup>& t) {
  t.Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
  for (const GameObject* o = &object; o; o = o->transform().Parent() ? &o->transform().Parent()->gameObject() : nullptr)
    for (CanvasGroup* g : o->GetComponents<CanvasGroup>())
      if (g->enabled() && !g->interactable) return false;
  return true;
}

} // namespace sp::ui
