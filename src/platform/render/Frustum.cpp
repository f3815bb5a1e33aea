/*
 * Takes six planes from a matrix and rejects a box or sphere that lies wholly behind one of them.
 */
#include "render/Frustum.hpp"

#include <cmath>
#include <glm/geometric.hpp>

namespace sp {

Frustum::Frustum(const glm::mat4& m) {
  // glm indexes by column first, so a row has to be gathered across the four columns.
  const glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
  const glm::vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
  const glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
  planes_ = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
  for (glm::vec4& p : planes_) {
    const float len = glm::length(glm::vec3(p));
    // Unit normals turn plane results into real distances, which the sphere test needs to compare
    // with a radius.
    if (len > 0.0f) p /= len;
  }
}

bool Frustum::Intersects(const Bounds& box) const {
  if (box.Empty()) return false;
  const glm::vec3 c = box.Center(), e = box.Extents();
  for (const glm::vec4& p : planes_) {
    const glm::vec3 n(p);
    // How far the box extends from its centre along the normal; extents (1, 2, 3) against a normal
    // along y reach 2.
    const float reach = std::abs(n.x) * e.x + std::abs(n.y) * e.y + std::abs(n.z) * e.z;
    if (glm::dot(n, c) + p.w + reach < 0.0f) return false;
  }
  return true;
}

bool Frustum::Intersects(glm::vec3 centre, float radius) const {
  for (const glm::vec4& p : planes_)
    if (glm::dot(glm::vec3(p), centre) + p.w + radius < 0.0f) return false;
  return true;
}

} // namespace sp
