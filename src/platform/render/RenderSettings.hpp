#pragma once
// The look of the world shared by every camera: ambient light, fog and sky (one per zone).
// Colours are as painted (sRGB); the renderer turns them linear before lighting with them.

#include <glm/vec3.hpp>

namespace sp {

struct RenderSettings {
  glm::vec3 ambientColor{0.38f, 0.4f, 0.44f}; // light that reaches surfaces facing away from the sun
  glm::vec3 skyColor{0.36f, 0.56f, 0.86f};    // the zenith; the sky fades to the fog colour at the horizon
  glm::vec3 fogColor{0.72f, 0.78f, 0.84f};
  bool fog = true;
  float fogStart = 60.0f; // metres from the camera where fog begins
  float fogEnd = 400.0f;  // metres where only fog is seen
  // The sky's ambient light comes from above, the ground's bounce from below; this tints the
  // bounce (multiplies the ambient colour).
  glm::vec3 groundBounce{0.62f, 0.56f, 0.48f};
  float cloudCover = 0.45f; // 0 a clear sky .. 1 overcast
  float cloudScale = 1.0f;  // size of the cloud shapes (larger: bigger clouds)
  float sunDiscSize = 1.0f; // the sun's disc and glow (0: no disc, as in a thick haze)
  float exposure = 1.0f;    // brightness before tone mapping
};

} // namespace sp
