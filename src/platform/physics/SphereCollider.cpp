/*
 * Describes itself as a sphere shape, with the radius in x of a vector whose y and z stay zero.
 */
#include "physics/SphereCollider.hpp"

namespace sp {

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& t) { t.Field("radius", &SphereCollider::radius); }

void SphereCollider::SetRadius(float r) {
  radius = r;
  Refresh();
}

ShapeDesc SphereCollider::Describe() const {
  return {ShapeKind::Sphere, center, glm::vec3(radius, 0.0f, 0.0f), nullptr};
}

} // namespace sp
