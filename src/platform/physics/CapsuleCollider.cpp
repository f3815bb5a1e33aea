/*
 * Packs radius, height and axis into the one size vector of a ShapeDesc; setters store the value
 * before calling Refresh.
 */
#include "physics/CapsuleCollider.hpp"

namespace sp {

void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& t) {
  t.Field("radius", &CapsuleCollider::radius);
  t.Field("height", &CapsuleCollider::height);
  t.Field("direction", &CapsuleCollider::direction);
}

void CapsuleCollider::SetRadius(float r) {
  radius = r;
  Refresh();
}

void CapsuleCollider::SetHeight(float h) {
  height = h;
  Refresh();
}

ShapeDesc CapsuleCollider::Describe() const {
  // A direction of 7 or -1 becomes 1, so z is 0, 1 or 2.
  const int axis = direction == 0 || direction == 2 ? direction : 1;
  return {ShapeKind::Capsule, center, glm::vec3(radius, height, static_cast<float>(axis)), nullptr};
}

} // namespace sp
