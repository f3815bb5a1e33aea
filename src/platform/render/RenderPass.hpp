#pragma once
// What one camera draws this frame, prepared on the CPU and then handed to the GL device.

#include <glm/vec3.hpp>

#include "render/Camera.hpp"
#include "render/ParticleQueue.hpp"
#include "render/RenderQueue.hpp"

namespace sp {

// The sun of the frame: the strongest enabled light (none: only ambient light).
struct FrameLight {
  glm::vec3 direction{0.0f, -1.0f, 0.0f}; // the way the light travels
  glm::vec3 color{0.0f};                  // colour times intensity
};

struct RenderPass {
  CameraView view;
  RenderQueue meshes;
  ParticleQueue particles;
};

} // namespace sp
