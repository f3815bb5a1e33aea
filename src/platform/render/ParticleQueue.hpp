#pragma once
// The CPU half of drawing particles: camera-facing quads for every live particle of the
// emitters in view, far emitters first, cut into batches of one picture and blend mode.

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <span>
#include <vector>

#include "render/Camera.hpp"
#include "render/ParticleEmitter.hpp"

namespace sp {

// One corner of a particle quad as the particle shader reads it.
struct ParticleVertex {
  glm::vec3 position{0.0f};
  glm::vec2 uv{0.0f};
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
};

// Quads that share a picture and a blend mode.
struct ParticleBatch {
  ParticleShape shape = ParticleShape::SoftDot;
  ParticleBlend blend = ParticleBlend::Alpha;
  std::uint32_t firstQuad = 0;
  std::uint32_t quadCount = 0;
};

class ParticleQueue {
public:
  // Replace the quads with those of these emitters seen from the view.
  void Build(const CameraView& view, std::span<ParticleEmitter* const> emitters);
  // Four vertices per quad, corners in the order (-,-) (+,-) (+,+) (-,+).
  [[nodiscard]] const std::vector<ParticleVertex>& Vertices() const { return vertices_; }
  [[nodiscard]] const std::vector<ParticleBatch>& Batches() const { return batches_; }
  [[nodiscard]] std::size_t QuadCount() const { return vertices_.size() / 4; }

private:
  struct Order {
    ParticleEmitter* emitter;
    float distance;
    std::uint64_t serial;
  };
  std::vector<Order> order_;
  std::vector<ParticleVertex> vertices_;
  std::vector<ParticleBatch> batches_;
};

} // namespace sp
