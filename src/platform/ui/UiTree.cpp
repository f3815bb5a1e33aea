/*
 * Walks each root canvas recursively and appends to two flat arrays, nodes and items. An object's
 * items are written first, then its node, then its children, so each node's items form one
 * unbroken range. The inherited state is passed by value: a child starts from its parent's alpha,
 * flags and scale, and changes nothing for its siblings.
 */
#include "ui/UiTree.hpp"

#include "core/GameObject.hpp"
#include "ui/Button.hpp"
#include "ui/Canvas.hpp"
#include "ui/CanvasGroup.hpp"
#include "ui/Graphic.hpp"
#include "ui/Image.hpp"
#include "ui/RectTransform.hpp"
#include "ui/Text.hpp"

namespace sp::ui {

// The reference points into roles_, which may move when a new type is added, so use it before
// calling RolesOf again.
const UiTree::Roles& UiTree::RolesOf(const Component& c) {
  const TypeInfo* type = &c.Type();
  for (const auto& [t, roles] : roles_)
    if (t == type) return roles;
  // Casting once per type keeps the per-frame walk free of casts across the hierarchy.
  Roles r;
  r.rect = dynamic_cast<const RectTransform*>(&c) != nullptr;
  r.group = dynamic_cast<const CanvasGroup*>(&c) != nullptr;
  r.graphic = dynamic_cast<const Graphic*>(&c) != nullptr;
  r.button = dynamic_cast<const Button*>(&c) != nullptr;
  if (type == &Image::StaticType()) r.graphicKind = Roles::GraphicKind::Image;
  if (type == &Text::StaticType()) r.graphicKind = Roles::GraphicKind::Text;
  roles_.emplace_back(type, r);
  return roles_.back().second;
}

void UiTree::Visit(GameObject& o, const Rect& parentLayout, const Rect* ownLayout, UiNode state, float screenHeight) {
  const RectTransform* rt = nullptr;
  state.firstItem = static_cast<std::uint32_t>(items_.size());
  for (const auto& c : o.Components()) {
    const Roles& roles = RolesOf(*c);
    // The first rect transform found is the one used.
    if (roles.rect && !rt) rt = static_cast<const RectTransform*>(c.get()); // the type is final
    if (roles.group) {
      const auto* g = static_cast<const CanvasGroup*>(c.get());
      if (g->isActiveAndEnabled()) {
        // Groups multiply down the tree: 0.5 inside 0.5 gives 0.25. The node is stored after the
        // loop, so a group also affects graphics listed before it on the same object.
        state.alpha *= g->alpha;
        state.interactable = state.interactable && g->interactable;
        state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
      }
    }
    if (roles.graphic || roles.button) {
      UiItem item;
      item.component = c.get();
      if (roles.graphic) {
        // Image and Text are final, so their exact type is known from the type table.
        switch (roles.graphicKind) {
          case Roles::GraphicKind::Image:
            item.graphic = static_cast<Image*>(c.get());
            break;
          case Roles::GraphicKind::Text:
            item.graphic = static_cast<Text*>(c.get());
            break;
          case Roles::GraphicKind::Other:
            item.graphic = dynamic_cast<Graphic*>(c.get());
            break;
        }
      }
      if (roles.button) item.button = static_cast<Button*>(c.get());
      items_.push_back(item);
    }
  }
  // Counted before the children are visited, otherwise the range would take in their items as
  // well.
  state.itemCount = static_cast<std::uint32_t>(items_.size()) - state.firstItem;
  // A root uses the rectangle its canvas worked out, even if it has a rect transform. An object
  // with neither takes over its parent's rectangle unchanged.
  const Rect layout = ownLayout ? *ownLayout : rt ? rt->RectIn(parentLayout) : parentLayout;
  state.object = &o;
  state.screen = RectTransform::ToScreen(layout, state.scale, screenHeight);
  nodes_.push_back(state);
  for (Transform* child : o.transform().Children()) {
    GameObject& co = child->gameObject();
    if (!co.activeInHierarchy() || co.IsDestroying()) continue;
    Visit(co, layout, nullptr, state, screenHeight);
  }
}

void UiTree::Collect(const std::vector<Canvas*>& roots, glm::vec2 screen) {
  nodes_.clear();
  items_.clear();
  for (Canvas* canvas : roots) {
    GameObject& o = canvas->gameObject();
    if (!o.activeInHierarchy() || o.IsDestroying()) continue;
    UiNode root;
    // Set only at the root, so everything below shares this scale, including nested canvases.
    root.scale = canvas->ScaleFactor(screen);
    const Rect rootRect = canvas->RootRect(screen);
    Visit(o, rootRect, &rootRect, root, screen.y);
  }
}

} // namespace sp::ui
