#pragma once
// A mixin for components that follow the drags of a scroll view on their own object. Inherit
// it beside ComponentOf; the scroll view calls it on every such component of its object.

#include "ui/PointerEvent.hpp"

namespace sp::ui {

class DragHandler {
public:
  virtual ~DragHandler() = default;
  // The pointer moved far enough from where it went down for a drag to begin.
  virtual void OnBeginDrag(const PointerEvent& event) {}
  // Each pointer movement of the drag, after the scroll view has moved its content.
  virtual void OnDrag(const PointerEvent& event) {}
  // The pointer went up (or the drag was abandoned) and the drag is over.
  virtual void OnEndDrag(const PointerEvent& event) {}
};

} // namespace sp::ui
