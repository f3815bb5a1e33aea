/*
 * Derives a mesh's box and single submesh from its current data; neither method touches version,
 * so the code that edits the mesh must bump it.
 */
#include "render/Mesh.hpp"

#include <algorithm>
#include <cmath>

namespace sp {

void Bounds::Encapsulate(glm::vec3 p) {
  min = glm::min(min, p);
  max = glm::max(max, p);
}

Bounds Bounds::Transformed(const glm::mat4& m) const {
  if (Empty()) return {};
  // Centre and half-size form: the new half-size is |M| times the old one.
  const glm::vec3 c = Center();
  const glm::vec3 e = Extents();
  const glm::vec3 wc = glm::vec3(m * glm::vec4(c, 1.0f));
  glm::vec3 we{0.0f};
  // GLM stores columns first, hence m[col][row]. A quarter turn about Y takes half-size (1, 2, 3)
  // to (3, 2, 1).
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) we[row] += std::abs(m[col][row]) * e[col];
  Bounds out;
  out.min = wc - we;
  out.max = wc + we;
  return out;
}

void Mesh::RecalculateBounds() {
  bounds = Bounds{};
  for (const Vertex& v : vertices) bounds.Encapsulate(v.position);
}

void Mesh::SetSingleSubMesh() { submeshes.assign(1, SubMesh{0, static_cast<std::uint32_t>(indices.size())}); }

} // namespace sp
