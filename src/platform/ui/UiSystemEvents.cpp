// The pointer side of UiSystem: the event queue, routing, and the console's press.

#include <glm/geometric.hpp>

#include "core/GameObject.hpp"
#include "ui/Button.hpp"
#include "ui/CanvasGroup.hpp"
#include "ui/ScrollRect.hpp"
#include "ui/UiSystem.hpp"

namespace sp::ui {

void UiSystem::PointerDown(int pointerId, glm::vec2 position) {
  queue_.push_back({EventKind::Down, pointerId, position});
}
void UiSystem::PointerMove(int pointerId, glm::vec2 position) {
  queue_.push_back({EventKind::Move, pointerId, position});
}
void UiSystem::PointerUp(int pointerId, glm::vec2 position) { queue_.push_back({EventKind::Up, pointerId, position}); }

void UiSystem::Input() {
  // Swapped out first: events that handlers queue now wait for the next frame.
  std::vector<QueuedEvent> events;
  events.swap(queue_);
  for (const QueuedEvent& e : events) Dispatch(e);
}

void UiSystem::Dispatch(const QueuedEvent& e) {
  switch (e.kind) {
    case EventKind::Down:
      HandleDown(e.pointerId, e.position);
      break;
    case EventKind::Move:
      HandleMove(e.pointerId, e.position);
      break;
    case EventKind::Up:
      HandleUp(e.pointerId, e.position);
      break;
  }
}

// Climbs from the hit object through its parents, so a press on a label inside a button reaches
// the button. Disabled buttons are passed over and the climb goes on, but an enabled button that
// is not interactable is still returned; the callers check that themselves.
Button* UiSystem::ButtonFor(GameObject* hit) {
  for (GameObject* o = hit; o; o = o->transform().Parent() ? &o->transform().Parent()->gameObject() : nullptr)
    for (const auto& c : o->Components())
      if (auto* b = dynamic_cast<Button*>(c.get()); b && b->isActiveAndEnabled()) return b;
  return nullptr;
}

ScrollRect* UiSystem::ScrollRectFor(GameObject* hit) {
  for (GameObject* o = hit; o; o = o->transform().Parent() ? &o->transform().Parent()->gameObject() : nullptr)
    for (const auto& c : o->Components())
      if (auto* s = dynamic_cast<ScrollRect*>(c.get()); s && s->isActiveAndEnabled()) return s;
  return nullptr;
}

// The drag flag and press position are copied from the state, so callers update the state before
// they build the event.
PointerEvent UiSystem::MakeEvent(int id, const PointerState& s, glm::vec2 position, glm::vec2 delta) const {
  return {id, position, delta, s.pressPosition, s.dragging};
}

// Records both the button and the scroll view under the pointer, because only later movement tells
// whether this is a click or a drag. Nothing is clicked until HandleUp.
void UiSystem::HandleDown(int id, glm::vec2 position) {
  GameObject* hit = Raycast(position);
  Button* button = ButtonFor(hit);
  ScrollRect* scroll = ScrollRectFor(hit);
  PointerState& s = pointers_[id];
  // A second down without an up (a lost release) starts over.
  if (s.dragging)
    if (ScrollRect* old = s.dragTarget.Get()) old->EndDrag(MakeEvent(id, s, position, {0, 0}));
  s.down = true;
  s.dragging = false;
  s.pressPosition = s.lastPosition = position;
  s.hovered = Handle<Button>(button);
  // A button that does not react still takes the press, so nothing beneath it is clicked.
  s.pressed = Handle<Button>(button && button->IsInteractable() ? button : nullptr);
  s.dragTarget = Handle<ScrollRect>(scroll);
}

void UiSystem::HandleMove(int id, glm::vec2 position) {
  GameObject* hit = Raycast(position);
  PointerState& s = pointers_[id];
  // Measured from the previous event, not from the press. With a press at x = 100 and moves to 106
  // and 112, the drag begins at 112 with a delta of 6, not 12.
  const glm::vec2 delta = position - s.lastPosition;
  s.lastPosition = position;
  s.hovered = Handle<Button>(ButtonFor(hit));
  ScrollRect* scroll = s.dragTarget.Get();
  // Without a scroll view no drag can begin, so the press survives any distance and the click
  // depends only on where the pointer is released.
  if (!s.down || !scroll) return;
  if (!s.dragging) {
    // This is the straight distance from the press point, so jitter around that point never adds
    // up to a drag.
    if (glm::length(position - s.pressPosition) < kDragThreshold) return;
    // A drag takes the pointer over: the button it went down on will not be clicked.
    s.dragging = true;
    s.pressed = nullptr;
    const PointerEvent e = MakeEvent(id, s, position, delta);
    scroll->BeginDrag(e);
    // The handle is read again in case BeginDrag did away with the scroll view.
    if (ScrollRect* still = s.dragTarget.Get()) still->Drag(e);
    return;
  }
  scroll->Drag(MakeEvent(id, s, position, delta));
}

bool UiSystem::HandleUp(int id, glm::vec2 position) {
  auto it = pointers_.find(id);
  // A release with no press on record is ignored, for instance when a scene unload cleared the
  // pointers in between.
  if (it == pointers_.end() || !it->second.down) return false;
  // Take the state out before calling game code, which may press again or load a scene.
  PointerState s = it->second;
  // The mouse goes on hovering after a release, so its entry stays and only the press is cleared.
  // Other pointers cease to exist once lifted.
  if (id == kMousePointer) {
    it->second.down = false;
    it->second.dragging = false;
    it->second.pressed = nullptr;
    it->second.dragTarget = nullptr;
  } else {
    pointers_.erase(it);
  }
  const glm::vec2 delta = position - s.lastPosition;
  if (s.dragging) {
    if (ScrollRect* scroll = s.dragTarget.Get()) scroll->EndDrag(MakeEvent(id, s, position, delta));
    return false;
  }
  Button* pressed = s.pressed.Get();
  // Null when the press hit no interactable button, or when that button has since been destroyed.
  if (!pressed) return false;
  // Hit tested afresh at the release point, since the layout may have changed since the last move.
  Button* under = ButtonFor(Raycast(position));
  if (id == kMousePointer)
    if (auto m = pointers_.find(id); m != pointers_.end()) m->second.hovered = Handle<Button>(under);
  // A click needs the same button at both ends, and it must still be interactable now, not just
  // when it was pressed.
  if (under != pressed || !pressed->IsInteractable()) return false;
  pressed->Click();
  return true;
}

bool UiSystem::Press(GameObject& object, std::string& error) {
  if (!object.activeInHierarchy()) {
    error = object.name() + " is inactive";
    return false;
  }
  Button* button = object.GetComponent<Button>();
  if (!button) {
    error = object.name() + " has no button";
    return false;
  }
  // The button's own flag is tested apart from the canvas groups, so that the error can tell which
  // of the two stopped the press.
  if (!button->isActiveAndEnabled() || !button->interactable) {
    error = object.name() + " is not interactable";
    return false;
  }
  if (!CanvasGroup::AllowsInteraction(object)) {
    error = object.name() + " is not interactable (a canvas group stops it)";
    return false;
  }
  const glm::vec2 centre = ScreenRectOf(object).center();
  GameObject* hit = Raycast(centre);
  Button* under = ButtonFor(hit);
  // Compared by button rather than by hit object, so a label covering the centre of its own button
  // does not count as blocking it.
  if (under != button) {
    if (!hit)
      error = "nothing at the centre of " + object.name() +
              " takes pointers (no raycast target, or a canvas group lets them through)";
    else error = object.name() + " is blocked by " + hit->name();
    return false;
  }
  // Any leftover state under this id is dropped, so HandleDown starts from a blank entry and has
  // no old drag to end.
  pointers_.erase(kPressPointer);
  // The handlers are called directly, not through the queue, so the click has already run when
  // Press returns.
  HandleDown(kPressPointer, centre);
  if (!HandleUp(kPressPointer, centre)) {
    error = "the click on " + object.name() + " did not land";
    return false;
  }
  return true;
}

} // namespace sp::ui
