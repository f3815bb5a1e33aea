/*
 * Turns live particles into camera-facing quads in one shared vertex list, with batches that name
 * ranges of it. Build sorts the emitters by distance, then walks their particles in stored order,
 * so sorting is per emitter and not per particle. The results stay valid until the next Build,
 * which clears the lists first.
 */
#include "render/ParticleQueue.hpp"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "core/GameObject.hpp"
#include "core/Transform.hpp"
#include "render/Frustum.hpp"

namespace sp {

namespace {
std::uint8_t Byte(float c) { return static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); }
} // namespace

void ParticleQueue::Build(const CameraView& view, std::span<ParticleEmitter* const> emitters) {
  order_.clear();
  vertices_.clear();
  batches_.clear();
  const Frustum frustum(view.viewProjection);
  for (ParticleEmitter* e : emitters) {
    if (!e || !e->isActiveAndEnabled() || e->ParticleCount() == 0) continue;
    const glm::vec3 d = e->transform().position() - view.position;
    order_.push_back({e, glm::dot(d, d), e->gameObject().Serial()});
  }
  std::sort(order_.begin(), order_.end(), [](const Order& a, const Order& b) {
    // Squared distance sorts the same as true distance; the serial settles ties so equal emitters
    // don't swap places between frames.
    if (a.distance != b.distance) return a.distance > b.distance;
    return a.serial < b.serial;
  });

  const glm::vec3 right = view.right, up = view.up;
  for (const Order& o : order_) {
    const ParticleEmitter& e = *o.emitter;
    const ParticleSettings& s = e.settings;
    // Only the last batch may grow, since joining an earlier one would break the far-to-near
    // order: smoke, spark, smoke stays three batches.
    if (batches_.empty() || batches_.back().shape != s.shape || batches_.back().blend != s.blend) {
      batches_.push_back({s.shape, s.blend, static_cast<std::uint32_t>(vertices_.size() / 4), 0});
    }
    ParticleBatch& batch = batches_.back();
    for (const Particle& p : e.Particles()) {
      const float half = e.SizeOf(p) * 0.5f;
      // The negated test also drops a NaN size. A quad's corner lies about 1.414 half-sizes from
      // its centre, so 1.5 covers it.
      if (!(half > 0.0f) || !frustum.Intersects(p.position, half * 1.5f)) continue;
      const glm::vec4 c = e.ColorOf(p);
      if (c.a <= 0.0f) continue;
      const std::uint8_t r = Byte(c.r), g = Byte(c.g), b = Byte(c.b), a = Byte(c.a);
      const glm::vec3 rx = right * half, uy = up * half;
      vertices_.push_back({p.position - rx - uy, {0.0f, 1.0f}, r, g, b, a});
      vertices_.push_back({p.position + rx - uy, {1.0f, 1.0f}, r, g, b, a});
      vertices_.push_back({p.position + rx + uy, {1.0f, 0.0f}, r, g, b, a});
      vertices_.push_back({p.position - rx + uy, {0.0f, 0.0f}, r, g, b, a});
      ++batch.quadCount;
    }
  }
  // Emitters whose particles were all out of view leave empty batches behind.
  std::erase_if(batches_, [](const ParticleBatch& b) { return b.quadCount == 0; });
}

} // namespace sp
