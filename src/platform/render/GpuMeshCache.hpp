#pragma once
// Meshes on the GPU: uploaded on first draw, again when their version changes, and freed
// once the last owner of the CPU mesh lets go. Needs a current GL context.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "render/Gl.hpp"
#include "render/Mesh.hpp"

namespace sp {

// A mesh's GL objects and the index ranges that are safe to draw.
struct GpuMesh {
  GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0;
  std::uint64_t version = 0;
  std::vector<SubMesh> submeshes; // clamped to the index list; one over everything when the mesh has none
  std::weak_ptr<const Mesh> owner;
};

// The instance attributes (a model matrix per instance) live in each mesh's vertex array, so
// they are pointed at a batch's slice of the frame's instance buffer before each draw.
void PointInstances(GLuint instanceBuffer, std::uint32_t firstInstance);

class GpuMeshCache {
public:
  GpuMeshCache() = default;
  ~GpuMeshCache();
  GpuMeshCache(const GpuMeshCache&) = delete;
  GpuMeshCache& operator=(const GpuMeshCache&) = delete;

  // The GPU copy of the mesh, uploaded if missing or stale.
  const GpuMesh& Get(const MeshPtr& mesh);
  // Free the copies of meshes nobody holds any more.
  void Sweep();
  // Free everything (the context is about to go).
  void Release();
  // Forget everything without GL calls (the context is already gone).
  void Abandon() { meshes_.clear(); }
  [[nodiscard]] std::size_t Size() const { return meshes_.size(); }

private:
  void Upload(GpuMesh& gpu, const Mesh& mesh);
  static void Free(GpuMesh& gpu);

  std::unordered_map<const Mesh*, GpuMesh> meshes_;
};

} // namespace sp
