#pragma once
// Noise that repeats exactly across a square tile, so procedural textures wrap without a
// seam. Every value depends only on the seed and the sample point.

#include <cstdint>

namespace sp {

class TileNoise {
public:
  explicit TileNoise(std::uint32_t seed) : seed_(seed) {}

  // Smooth value noise at (u, v) in tile units (0..1 wraps), with `cells` lattice cells across.
  [[nodiscard]] float Value(float u, float v, int cells, std::uint32_t salt = 0) const {
    return Stretched(u, v, cells, cells, salt);
  }
  // Value noise with a different number of cells along u and v (streaks, brushing, blades).
  [[nodiscard]] float Stretched(float u, float v, int cellsU, int cellsV, std::uint32_t salt = 0) const;
  // Octaves of value noise, each with twice the cells and `gain` times the weight; 0..1.
  [[nodiscard]] float Fbm(float u, float v, int cells, int octaves, float gain = 0.5f, std::uint32_t salt = 0) const;
  // Distances to the nearest and second nearest feature point of a cellular pattern, in cell units.
  struct Cells {
    float f1 = 0.0f;
    float f2 = 0.0f;
    std::uint32_t id = 0; // which feature point is nearest (for per-stone colour)
  };
  [[nodiscard]] Cells Cellular(float u, float v, int cells, std::uint32_t salt = 0) const;
  // A hash of the lattice point as a number in [0, 1).
  [[nodiscard]] float Hash(int x, int y, std::uint32_t salt) const;

private:
  std::uint32_t seed_;
};

} // namespace sp
