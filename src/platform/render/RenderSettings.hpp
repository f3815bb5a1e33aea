#pragma once
// The look of the world shared by every camera: ambient light, fog and sky (one per zone).

#include <glm/vec3.hpp>

namespace sp {

struct RenderSettings {
  glm::vec3 ambientColor{0.38f, 0.4f, 0.44f}; // light that reaches surfaces facing away from the sun
  glm::vec3 skyColor{0.36f, 0.56f, 0.86f};    // the zenith; the sky fades to the fog colour at the horizon
  glm::vec3 fogColor{0.72f, 0.78f, 0.84f};
  bool fog = true;
  float fogStart = 60.0f; // metres from the camera where fog begins
  float fogEnd = 400.0f;  // metres where only fog is seen
};

} // namespace sp
