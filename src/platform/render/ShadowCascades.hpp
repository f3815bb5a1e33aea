#pragma once
// Where the sun's shadow maps look: the camera's view out to the shadow distance is cut into
// slices, near ones small (sharp shadows at the feet), far ones large. Each slice is held by
// a sphere, so its map keeps its size as the camera turns, and the sphere's centre moves in
// whole texels, so shadow edges do not crawl as the camera walks. No GL here.

#include <array>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "render/Camera.hpp"

namespace sp {

struct ShadowCascades {
  static constexpr int kMaxCascades = 3;
  // Metres behind a slice (towards the sun) that casters are still drawn from: a tall tower
  // or a hill outside the view still throws its shadow into it.
  static constexpr float kCasterReach = 150.0f;

  int count = 0;                                             // 0: no shadows this frame
  std::array<glm::mat4, kMaxCascades> lightViewProjection{}; // world to the cascade's clip space
  std::array<float, kMaxCascades> farDistance{};             // along the camera's forward, metres
  std::array<float, kMaxCascades> texelSize{};               // metres one shadow texel covers
  std::array<float, kMaxCascades> depthRange{};              // metres from the near to the far plane

  // Fit `cascades` slices (at most kMaxCascades) of the view out to `distance` metres, for a
  // sun shining along `lightDirection`, each into a map of `mapSize` texels on a side.
  void Fit(const CameraView& view, glm::vec3 lightDirection, int cascades, int mapSize, float distance);
  // Where slice i ends: a blend of even and logarithmic splits (sharper close up).
  [[nodiscard]] static float SplitDistance(int i, int cascades, float nearClip, float distance);
};

} // namespace sp
