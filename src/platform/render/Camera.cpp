#include "render/Camera.hpp"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/Engine.hpp"
#include "core/Transform.hpp"
#include "render/Renderer.hpp"

namespace sp {

namespace {
// Keeps the projection finite when content sets odd values.
constexpr float kMinFov = 0.1f, kMaxFov = 179.0f;
constexpr float kMinNear = 1e-4f;
} // namespace

void Camera::Reflect(TypeBuilder<Camera>& t) {
  t.Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("depth", &Camera::depth)
      .Field("clearFlags", &Camera::clearFlags);
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
  const float fov = std::clamp(fieldOfView, kMinFov, kMaxFov);
  const float nearClip = std::max(nearClipPlane, kMinNear);
  const float farClip = std::max(farClipPlane, nearClip * 1.001f);
  return glm::perspective(glm::radians(fov), aspect > 0.0f ? aspect : 1.0f, nearClip, farClip);
}

glm::mat4 Camera::ViewMatrix() const {
  const Transform& t = transform();
  const glm::mat4 pose = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
  // The world is left-handed (forward +Z, right +X); GL's view space looks down -Z. Flipping z
  // keeps the object's right on the right of the screen instead of mirroring the picture.
  return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(pose);
}

CameraView Camera::TakeView(float aspect) const {
  CameraView v;
  const Transform& t = transform();
  v.view = ViewMatrix();
  v.projection = ProjectionMatrix(aspect);
  v.viewProjection = v.projection * v.view;
  v.position = t.position();
  v.forward = t.forward();
  v.right = t.right();
  v.up = t.up();
  v.nearClip = std::max(nearClipPlane, kMinNear);
  v.farClip = farClipPlane;
  v.clear = clearFlags;
  v.clearColor = backgroundColor;
  return v;
}

void Camera::OnEnable() {
  if (auto* r = engine().System<Renderer>()) r->Track(*this);
}

void Camera::OnDisable() {
  if (auto* r = engine().System<Renderer>()) r->Untrack(*this);
}

} // namespace sp
