/*
 * Keeps one set of GL buffers per CPU mesh, keyed by the mesh's address. Get finds the entry and
 * passes it to Upload when it is new, outdated or left by a dead mesh; Upload filters the indices
 * and records the vertex layout in the vertex array. PointInstances adds the matrix columns to
 * whichever vertex array is bound, so the mesh's own must be bound first. Entries hold weak
 * references, so a dead mesh's buffers stay until Sweep, Release or reuse of the address.
 */
#include "render/GpuMeshCache.hpp"

#include <algorithm>
#include <cstddef>

#include "render/ShaderSources.hpp"

namespace sp {

void PointInstances(GLuint instanceBuffer, std::uint32_t firstInstance) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  // With 64-byte matrices, firstInstance 3 gives base 192, and column 2 is read from byte 224.
  const std::size_t base = std::size_t{firstInstance} * sizeof(glm::mat4);
  for (unsigned col = 0; col < 4; ++col) {
    const unsigned slot = shaders::kModel + col;
    glEnableVertexAttribArray(slot);
    glVertexAttribPointer(slot, 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat4),
                          reinterpret_cast<const void*>(base + col * sizeof(glm::vec4)));
    // Step once per instance; the default of 0 would step per vertex.
    glVertexAttribDivisor(slot, 1);
  }
}

// Needs a current context unless Abandon has emptied the map, in which case no GL call is made.
GpuMeshCache::~GpuMeshCache() { Release(); }

void GpuMeshCache::Release() {
  for (auto& [key, gpu] : meshes_) Free(gpu);
  meshes_.clear();
}

void GpuMeshCache::Free(GpuMesh& gpu) {
  if (gpu.vao) glDeleteVertexArrays(1, &gpu.vao);
  if (gpu.vertexBuffer) glDeleteBuffers(1, &gpu.vertexBuffer);
  if (gpu.indexBuffer) glDeleteBuffers(1, &gpu.indexBuffer);
  gpu = GpuMesh{};
}

void GpuMeshCache::Sweep() {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.owner.expired()) {
      Free(it->second);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
}

// The mesh must not be null. The reference survives later insertions but not the erasure of its
// entry by Sweep, Release or Abandon.
const GpuMesh& GpuMeshCache::Get(const MeshPtr& mesh) {
  GpuMesh& gpu = meshes_[mesh.get()];
  // A new mesh at the address of a freed one must not reuse the freed one's buffers.
  const bool sameOwner = !gpu.owner.expired();
  if (!sameOwner || gpu.version != mesh->version || gpu.vao == 0) {
    Upload(gpu, *mesh);
    gpu.owner = mesh;
  }
  return gpu;
}

void GpuMeshCache::Upload(GpuMesh& gpu, const Mesh& mesh) {
  if (!gpu.vao) glGenVertexArrays(1, &gpu.vao);
  if (!gpu.vertexBuffer) glGenBuffers(1, &gpu.vertexBuffer);
  if (!gpu.indexBuffer) glGenBuffers(1, &gpu.indexBuffer);
  gpu.version = mesh.version;

  // Indices past the vertex list would make the GPU read outside the buffer: such
  // triangles are dropped here, once per upload, and the rest of the mesh still draws.
  const auto vertexCount = static_cast<std::uint32_t>(mesh.vertices.size());
  std::vector<std::uint32_t> safe;
  safe.reserve(mesh.indices.size());
  std::vector<SubMesh> ranges = mesh.submeshes;
  if (ranges.empty()) ranges.push_back({0, static_cast<std::uint32_t>(mesh.indices.size())});
  gpu.submeshes.clear();
  for (const SubMesh& s : ranges) {
    // Ranges are renumbered against the filtered list: two submeshes of 6 indices, the first with
    // one bad triangle, become {0, 3} and {3, 6}.
    SubMesh out{static_cast<std::uint32_t>(safe.size()), 0};
    const std::size_t end = std::min<std::size_t>(std::size_t{s.firstIndex} + s.indexCount, mesh.indices.size());
    // Whole triangles only: a range of 7 indices yields two and drops the last index.
    for (std::size_t k = s.firstIndex; k + 2 < end; k += 3) {
      const std::uint32_t a = mesh.indices[k], b = mesh.indices[k + 1], c = mesh.indices[k + 2];
      if (a >= vertexCount || b >= vertexCount || c >= vertexCount) continue;
      safe.insert(safe.end(), {a, b, c});
    }
    out.indexCount = static_cast<std::uint32_t>(safe.size()) - out.firstIndex;
    // Pushed even when empty, so positions still match material slots.
    gpu.submeshes.push_back(out);
  }

  glBindVertexArray(gpu.vao);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Vertex)), mesh.vertices.data(),
               GL_STATIC_DRAW);
  // The vertex array records this binding, so it must be bound already.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(safe.size() * sizeof(std::uint32_t)), safe.data(),
               GL_STATIC_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(shaders::kPosition);
  glVertexAttribPointer(shaders::kPosition, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(shaders::kNormal);
  glVertexAttribPointer(shaders::kNormal, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(shaders::kUv);
  glVertexAttribPointer(shaders::kUv, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, uv)));
  // Unbound so that later index buffer binds cannot alter this mesh.
  glBindVertexArray(0);
}

} // namespace sp
