/*
 * Turns renderers into instanced draw batches: filter them into one candidate per submesh, sort
 * the candidates, then fold neighbours that match into one batch. Build does this for a camera and
 * BuildCasters for a shadow volume; both fill the same arrays, so each call replaces the earlier
 * result. Merging compares a candidate only with the batch before it, so the sort order decides
 * how many draws come out. Candidates hold pointers into the renderers, whose meshes and materials
 * must therefore stay put until the build returns.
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
// Has to compare every material value that a DrawBatch carries: one left out would draw later
// instances with the first one's value.
bool SameLook(const DrawBatch& b, const Mesh* mesh, std::uint32_t submesh, const Material& m, bool transparent) {
  return b.mesh.get() == mesh && b.submesh == submesh && b.texture == m.mainTexture && b.color == m.color &&
         b.roughness == m.roughness && b.metalness == m.metalness && b.emission == m.emission &&
         b.transparent == transparent;
}

// The texture is absent because the sort has already settled it before it compares keys.
auto LookKey(const Material& m) {
  return std::make_tuple(m.color.r, m.color.g, m.color.b, m.color.a, m.roughness, m.metalness, m.emission.r,
                         m.emission.g, m.emission.b);
}
} // namespace

std::size_t RenderQueue::Collect(std::span<MeshRenderer* const> renderers, std::vector<Drawable>& out) {
  out.clear();
  std::size_t skipped = 0;
  for (MeshRenderer* r : renderers) {
    // Both builds dereference the mesh without a check of their own and rely on this filter.
    if (!r || !r->isActiveAndEnabled() || !r->mesh || r->mesh->indices.empty() || r->gameObject().IsDestroying()) {
      ++skipped;
      continue;
    }
    const glm::mat4& world = r->transform().LocalToWorld();
    out.push_back({r, world, r->mesh->bounds.Transformed(world)});
  }
  return skipped;
}

// collected_ must survive this: Build from renderers passes a span over it to the overload that
// resets.
void RenderQueue::Reset() {
  candidates_.clear();
  batches_.clear();
  instances_.clear();
  stats_ = {};
}

void RenderQueue::Build(const CameraView& view, std::span<MeshRenderer* const> renderers) {
  const std::size_t skipped = Collect(renderers, collected_);
  Build(view, collected_, renderers.size(), skipped);
}

void RenderQueue::Build(const CameraView& view, std::span<const Drawable> drawables, std::size_t offered,
                        std::size_t skipped) {
  Reset();
  stats_.considered = offered;
  stats_.skipped = skipped;
  const Frustum frustum(view.viewProjection);

  for (std::size_t i = 0; i < drawables.size(); ++i) {
    const Drawable& d = drawables[i];
    const glm::vec3 toBox = d.box.Center() - view.position;
    const float distance = glm::dot(toBox, toBox);
    // The box's size widens the reach, so a large object stays while its near side may still be in
    // range. With a draw distance of 100 and extents (3, 4, 0) the reach is 105: a centre 104 away
    // is kept (10816 against 11025), one 106 away is culled. A distance of 1e30 squares to
    // infinity, which culls nothing.
    const float reach = view.drawDistance + glm::length(d.box.Extents());
    if (distance > reach * reach || !frustum.Intersects(d.box)) {
      ++stats_.culled;
      continue;
    }
    ++stats_.drawn;
    const Mesh& mesh = *d.renderer->mesh;
    // A mesh without a submesh list counts as one submesh, number 0.
    const std::size_t subs = std::max<std::size_t>(mesh.submeshes.size(), 1);
    for (std::size_t s = 0; s < subs; ++s) {
      if (!mesh.submeshes.empty() && mesh.submeshes[s].indexCount == 0) continue;
      const Material& m = d.renderer->MaterialFor(s);
      if (m.color.a <= 0.0f) continue; // fully see-through: nothing to draw
      candidates_.push_back({&d.renderer->mesh, &m, d.renderer->gameObject().Serial(), static_cast<std::uint32_t>(s),
                             static_cast<std::uint32_t>(i), distance, m.Transparent()});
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
    // std::less gives unrelated pointers a total order, which a plain < does not promise.
    if (ta != tb) return std::less<>()(ta, tb);
    if (a.mesh->get() != b.mesh->get()) return std::less<>()(a.mesh->get(), b.mesh->get());
    if (a.submesh != b.submesh) return a.submesh < b.submesh;
    if (!(*a.material == *b.material)) return LookKey(*a.material) < LookKey(*b.material);
    return a.serial < b.serial;
  });

  // Each candidate adds exactly one matrix, so this size is exact.
  instances_.reserve(candidates_.size());
  for (const Candidate& c : candidates_) Emit(c, drawables, false);
}

void RenderQueue::BuildCasters(const glm::mat4& lightViewProjection, std::span<const Drawable> drawables) {
  Reset();
  stats_.considered = drawables.size();
  const Frustum volume(lightViewProjection);
  for (std::size_t i = 0; i < drawables.size(); ++i) {
    const Drawable& d = drawables[i];
    if (!d.renderer->castShadows || !volume.Intersects(d.box)) {
      ++stats_.culled;
      continue;
    }
    ++stats_.drawn;
    const Mesh& mesh = *d.renderer->mesh;
    const std::size_t subs = std::max<std::size_t>(mesh.submeshes.size(), 1);
    for (std::size_t s = 0; s < subs; ++s) {
      if (!mesh.submeshes.empty() && mesh.submeshes[s].indexCount == 0) continue;
      const Material& m = d.renderer->MaterialFor(s);
      if (m.Transparent() || m.color.a <= 0.0f) continue; // glass and smoke throw no hard shadow
      // The distance and the transparent flag are fillers; neither the sort below nor a shape-only
      // Emit compares them.
      candidates_.push_back({&d.renderer->mesh, &m, d.renderer->gameObject().Serial(), static_cast<std::uint32_t>(s),
                             static_cast<std::uint32_t>(i), 0.0f, false});
    }
  }
  std::sort(candidates_.begin(), candidates_.end(), [](const Candidate& a, const Candidate& b) {
    // Materials are ignored here, so three red and two blue copies of one mesh become a single
    // batch of five.
    if (a.mesh->get() != b.mesh->get()) return std::less<>()(a.mesh->get(), b.mesh->get());
    if (a.submesh != b.submesh) return a.submesh < b.submesh;
    return a.serial < b.serial;
  });
  instances_.reserve(candidates_.size());
  for (const Candidate& c : candidates_) Emit(c, drawables, true);
}

void RenderQueue::Emit(const Candidate& c, std::span<const Drawable> drawables, bool shapeOnly) {
  const Material& m = *c.material;
  const Mesh* mesh = c.mesh->get();
  // Transparent candidates merge only when adjacent in the far-to-near order, so instancing never
  // changes the blending order.
  const bool same =
      !batches_.empty() && (shapeOnly ? batches_.back().mesh.get() == mesh && batches_.back().submesh == c.submesh
                                      : SameLook(batches_.back(), mesh, c.submesh, m, c.transparent));
  if (!same) {
    DrawBatch b;
    b.mesh = *c.mesh;
    b.submesh = c.submesh;
    b.color = m.color;
    b.texture = m.mainTexture;
    b.roughness = m.roughness;
    b.metalness = m.metalness;
    b.emission = m.emission;
    b.transparent = c.transparent;
    // Taken before the matrix is appended. Candidates A, A, B give batches with first 0, count 2
    // and first 2, count 1; the ranges stay contiguous because matrices are only ever added at the
    // end.
    b.firstInstance = static_cast<std::uint32_t>(instances_.size());
    batches_.push_back(std::move(b));
  }
  instances_.push_back(drawables[c.world].world);
  ++batches_.back().instanceCount;
}

} // namespace sp
