#pragma once
// Looking around: the mouse, a controller's look stick (both through the InputSystem's look
// delta) and touch drags turn the character (yaw, on this object) and tilt the camera pivot
// (pitch, clamped). Recoil kicks the view up and eases back. The camera's field of view
// narrows while the zoom activity is on.

#include <algorithm>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>

#include "core/Component.hpp"

namespace sp {
class Camera;
class Transform;
} // namespace sp

namespace sp::fps {

class FirstPersonLook : public ComponentOf<FirstPersonLook> {
public:
  static constexpr const char* kTypeName = "FpsLook";
  static void Reflect(TypeBuilder<FirstPersonLook>& t);

  bool lookEnabled = true;
  float sensitivity = 1.0f;       // multiplies the InputSystem's look (degrees)
  float touchSensitivity = 0.15f; // degrees per pixel of touch drag
  bool invertY = false;           // on top of the InputSystem's own invert setting
  float minPitch = -85.0f;        // degrees; below 0 looks down
  float maxPitch = 85.0f;
  Handle<Transform> cameraPivot; // tilted for pitch; usually the camera's object
  Handle<Camera> camera;         // its field of view follows the zoom
  float normalFieldOfView = 60.0f;
  float zoomFieldOfView = 30.0f; // used unless the weapon in hand names its own
  float zoomRate = 12.0f;        // how fast the field of view eases to its target, per second
  float zoomSensitivity = 0.5f;  // look is scaled by this while zoomed
  float recoilRecovery = 6.0f;   // how fast a recoil kick eases back, per second
  float shakeDecay = 4.0f;       // how fast a camera shake dies down, per second

  // A touch drag on the look area, in pixels since the last report.
  void AddTouchDrag(glm::vec2 pixels) { pendingDrag_ += pixels; }
  // Kick the view up by this many degrees (it eases back).
  void AddRecoil(float degrees) { recoil_ += degrees; }
  // Shake the camera by up to this many degrees (it dies down); stronger shakes win.
  void AddShake(float degrees) { shake_ = std::max(shake_, degrees); }
  [[nodiscard]] float Shake() const { return shake_; }
  // Set the view directly (degrees).
  void SetAngles(float yaw, float pitch);
  [[nodiscard]] float yaw() const { return yaw_; }
  [[nodiscard]] float pitch() const { return pitch_; }
  // Pitch as shown, recoil included.
  [[nodiscard]] float ViewPitch() const { return pitch_ + recoil_; }
  // The field of view the camera is easing toward now.
  [[nodiscard]] float TargetFieldOfView() const;

  // This frame's look in degrees (x right, y up) before sensitivity and invert; the default
  // reads the InputSystem and the touch drags. A game can replace the source.
  [[nodiscard]] virtual glm::vec2 ReadLook();

  void Start() override;
  void Update() override;

  void AddTouchDragOp(float x, float y) { AddTouchDrag({x, y}); }
  void SetAnglesOp(float yaw, float pitch) { SetAngles(yaw, pitch); }

private:
  void ApplyPose();

  float yaw_ = 0.0f;
  float pitch_ = 0.0f;
  float recoil_ = 0.0f;
  float shake_ = 0.0f;
  glm::quat applied_{1.0f, 0.0f, 0.0f, 0.0f}; // the body rotation we last set
  glm::vec2 pendingDrag_{0.0f};
};

} // namespace sp::fps
