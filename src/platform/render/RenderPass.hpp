#pragma once
// What one camera draws this frame, prepared on the CPU and then handed to the GL device.

#include <array>
#include <glm/vec3.hpp>

#include "render/Camera.hpp"
#include "render/ParticleQueue.hpp"
#include "render/RenderQueue.hpp"
#include "render/ShadowCascades.hpp"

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
  ShadowCascades shadows;                                        // count 0: no shadows
  std::array<RenderQueue, ShadowCascades::kMaxCascades> casters; // what each cascade draws
};

} // namespace sp
