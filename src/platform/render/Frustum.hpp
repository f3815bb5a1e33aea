#pragma once
// The six planes of a camera's view volume, for throwing away what cannot be seen.

#include <array>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "render/Mesh.hpp"

namespace sp {

class Frustum {
public:
  Frustum() = default;
  // The planes of clip space -w <= x, y, z <= w pulled back through the matrix.
  explicit Frustum(const glm::mat4& viewProjection);

  // Whether any part of the box may be inside (boxes near a corner may pass; none are lost).
  [[nodiscard]] bool Intersects(const Bounds& box) const;
  // Whether the sphere may be inside.
  [[nodiscard]] bool Intersects(glm::vec3 centre, float radius) const;

private:
  std::array<glm::vec4, 6> planes_{}; // xyz inward normal, w offset; inside when dot >= 0
};

} // namespace sp
