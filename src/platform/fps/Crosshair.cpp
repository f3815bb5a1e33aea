/*
 * Shows or hides the child objects as one, deciding again each frame from the Zoom activity and
 * touching them only when the answer changes.
 */
#include "fps/Crosshair.hpp"

#include "core/GameObject.hpp"
#include "core/Transform.hpp"
#include "fps/Activities.hpp"

namespace sp::fps {

void Crosshair::Reflect(TypeBuilder<Crosshair>& t) {
  t.Field("activities", &Crosshair::activities)
      .Field("hideWhileZoomed", &Crosshair::hideWhileZoomed)
      .Field("shown", &Crosshair::shown_);
}

void Crosshair::Show(bool on) {
  shown_ = on;
  for (Transform* child : transform().Children()) child->gameObject().SetActive(on);
}

void Crosshair::OnEnable() { Update(); }

void Crosshair::OnDisable() { Show(false); }

void Crosshair::Update() {
  const Activities* acts = activities.Get();
  const bool zoomed = acts && acts->IsActive(Activity::Zoom);
  const bool want = !(hideWhileZoomed && zoomed);
  // Before the start, shown_ may not match the children's real state, so the choice is pushed to
  // them regardless.
  if (want != shown_ || !HasStarted()) Show(want);
}

} // namespace sp::fps
