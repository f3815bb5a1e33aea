#pragma once
// Settings for a whole subtree: its opacity, whether its buttons react and whether pointers
// see it at all. Nested groups combine (alphas multiply, the flags must all allow).

#include "core/Component.hpp"

namespace sp {
class GameObject;
}

namespace sp::ui {

class CanvasGroup final : public ComponentOf<CanvasGroup> {
public:
  static constexpr const char* kTypeName = "CanvasGroup";
  static void Reflect(TypeBuilder<CanvasGroup>& t);

  float alpha = 1.0f;         // multiplies the alpha of everything below
  bool interactable = true;   // false: buttons below do not react
  bool blocksRaycasts = true; // false: pointers pass through the subtree to what is beneath

  // Whether every enabled group on the object and its ancestors lets buttons react.
  [[nodiscard]] static bool AllowsInteraction(const GameObject& object);
};

} // namespace sp::ui
