/*
 * Builds the triangle soup that a navigation bake reads, and answers which region to bake. The Add
 * methods append to the shared vertex and index lists, offsetting new indices by the vertices
 * already there, so shapes may be added in any order.
 */
#include "nav/NavGeometry.hpp"

#include <algorithm>
#include <array>
#include <glm/common.hpp>

namespace sp {

void NavGeometry::AddFloor(glm::vec3 min, glm::vec3 max) {
  const int base = static_cast<int>(vertices.size());
  const float y = min.y;
  vertices.insert(vertices.end(), {{min.x, y, min.z}, {min.x, y, max.z}, {max.x, y, max.z}, {max.x, y, min.z}});
  // Wound so the normal points up (+Y).
  indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void NavGeometry::AddBox(glm::vec3 min, glm::vec3 max) {
  const int base = static_cast<int>(vertices.size());
  // Bit 0 of i picks the x side, bit 1 the y side and bit 2 the z side, so corner 5 is max.x,
  // min.y, max.z; the face table relies on this numbering.
  for (int i = 0; i < 8; ++i)
    vertices.push_back({(i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z});
  // Each face as two triangles wound outward.
  static constexpr std::array<int, 36> kFaces = {0, 4, 6, 0, 6, 2,  // -X
                                                 1, 3, 7, 1, 7, 5,  // +X
                                                 0, 1, 5, 0, 5, 4,  // -Y
                                                 2, 6, 7, 2, 7, 3,  // +Y
                                                 0, 2, 3, 0, 3, 1,  // -Z
                                                 4, 5, 7, 4, 7, 6}; // +Z
  for (int f : kFaces) indices.push_back(base + f);
}

void NavGeometry::AddObstacle(glm::vec3 min, glm::vec3 max) {
  AddBox(min, max);
  solids.push_back({min, max});
}

bool NavGeometry::HasBounds() const {
  return boundsMin.x <= boundsMax.x && boundsMin.y <= boundsMax.y && boundsMin.z <= boundsMax.z;
}

void NavGeometry::Bounds(glm::vec3& min, glm::vec3& max) const {
  if (HasBounds()) {
    min = boundsMin;
    max = boundsMax;
    return;
  }
  // Without bounds or vertices both corners are zero; otherwise each vertex counts, even one that
  // no triangle names.
  min = glm::vec3(0.0f);
  max = glm::vec3(0.0f);
  if (vertices.empty()) return;
  min = max = vertices.front();
  for (const glm::vec3& v : vertices) {
    min = glm::min(min, v);
    max = glm::max(max, v);
  }
}

} // namespace sp
