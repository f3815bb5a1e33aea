/*
 * Turns a seed and lattice coordinates into repeatable pseudo-random numbers and blends them into
 * smooth, layered and cellular noise. The noise functions wrap lattice coordinates before hashing
 * them, so opposite edges of the tile read the same values. Nothing but the seed is kept, so calls
 * may come in any order.
 */
#include "render/TileNoise.hpp"

#include <algorithm>
#include <cmath>

namespace sp {

namespace {
std::uint32_t Mix(std::uint32_t h) {
  h ^= h >> 16;
  h *= 0x7feb352dU;
  h ^= h >> 15;
  h *= 0x846ca68bU;
  h ^= h >> 16;
  return h;
}

// The remainder keeps the sign of i, so a negative one is shifted up: with n = 8, -1 gives 7 and 8
// gives 0.
int Wrap(int i, int n) {
  const int m = i % n;
  return m < 0 ? m + n : m;
}

float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }
} // namespace

float TileNoise::Hash(int x, int y, std::uint32_t salt) const {
  std::uint32_t h = Mix(seed_ ^ Mix(salt + 0x9e3779b9U));
  h = Mix(h ^ static_cast<std::uint32_t>(x) * 0x85ebca6bU);
  h = Mix(h ^ static_cast<std::uint32_t>(y) * 0xc2b2ae35U);
  // The 24 bits left fit a float exactly, so the largest result stays just below 1.
  return static_cast<float>(h >> 8) / static_cast<float>(1u << 24);
}

float TileNoise::Stretched(float u, float v, int cellsU, int cellsV, std::uint32_t salt) const {
  cellsU = std::max(cellsU, 1);
  cellsV = std::max(cellsV, 1);
  const float x = u * static_cast<float>(cellsU), y = v * static_cast<float>(cellsV);
  const float fx = std::floor(x), fy = std::floor(y);
  const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  const float tx = Smooth(x - fx), ty = Smooth(y - fy);
  // The lattice wraps at the cell counts, which is what makes the tile repeat.
  const int x0 = Wrap(ix, cellsU), x1 = Wrap(ix + 1, cellsU), y0 = Wrap(iy, cellsV), y1 = Wrap(iy + 1, cellsV);
  const float a = Hash(x0, y0, salt), b = Hash(x1, y0, salt), c = Hash(x0, y1, salt), d = Hash(x1, y1, salt);
  const float top = a + (b - a) * tx, bottom = c + (d - c) * tx;
  return top + (bottom - top) * ty;
}

float TileNoise::Fbm(float u, float v, int cells, int octaves, float gain, std::uint32_t salt) const {
  float sum = 0.0f, weight = 1.0f, total = 0.0f;
  for (int o = 0; o < octaves; ++o) {
    sum += Value(u, v, cells << o, salt + static_cast<std::uint32_t>(o) * 131u) * weight;
    total += weight;
    weight *= gain;
  }
  // Dividing by the summed weights keeps the range: three octaves at gain 0.5 divide by 1.75. With
  // no octaves the result is 0.
  return total > 0.0f ? sum / total : 0.0f;
}

TileNoise::Cells TileNoise::Cellular(float u, float v, int cells, std::uint32_t salt) const {
  cells = std::max(cells, 1);
  const float x = u * static_cast<float>(cells), y = v * static_cast<float>(cells);
  const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  Cells out{1e9f, 1e9f, 0};
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      const int cx = ix + dx, cy = iy + dy;
      const int wx = Wrap(cx, cells), wy = Wrap(cy, cells);
      // The unwrapped cell places the point while the wrapped one picks its offset, so distances
      // hold across the seam: with 8 cells, cell -1 borrows the offset of cell 7.
      const float px = static_cast<float>(cx) + Hash(wx, wy, salt);
      const float py = static_cast<float>(cy) + Hash(wx, wy, salt + 7u);
      const float d = std::hypot(px - x, py - y);
      if (d < out.f1) {
        out.f2 = out.f1;
        out.f1 = d;
        out.id = static_cast<std::uint32_t>(wy * cells + wx);
      } else if (d < out.f2) {
        out.f2 = d;
      }
    }
  }
  return out;
}

} // namespace sp
