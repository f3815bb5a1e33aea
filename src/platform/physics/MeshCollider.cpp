/*
 * Turns raw vertex and index lists into checked mesh data, which Describe passes on with the
 * shape. SetMesh builds a new MeshData each time, so holders of the earlier one see no change.
 */
#include "physics/MeshCollider.hpp"

#include "core/DebugLog.hpp"
#include "core/GameObject.hpp"

namespace sp {

void MeshCollider::Reflect(TypeBuilder<MeshCollider>& t) {}

void MeshCollider::SetMesh(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices) {
  auto data = std::make_shared<MeshData>();
  data->vertices = std::move(vertices);
  // Eight indices give 8 / 3 * 3 = 6 usable ones; the two left over count as one dropped triangle.
  const std::size_t whole = indices.size() / 3 * 3;
  std::size_t dropped = (indices.size() - whole) > 0 ? 1 : 0;
  data->indices.reserve(whole);
  const std::size_t count = data->vertices.size();
  for (std::size_t i = 0; i < whole; i += 3) {
    if (indices[i] >= count || indices[i + 1] >= count || indices[i + 2] >= count) {
      ++dropped;
      continue;
    }
    data->indices.insert(data->indices.end(), {indices[i], indices[i + 1], indices[i + 2]});
  }
  if (dropped > 0)
    LogWarning("mesh collider on \"{}\": dropped {} triangle(s) with missing vertices or a partial index list",
               gameObject().name(), dropped);
  mesh_ = std::move(data);
  Refresh();
}

ShapeDesc MeshCollider::Describe() const { return {ShapeKind::Mesh, center, glm::vec3(1.0f), mesh_}; }

} // namespace sp
