#pragma once
// A sphere collider; its radius follows the largest axis of the object's scale.

#include "physics/Collider.hpp"

namespace sp {

class SphereCollider final : public ComponentOf<SphereCollider, Collider> {
public:
  static constexpr const char* kTypeName = "SphereCollider";
  static void Reflect(TypeBuilder<SphereCollider>& t);

  // Radius before the object's scale.
  float radius = 0.5f;

  // Change the radius now; a field write waits for the next step.
  void SetRadius(float r);
  [[nodiscard]] ShapeDesc Describe() const override;
};

} // namespace sp
