#pragma once
// A triangle-mesh collider for static level geometry. It never takes part in a body's mass;
// under a body it follows its transform like a kinematic part.

#include <cstdint>
#include <memory>
#include <vector>

#include "physics/Collider.hpp"

namespace sp {

class MeshCollider final : public ComponentOf<MeshCollider, Collider> {
public:
  static constexpr const char* kTypeName = "MeshCollider";
  static void Reflect(TypeBuilder<MeshCollider>& t);

  // Set the triangles (three indices each). Triangles naming a vertex that does not exist and a
  // trailing partial triangle are dropped with one warning; an empty mesh keeps the collider
  // out of the world.
  void SetMesh(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices);
  // The checked triangles (null before the first SetMesh).
  [[nodiscard]] const std::shared_ptr<const MeshData>& mesh() const { return mesh_; }
  [[nodiscard]] ShapeDesc Describe() const override;

private:
  std::shared_ptr<const MeshData> mesh_;
};

} // namespace sp
