#pragma once
// The CPU half of drawing meshes: for one camera, keep the renderers that are switched on
// and inside the view, sort them so equal materials sit together, and cut the result into
// batches that each become one instanced draw. The same queue serves the sun's shadow maps,
// where only the shape counts. No GL here, so tests and benchmarks run it without a context.

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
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
  ImagePtr texture;        // null: plain colour
  float roughness = 0.75f; // see Material
  float metalness = 0.0f;
  glm::vec3 emission{0.0f};
  bool transparent = false;        // drawn after the opaque ones, blended, without depth writes
  std::uint32_t firstInstance = 0; // into RenderQueue::Instances()
  std::uint32_t instanceCount = 0;
};

// Counts of the last build, for tests, benchmarks and the console.
struct RenderQueueStats {
  std::size_t considered = 0; // renderers offered
  std::size_t skipped = 0;    // switched off, on an inactive object or without a mesh
  std::size_t culled = 0;     // outside the view (or past the draw distance)
  std::size_t drawn = 0;      // renderers that made it into a batch
};

// A renderer that may be drawn this frame, with its pose and world box worked out once for
// every pass and shadow map that looks at it.
struct Drawable {
  MeshRenderer* renderer = nullptr;
  glm::mat4 world{1.0f};
  Bounds box;
};

class RenderQueue {
public:
  // The renderers that can draw at all (switched on, on a live active object, with a mesh),
  // with their poses and boxes; answers how many were skipped.
  static std::size_t Collect(std::span<MeshRenderer* const> renderers, std::vector<Drawable>& out);
  // Replace the queue with the draws of these renderers seen from the view.
  void Build(const CameraView& view, std::span<MeshRenderer* const> renderers);
  // As above, from renderers already collected (`skipped` is only counted).
  void Build(const CameraView& view, std::span<const Drawable> drawables, std::size_t offered, std::size_t skipped);
  // Replace the queue with the opaque shadow casters inside the volume of `lightViewProjection`,
  // grouped by shape alone (a shadow map has no colour).
  void BuildCasters(const glm::mat4& lightViewProjection, std::span<const Drawable> drawables);
  // Opaque batches first (grouped by texture, mesh and look), then transparent ones far to near.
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
    std::uint32_t world; // into the drawables
    float distance;      // squared, from the camera to the bounds' centre
    bool transparent;
  };
  void Reset();
  void Emit(const Candidate& c, std::span<const Drawable> drawables, bool shapeOnly);

  std::vector<Candidate> candidates_;
  std::vector<Drawable> collected_; // for Build from renderers
  std::vector<DrawBatch> batches_;
  std::vector<glm::mat4> instances_;
  RenderQueueStats stats_;
};

} // namespace sp
