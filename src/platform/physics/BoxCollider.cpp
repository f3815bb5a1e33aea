/*
 * Keeps a box's full size and describes it to the physics world; SetCenterAndSize writes both
 * fields before its single Refresh.
 */
#include "physics/BoxCollider.hpp"

namespace sp {

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& t) { t.Field("size", &BoxCollider::size); }

void BoxCollider::SetSize(glm::vec3 s) {
  size = s;
  Refresh();
}

void BoxCollider::SetCenterAndSize(glm::vec3 c, glm::vec3 s) {
  center = c;
  size = s;
  Refresh();
}

ShapeDesc BoxCollider::Describe() const { return {ShapeKind::Box, center, size, nullptr}; }

} // namespace sp
