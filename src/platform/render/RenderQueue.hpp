#pragma once
// The CPU half of drawing meshes: for one camera, keep the renderers that are switched on
// and inside the view, sort them so equal materials sit together, and cut the result into
// batches that each become one instanced draw. No GL here, so tests and benchmarks run it
// without a context.

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>
#include <span>
#include <vector>

#include "core/Image.hpp"
#include "render/Camera.hpp"
#include "render/Mesh.hpp"

namespace sp {

class MeshRenderer;
class Material;

// One instanced draw: a submesh with one material, at every pose in its instance range.
struct DrawBatch {
  MeshPtr mesh;
  std::uint32_t submesh = 0;
  glm::vec4 color{1.0f};
  ImagePtr texture;                // null: plain colour
  bool transparent = false;        // drawn after the opaque ones, blended, without depth writes
  std::uint32_t firstInstance = 0; // into RenderQueue::Instances()
  std::uint32_t instanceCount = 0;
};

// Counts of the last build, for tests, benchmarks and the console.
struct RenderQueueStats {
  std::size_t considered = 0; // renderers offered
  std::size_t skipped = 0;    // switched off, on an inactive object or without a mesh
  std::size_t culled = 0;     // outside the view
  std::size_t drawn = 0;      // renderers that made it into a batch
};

class RenderQueue {
public:
  // Replace the queue with the draws of these renderers seen from the view.
  void Build(const CameraView& view, std::span<MeshRenderer* const> renderers);
  // Opaque batches first (grouped by texture, mesh and colour), then transparent ones far to near.
  [[nodiscard]] const std::vector<DrawBatch>& Batches() const { return batches_; }
  // The model matrices of every drawn submesh; batches index into this.
  [[nodiscard]] const std::vector<glm::mat4>& Instances() const { return instances_; }
  [[nodiscard]] const RenderQueueStats& Stats() const { return stats_; }

private:
  struct Candidate {
    const MeshPtr* mesh;
    const Material* material;
    std::uint64_t serial;
    std::uint32_t submesh;
    std::uint32_t world; // into worlds_
    float distance;      // squared, from the camera to the bounds' centre
    bool transparent;
  };
  void Emit(const Candidate& c);

  std::vector<Candidate> candidates_;
  std::vector<glm::mat4> worlds_;
  std::vector<DrawBatch> batches_;
  std::vector<glm::mat4> instances_;
  RenderQueueStats stats_;
};

} // namespace sp
