#pragma once
// A capsule collider: a cylinder with round caps along one local axis (Y unless told).

#include "physics/Collider.hpp"

namespace sp {

class CapsuleCollider final : public ComponentOf<CapsuleCollider, Collider> {
public:
  static constexpr const char* kTypeName = "CapsuleCollider";
  static void Reflect(TypeBuilder<CapsuleCollider>& t);

  // Radius of the caps before the object's scale.
  float radius = 0.5f;
  // Full height, caps included; below twice the radius the capsule is a sphere.
  float height = 2.0f;
  // The long axis: 0 X, 1 Y, 2 Z (anything else reads as Y).
  int direction = 1;

  // Change radius and height now; field writes wait for the next step.
  void SetRadius(float r);
  void SetHeight(float h);
  [[nodiscard]] ShapeDesc Describe() const override;
};

} // namespace sp
