/*
 * Turns a camera's renderers into instanced batches in three steps: gather visible submeshes as
 * candidates, sort them, and let Emit merge neighbours that look alike. Candidates point into the
 * renderers and their materials, so these must not change during Build. Batches take their own
 * mesh and texture pointers, and matrices are copied into the instance list in batch order.
 */
#include "render/RenderQueue.hpp"

#include <algorithm>
#include <glm/geometric.hpp>
#include <tuple>

#include "core/GameObject.hpp"
#include "core/Transform.hpp"
#include "render/Frustum.hpp"
#include "render/MeshRenderer.hpp"

namespace sp {

namespace {
bool SameLook(const DrawBatch& b, const Mesh* mesh, std::uint32_t submesh, const Material& m, bool transparent) {
  return b.mesh.get() == mesh && b.submesh == submesh && b.texture == m.mainTexture && b.color == m.color &&
         b.transparent == transparent;
}

// Vectors have no less-than, so colours are compared as tuples, component by component.
auto ColorKey(const glm::vec4& c) { return std::make_tuple(c.r, c.g, c.b, c.a); }
} // namespace

void RenderQueue::Build(const CameraView& view, std::span<MeshRenderer* const> renderers) {
  candidates_.clear();
  worlds_.clear();
  batches_.clear();
  instances_.clear();
  stats_ = {};
  stats_.considered = renderers.size();
  const Frustum frustum(view.viewProjection);

  for (MeshRenderer* r : renderers) {
    if (!r || !r->isActiveAndEnabled() || !r->mesh || r->mesh->indices.empty() || r->gameObject().IsDestroying()) {
      ++stats_.skipped;
      continue;
    }
    const Mesh& mesh = *r->mesh;
    const glm::mat4& world = r->transform().LocalToWorld();
    // The box is moved into world space, where the frustum planes are.
    const Bounds box = mesh.bounds.Transformed(world);
    if (!frustum.Intersects(box)) {
      ++stats_.culled;
      continue;
    }
    ++stats_.drawn;
    // Submeshes share one matrix by index; a pointer would dangle when worlds_ grows.
    const auto worldIndex = static_cast<std::uint32_t>(worlds_.size());
    worlds_.push_back(world);
    const glm::vec3 d = box.Center() - view.position;
    const float distance = glm::dot(d, d);
    // A mesh without a submesh list still yields one candidate, for submesh 0.
    const std::size_t subs = std::max<std::size_t>(mesh.submeshes.size(), 1);
    for (std::size_t s = 0; s < subs; ++s) {
      if (!mesh.submeshes.empty() && mesh.submeshes[s].indexCount == 0) continue;
      const Material& m = r->MaterialFor(s);
      if (m.color.a <= 0.0f) continue; // fully see-through: nothing to draw
      candidates_.push_back({&r->mesh, &m, r->gameObject().Serial(), static_cast<std::uint32_t>(s), worldIndex,
                             distance, m.Transparent()});
    }
  }

  // Opaque: group equal looks; ties go by creation order so the order is the same every frame.
  // Transparent: far to near so blending composes, creation order on ties.
  std::sort(candidates_.begin(), candidates_.end(), [](const Candidate& a, const Candidate& b) {
    if (a.transparent != b.transparent) return !a.transparent;
    if (a.transparent) {
      if (a.distance != b.distance) return a.distance > b.distance;
      return std::tie(a.serial, a.submesh) < std::tie(b.serial, b.submesh);
    }
    const auto* ta = a.material->mainTexture.get();
    const auto* tb = b.material->mainTexture.get();
    // Pointer order means nothing in itself; it just brings equal textures together, and std::less
    // makes comparing unrelated addresses well defined.
    if (ta != tb) return std::less<>()(ta, tb);
    if (a.mesh->get() != b.mesh->get()) return std::less<>()(a.mesh->get(), b.mesh->get());
    if (a.submesh != b.submesh) return a.submesh < b.submesh;
    if (a.material->color != b.material->color) return ColorKey(a.material->color) < ColorKey(b.material->color);
    return a.serial < b.serial;
  });

  instances_.reserve(candidates_.size());
  for (const Candidate& c : candidates_) Emit(c);
}

void RenderQueue::Emit(const Candidate& c) {
  const Material& m = *c.material;
  const Mesh* mesh = c.mesh->get();
  // Comparing with the last batch is enough because sorting made equal opaque looks neighbours:
  // three alike crates become one batch with instanceCount 3. Transparent ones merge only when
  // adjacent by distance, which keeps the blending order.
  if (batches_.empty() || !SameLook(batches_.back(), mesh, c.submesh, m, c.transparent)) {
    DrawBatch b;
    b.mesh = *c.mesh;
    b.submesh = c.submesh;
    b.color = m.color;
    b.texture = m.mainTexture;
    b.transparent = c.transparent;
    b.firstInstance = static_cast<std::uint32_t>(instances_.size());
    batches_.push_back(std::move(b));
  }
  instances_.push_back(worlds_[c.world]);
  ++batches_.back().instanceCount;
}

} // namespace sp
