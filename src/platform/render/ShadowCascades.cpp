#include "render/ShadowCascades.hpp"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace sp {

namespace {
// 0: even slices, 1: logarithmic; in between keeps the first slice a few metres deep.
constexpr float kSplitBlend = 0.8f;
// Where the first slice may start: the near clip of a camera can be tiny.
constexpr float kMinShadowNear = 0.3f;
} // namespace

float ShadowCascades::SplitDistance(int i, int cascades, float nearClip, float distance) {
  const float n = std::max(nearClip, kMinShadowNear);
  if (cascades <= 0 || distance <= n) return distance;
  const float t = static_cast<float>(i + 1) / static_cast<float>(cascades);
  const float logSplit = n * std::pow(distance / n, t);
  const float evenSplit = n + (distance - n) * t;
  return kSplitBlend * logSplit + (1.0f - kSplitBlend) * evenSplit;
}

void ShadowCascades::Fit(const CameraView& view, glm::vec3 lightDirection, int cascades, int mapSize, float distance) {
  count = 0;
  const float lightLength = glm::length(lightDirection);
  if (cascades <= 0 || mapSize <= 0 || distance <= 0.0f || !(lightLength > 0.0f)) return;
  cascades = std::min(cascades, kMaxCascades);
  distance = std::min(distance, view.farClip);
  const glm::vec3 dir = lightDirection / lightLength;

  // The slice's corners lie at k * d from the view axis at depth d (k: half the diagonal of
  // the view's cross-section one metre out).
  const float yScale = view.projection[1][1], xScale = view.projection[0][0];
  if (!(yScale > 0.0f) || !(xScale > 0.0f)) return;
  const float tanY = 1.0f / yScale, tanX = 1.0f / xScale;
  const float k2 = tanX * tanX + tanY * tanY;

  const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  const glm::mat4 lightView = glm::lookAt(glm::vec3(0.0f), dir, up);
  float sliceNear = std::max(view.nearClip, kMinShadowNear);
  for (int i = 0; i < cascades; ++i) {
    const float sliceFar = SplitDistance(i, cascades, view.nearClip, distance);
    // The smallest sphere through both ends' corners; its centre lies on the view axis.
    float centreDepth = 0.5f * (sliceFar + sliceNear) * (1.0f + k2);
    float radius = 0.0f;
    if (centreDepth >= sliceFar) {
      centreDepth = sliceFar;
      radius = std::sqrt(k2) * sliceFar;
    } else {
      const float dz = sliceFar - centreDepth;
      radius = std::sqrt(dz * dz + k2 * sliceFar * sliceFar);
    }
    // A whole number of texels across, and the centre snapped to the texel grid.
    const float texel = 2.0f * radius / static_cast<float>(mapSize);
    glm::vec3 centre = glm::vec3(lightView * glm::vec4(view.position + view.forward * centreDepth, 1.0f));
    centre.x = std::floor(centre.x / texel) * texel;
    centre.y = std::floor(centre.y / texel) * texel;
    // Light space looks down -z: planes are distances along -z from the light's origin.
    const float nearPlane = -centre.z - radius - kCasterReach;
    const float farPlane = -centre.z + radius;
    const glm::mat4 projection =
        glm::ortho(centre.x - radius, centre.x + radius, centre.y - radius, centre.y + radius, nearPlane, farPlane);
    lightViewProjection[static_cast<std::size_t>(i)] = projection * lightView;
    farDistance[static_cast<std::size_t>(i)] = sliceFar;
    texelSize[static_cast<std::size_t>(i)] = texel;
    depthRange[static_cast<std::size_t>(i)] = farPlane - nearPlane;
    sliceNear = sliceFar;
  }
  count = cascades;
}

} // namespace sp
