/*
 * Turns look input into a yaw on this object and a pitch on the camera pivot. Each Update picks
 * the field of view to aim for, adopts a heading set from outside, adds the input, decays recoil
 * and shake, and ends in ApplyPose, which writes both rotations. applied_ links one frame to the
 * next: a body rotation that differs from it was set by other code.
 */
#include "fps/FirstPersonLook.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "core/Transform.hpp"
#include "fps/Activities.hpp"
#include "fps/Weapon.hpp"
#include "fps/WeaponHolder.hpp"
#include "input/InputSystem.hpp"
#include "render/Camera.hpp"

namespace sp::fps {

void FirstPersonLook::Reflect(TypeBuilder<FirstPersonLook>& t) {
  t.Field("lookEnabled", &FirstPersonLook::lookEnabled)
      .Field("sensitivity", &FirstPersonLook::sensitivity)
      .Field("touchSensitivity", &FirstPersonLook::touchSensitivity)
      .Field("invertY", &FirstPersonLook::invertY)
      .Field("minPitch", &FirstPersonLook::minPitch)
      .Field("maxPitch", &FirstPersonLook::maxPitch)
      .Field("cameraPivot", &FirstPersonLook::cameraPivot)
      .Field("camera", &FirstPersonLook::camera)
      .Field("normalFieldOfView", &FirstPersonLook::normalFieldOfView)
      .Field("zoomFieldOfView", &FirstPersonLook::zoomFieldOfView)
      .Field("zoomRate", &FirstPersonLook::zoomRate)
      .Field("zoomSensitivity", &FirstPersonLook::zoomSensitivity)
      .Field("recoilRecovery", &FirstPersonLook::recoilRecovery)
      .Field("shakeDecay", &FirstPersonLook::shakeDecay)
      .Op("AddTouchDrag", &FirstPersonLook::AddTouchDragOp)
      .Op("SetAngles", &FirstPersonLook::SetAnglesOp);
}

void FirstPersonLook::Start() {
  const glm::vec3 f = transform().localRotation() * glm::vec3(0, 0, 1);
  // Yaw is the heading of the forward vector on the ground plane: forward (1, 0, 0) gives atan2(1,
  // 0), or 90 degrees. A vertical forward has no heading, so yaw becomes 0.
  yaw_ = std::abs(f.x) + std::abs(f.z) > 1e-4f ? glm::degrees(std::atan2(f.x, f.z)) : 0.0f;
  ApplyPose();
}

void FirstPersonLook::SetAngles(float yaw, float pitch) {
  yaw_ = yaw;
  pitch_ = std::clamp(pitch, minPitch, maxPitch);
  ApplyPose();
}

glm::vec2 FirstPersonLook::ReadLook() {
  // An upward drag has a negative y in pixels and must look up: (10, -20) at 0.15 gives (1.5, 3)
  // degrees.
  glm::vec2 look = pendingDrag_ * touchSensitivity * glm::vec2(1.0f, -1.0f); // screen y runs down
  pendingDrag_ = {0.0f, 0.0f};
  if (auto* input = engine().System<InputSystem>()) look += input->LookDelta();
  return look;
}

float FirstPersonLook::TargetFieldOfView() const {
  auto* acts = gameObject().GetComponentInParent<Activities>();
  if (!acts || !acts->IsActive(Activity::Zoom)) return normalFieldOfView;
  if (auto* holder = gameObject().GetComponentInParent<WeaponHolder>())
    if (Weapon* w = holder->CurrentWeapon(); w && w->zoomFieldOfView > 0.0f) return w->zoomFieldOfView;
  return zoomFieldOfView;
}

void FirstPersonLook::Update() {
  const float dt = engine().time().deltaTime();
  const float target = TargetFieldOfView();
  const bool zoomed = target != normalFieldOfView;
  // Someone else turned the body (a spawn point, a cut-in): carry on from their heading.
  if (transform().localRotation() != applied_) {
    const glm::vec3 f = transform().localRotation() * glm::vec3(0, 0, 1);
    if (std::abs(f.x) + std::abs(f.z) > 1e-4f) yaw_ = glm::degrees(std::atan2(f.x, f.z));
  }
  // Read even while looking is disabled, so that drags made meanwhile are dropped instead of
  // turning the view all at once later.
  glm::vec2 look = ReadLook();
  if (lookEnabled) {
    look *= sensitivity * (zoomed ? zoomSensitivity : 1.0f);
    if (invertY) look.y = -look.y;
    // The remainder keeps yaw from growing without bound but keeps its sign: 350 + 20 becomes 10,
    // and -350 - 20 becomes -10.
    yaw_ = std::fmod(yaw_ + look.x, 360.0f);
    pitch_ = std::clamp(pitch_ + look.y, minPitch, maxPitch);
  }
  // Eased by a rate that does not depend on the frame length.
  const float ease = 1.0f - std::exp(-recoilRecovery * dt);
  recoil_ -= recoil_ * ease;
  shake_ -= shake_ * (1.0f - std::exp(-shakeDecay * dt));
  // Exponential decay only approaches zero, so the last trace is cut off.
  if (shake_ < 1e-3f) shake_ = 0.0f;
  // With a zoomRate of 12 and a frame of 1/60 s, about 18% of the gap closes: from 60 toward 30
  // the first step lands near 54.6.
  if (Camera* cam = camera.Get()) cam->fieldOfView += (target - cam->fieldOfView) * (1.0f - std::exp(-zoomRate * dt));
  ApplyPose();
}

void FirstPersonLook::ApplyPose() {
  applied_ = glm::angleAxis(glm::radians(yaw_), glm::vec3(0, 1, 0));
  transform().SetLocalRotation(applied_);
  // Forward is +Z, so turning about +X by a positive angle looks down.
  // A shake wobbles the camera only; the aim (yaw, pitch) is untouched.
  const double t = engine().time().time();
  const float wobbleX = shake_ * static_cast<float>(std::sin(t * 41.0));
  const float wobbleY = shake_ * static_cast<float>(std::cos(t * 33.0));
  // Clamped after adding recoil and wobble, so the camera stays within the limits: pitch 84 with
  // recoil 5 shows 85, while ViewPitch reports 89.
  const float shown = std::clamp(pitch_ + recoil_ + wobbleX, minPitch, maxPitch);
  if (Transform* pivot = cameraPivot.Get())
    pivot->SetLocalRotation(glm::angleAxis(glm::radians(wobbleY), glm::vec3(0, 1, 0)) *
                            glm::angleAxis(glm::radians(-shown), glm::vec3(1, 0, 0)));
}

} // namespace sp::fps
