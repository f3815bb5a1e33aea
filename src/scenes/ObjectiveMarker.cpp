/*
 * Each late update projects a point above the target through the camera, turns it into canvas
 * units, clamps it inside the margins and moves the marker there. The side the goal ran off to, or
 * the side it lies on when behind the camera, picks the arrow in the label. The label is rewritten
 * when the rounded distance or the side changes, which shownMetres_ and shownSide_ remember.
 */
#include "scenes/ObjectiveMarker.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "core/Transform.hpp"
#include "render/Camera.hpp"
#include "ui/Canvas.hpp"
#include "ui/RectTransform.hpp"
#include "ui/Text.hpp"
#include "ui/UiSystem.hpp"

namespace scenes {

void ObjectiveMarker::Reflect(sp::TypeBuilder<ObjectiveMarker>& t) {
  t.Field("Target", &ObjectiveMarker::Target)
      .Field("From", &ObjectiveMarker::From)
      .Field("Eye", &ObjectiveMarker::Eye)
      .Field("Marker", &ObjectiveMarker::Marker)
      .Field("Label", &ObjectiveMarker::Label);
}

void ObjectiveMarker::LateUpdate() {
  sp::Transform* target = Target.Get();
  sp::Camera* eye = Eye.Get();
  sp::ui::RectTransform* marker = Marker.Get();
  if (!target || !eye || !marker) return;
  // Paused or over (the time scale is 0): the marker gives way to the screens on top.
  const bool playing = engine().time().timeScale() > 0;
  if (marker->gameObject().activeSelf() != playing) marker->gameObject().SetActive(playing);
  if (!playing) return;
  const glm::vec2 screen = sp::ui::UiSystem::ScreenSizeOf(engine());
  float scale = 1.0f;
  sp::ui::RectTransform::LayoutOf(marker->gameObject(), screen, scale); // for its canvas's scale
  // Pixels over the canvas scale give canvas units, the units of the margins: 1920 pixels at scale
  // 1.5 make 1280.
  const glm::vec2 size = screen / std::max(scale, 1e-6f);

  const glm::vec3 goal = target->position() + glm::vec3{0, kMarkHeight, 0};
  const sp::CameraView view = eye->TakeView(screen.x / std::max(screen.y, 1.0f));
  glm::vec4 clip = view.viewProjection * glm::vec4(goal, 1.0f);
  glm::vec2 ndc{0.0f};
  if (clip.w > 1e-4f) {
    ndc = {clip.x / clip.w, clip.y / clip.w};
  } else {
    // Behind the camera: point to the side it lies on, at the bottom edge.
    const float side = glm::dot(goal - view.position, view.right);
    ndc = {side >= 0 ? 1.0f : -1.0f, -1.0f};
  }
  glm::vec2 at = (ndc * 0.5f + 0.5f) * size;
  // Taken before the clamp below, after which an off-screen x could not be told from one at the
  // margin.
  const int side = clip.w <= 1e-4f               ? (ndc.x > 0 ? 1 : -1)
                   : at.x < kSideMargin          ? -1
                   : at.x > size.x - kSideMargin ? 1
                                                 : 0;
  at.x = std::clamp(at.x, kSideMargin, size.x - kSideMargin);
  at.y = std::clamp(at.y, kBottomMargin, size.y - kTopMargin);
  marker->anchorMin = marker->anchorMax = {0.0f, 0.0f};
  marker->anchoredPosition = at;

  if (sp::GameObject* from = From.Get()) {
    // Height is dropped, so the metres run along the ground: 3 across, 4 ahead and 10 up reads 5
    // m.
    glm::vec3 d = target->position() - from->transform().position();
    d.y = 0;
    const int metres = static_cast<int>(std::lround(glm::length(d)));
    if (metres != shownMetres_ || side != shownSide_) {
      shownMetres_ = metres;
      shownSide_ = side;
      if (sp::ui::Text* label = Label.Get())
        label->text = fmt::format("{}waypoint {} m{}", side < 0 ? "< " : "", metres, side > 0 ? " >" : "");
    }
  }
}

} // namespace scenes
