#pragma once
// A box collider: an axis-aligned box in its object's local space.

#include "physics/Collider.hpp"

namespace sp {

class BoxCollider final : public ComponentOf<BoxCollider, Collider> {
public:
  static constexpr const char* kTypeName = "BoxCollider";
  static void Reflect(TypeBuilder<BoxCollider>& t);

  // Full edge lengths before the object's scale.
  glm::vec3 size{1.0f};

  // Resize now (a crouching soldier's box shrinks); a field write waits for the next step.
  void SetSize(glm::vec3 s);
  // Centre and size together, applied once.
  void SetCenterAndSize(glm::vec3 c, glm::vec3 s);
  [[nodiscard]] ShapeDesc Describe() const override;
};

} // namespace sp
