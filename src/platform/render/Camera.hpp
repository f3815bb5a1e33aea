#pragma once
// A viewpoint the renderer draws from. It looks along its object's forward (+Z) with its up;
// cameras draw in order of depth, so a weapon camera of greater depth draws over the world.

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "core/Component.hpp"
#include "render/RenderRegistry.hpp"

namespace sp {

// What a camera does to the picture before it draws.
enum class CameraClear { Sky, SolidColor, DepthOnly, Nothing };

// Everything the frame needs from a camera, taken once per frame.
struct CameraView {
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  glm::mat4 viewProjection{1.0f};
  glm::vec3 position{0.0f};
  glm::vec3 forward{0.0f, 0.0f, 1.0f};
  glm::vec3 right{1.0f, 0.0f, 0.0f};
  glm::vec3 up{0.0f, 1.0f, 0.0f};
  float nearClip = 0.1f;
  float farClip = 1000.0f;
  float drawDistance = 1e30f; // metres; things whose box starts farther away are not drawn
  CameraClear clear = CameraClear::Sky;
  glm::vec4 clearColor{0.0f, 0.0f, 0.0f, 1.0f};
};

class Camera final : public ComponentOf<Camera> {
public:
  static constexpr const char* kTypeName = "Camera";
  static void Reflect(TypeBuilder<Camera>& t);

  float fieldOfView = 60.0f;    // vertical, degrees; zooming narrows it
  float nearClipPlane = 0.1f;   // metres
  float farClipPlane = 1000.0f; // metres
  float depth = 0.0f;           // draw order among cameras, lowest first
  CameraClear clearFlags = CameraClear::Sky;
  glm::vec4 backgroundColor{0.19f, 0.3f, 0.47f, 1.0f}; // for SolidColor

  // The perspective projection for a picture of this width / height.
  [[nodiscard]] glm::mat4 ProjectionMatrix(float aspect) const;
  // World to GL view space, from the object's pose (scale ignored).
  [[nodiscard]] glm::mat4 ViewMatrix() const;
  // The frame's snapshot of this camera.
  [[nodiscard]] CameraView TakeView(float aspect) const;

  void OnEnable() override;
  void OnDisable() override;

private:
  template <class>
  friend class RenderRegistry;
  TrackSlot trackSlot_;
};

} // namespace sp
