/*
 * Draws the UI and finds what lies under a point, both from the same flattened tree. Each pass
 * drops dead canvas handles, sorts the active roots, collects them into tree_ and then walks the
 * nodes: forwards to draw, backwards to hit. As tree_ is shared, a Raycast while BuildDrawList is
 * looping would replace the nodes being read.
 */
#include "ui/UiSystem.hpp"

#include <algorithm>

#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "ui/Button.hpp"
#include "ui/Canvas.hpp"
#include "ui/CanvasGroup.hpp"
#include "ui/Graphic.hpp"
#include "ui/RectTransform.hpp"
#include "ui/ScrollRect.hpp"
#include "ui/UiMeshBuilder.hpp"

namespace sp::ui {

UiSystem::UiSystem(UiFonts fonts)
    : atlas_(std::make_unique<FontAtlas>(std::move(fonts.regular), std::move(fonts.bold))) {}

UiSystem::~UiSystem() = default;

void UiSystem::SetScreenSize(int width, int height) {
  screen_ = {static_cast<float>(std::max(width, 1)), static_cast<float>(std::max(height, 1))};
}

glm::vec2 UiSystem::ScreenSizeOf(const Engine& engine) {
  if (const UiSystem* ui = engine.System<UiSystem>()) return ui->ScreenSize();
  return {kDefaultWidth, kDefaultHeight};
}

void UiSystem::RegisterCanvas(Canvas& canvas) {
  Handle<Canvas> h(canvas);
  if (std::find(canvases_.begin(), canvases_.end(), h) == canvases_.end()) canvases_.push_back(h);
}

void UiSystem::UnregisterCanvas(Canvas& canvas) {
  // Handles whose canvas is already gone are swept out along with the one asked for.
  std::erase_if(canvases_, [&](const Handle<Canvas>& h) { return !h || h.Get() == &canvas; });
}

std::vector<Canvas*> UiSystem::RootCanvases() {
  std::erase_if(canvases_, [](const Handle<Canvas>& h) { return !h; });
  std::vector<Canvas*> roots;
  for (const auto& h : canvases_)
    if (Canvas* c = h.Get(); c->isActiveAndEnabled() && c->IsRoot()) roots.push_back(c);
  // Equal sort orders fall back to the object's serial, so the order in which canvases were
  // enabled does not decide which one is on top.
  std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
    return a->gameObject().Serial() < b->gameObject().Serial();
  });
  return roots;
}

Rect UiSystem::ScreenRectOf(const GameObject& object) const {
  float scale = 1;
  const Rect r = RectTransform::LayoutOf(object, screen_, scale);
  return RectTransform::ToScreen(r, scale, screen_.y);
}

GameObject* UiSystem::Raycast(glm::vec2 position) {
  tree_.Collect(RootCanvases(), screen_);
  const auto& nodes = tree_.nodes();
  const auto& items = tree_.items();
  // Later nodes lie on top: the first hit from the back wins.
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    // A group that lets pointers through hides its whole subtree from the hit test, because child
    // nodes inherit the flag.
    if (!it->blocksRaycasts || !it->screen.Contains(position)) continue;
    // A node needs an enabled graphic with raycastTarget set to be hit. A button alone does not
    // count; it is reached through a graphic on its own object or on a descendant.
    for (std::uint32_t i = it->firstItem; i < it->firstItem + it->itemCount; ++i)
      if (items[i].graphic && items[i].graphic->raycastTarget && items[i].component->isActiveAndEnabled())
        return it->object;
  }
  return nullptr;
}

void UiSystem::BuildDrawList(UiDrawList& list) {
  // A glyph atlas rebuilt in the middle of a pass leaves earlier quads pointing at the old
  // picture: build again (the second pass finds every glyph already placed).
  for (int attempt = 0; attempt < 2; ++attempt) {
    // Remembered before any glyph is placed, so the check at the end of the pass notices a rebuild
    // at any point within it.
    const std::uint64_t generation = atlas_->generation();
    list.Clear();
    list.width = static_cast<int>(screen_.x);
    list.height = static_cast<int>(screen_.y);
    tree_.Collect(RootCanvases(), screen_);
    const auto& items = tree_.items();
    UiMeshBuilder mesh(list);
    DrawContext context{*atlas_, 1.0f};
    for (const UiNode& node : tree_.nodes()) {
      const std::uint32_t end = node.firstItem + node.itemCount;
      // Buttons first: they tint graphics on their own object, which draw right after.
      for (std::uint32_t i = node.firstItem; i < end; ++i)
        if (items[i].button && items[i].component->isActiveAndEnabled()) items[i].button->ApplyTint(node.interactable);
      for (std::uint32_t i = node.firstItem; i < end; ++i) {
        Graphic* g = items[i].graphic;
        if (!g || !items[i].component->isActiveAndEnabled()) continue;
        // The tint was set by the button loop above. Group alpha scales only the alpha channel:
        // 0.8 under a group at 0.5 draws at 0.4.
        glm::vec4 color = g->color * g->stateTint;
        color.a *= node.alpha;
        context.scale = node.scale;
        g->Populate(mesh, node.screen, color, context);
      }
    }
    if (atlas_->generation() == generation) break;
  }
}

bool UiSystem::IsHovered(const Button& button) const {
  // A touch hovers only while it is down, whereas the mouse hovers without a press.
  for (const auto& [id, s] : pointers_)
    if (s.hovered.Get() == &button && (s.down || id == kMousePointer)) return true;
  return false;
}

bool UiSystem::IsPressed(const Button& button) const {
  // Sliding off the button ends the pressed look but keeps the press itself, so sliding back on
  // restores it.
  for (const auto& [id, s] : pointers_)
    if (s.down && s.pressed.Get() == &button && s.hovered.Get() == &button) return true;
  return false;
}

void UiSystem::SceneUnloading(Scene&) {
  // Queued events go too, or a press aimed at the old scene would be routed into the next one.
  pointers_.clear();
  queue_.clear();
}

} // namespace sp::ui
