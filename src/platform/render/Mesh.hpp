#pragma once
// CPU-side triangle mesh: vertices, one index list and submeshes that map index ranges to
// material slots. The renderer uploads it on first draw and again when its version changes.

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

namespace sp {

// One vertex as the lit shader reads it.
struct Vertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  glm::vec2 uv{0.0f};
};

// A range of the index list drawn with one material slot (the submesh's position in the list).
struct SubMesh {
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
};

// Axis-aligned box; empty while min > max.
struct Bounds {
  glm::vec3 min{1e30f};
  glm::vec3 max{-1e30f};

  [[nodiscard]] bool Empty() const { return min.x > max.x || min.y > max.y || min.z > max.z; }
  [[nodiscard]] glm::vec3 Center() const { return (min + max) * 0.5f; }
  [[nodiscard]] glm::vec3 Extents() const { return (max - min) * 0.5f; }
  // Grow to hold the point.
  void Encapsulate(glm::vec3 p);
  // The box that holds this box after the transform (exact for the box's corners).
  [[nodiscard]] Bounds Transformed(const glm::mat4& m) const;
};

class Mesh {
public:
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices; // triangles, counter-clockwise seen from the front
  std::vector<SubMesh> submeshes;     // material slot i draws submeshes[i]
  Bounds bounds;                      // in the mesh's own space
  std::uint64_t version = 1;          // bump after changing the data

  // Recompute the bounds from the vertices.
  void RecalculateBounds();
  // One submesh over every index (for meshes built without slots).
  void SetSingleSubMesh();
  [[nodiscard]] std::size_t TriangleCount() const { return indices.size() / 3; }
};

using MeshPtr = std::shared_ptr<Mesh>;

} // namespace sp
