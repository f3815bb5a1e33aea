#include "render/TextureFactory.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <thread>
#include <vector>

#include "render/TileNoise.hpp"

namespace sp {

namespace {
using Shader = std::function<glm::vec4(float u, float v)>;

std::uint8_t ToByte(float c) { return static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); }

// Worker threads a picture is painted on at most (the calling thread paints one band too),
// and the fewest rows a band gets, so a small picture stays on one thread.
constexpr unsigned kMaxPaintThreads = 4;
constexpr int kMinBandRows = 32;

// Paint rows y0..y1 of the picture.
void PaintRows(Image& img, int size, int y0, int y1, const Shader& shade) {
  for (int y = y0; y < y1; ++y) {
    for (int x = 0; x < size; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
      const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
      const glm::vec4 c = shade(u, v);
      std::uint8_t* p = img.At(x, y);
      p[0] = ToByte(c.r);
      p[1] = ToByte(c.g);
      p[2] = ToByte(c.b);
      p[3] = ToByte(c.a);
    }
  }
}

// Paint each pixel from its centre's tile coordinates (so u = 0 and u = 1 are one place).
// Every pixel depends on its own coordinates alone, so bands of rows are painted on threads
// of their own and the picture comes out the same as painted row by row.
ImagePtr Paint(int size, const Shader& shade) {
  auto img = std::make_shared<Image>(size, size);
#if defined(__EMSCRIPTEN__)
  // A page that is not cross-origin isolated has no threads: one band.
  const unsigned hardware = 1;
#else
  const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
#endif
  const int bands =
      std::max(1, std::min({static_cast<int>(std::min(kMaxPaintThreads, hardware)), size / kMinBandRows}));
  std::vector<std::thread> helpers;
  helpers.reserve(static_cast<std::size_t>(bands - 1));
  const auto rowOf = [&](int band) { return size * band / bands; };
  for (int b = 1; b < bands; ++b)
    helpers.emplace_back([&, b] { PaintRows(*img, size, rowOf(b), rowOf(b + 1), shade); });
  PaintRows(*img, size, 0, rowOf(1), shade);
  for (std::thread& t : helpers) t.join();
  return img;
}

glm::vec4 Opaque(glm::vec3 c) { return {c, 1.0f}; }

// The camouflage colours, darkest last: base, then the blotch layers painted over it.
std::array<glm::vec3, 4> PaletteOf(CamoPalette p) {
  switch (p) {
    case CamoPalette::Desert:
      return {{{0.76f, 0.66f, 0.48f}, {0.62f, 0.5f, 0.34f}, {0.47f, 0.36f, 0.24f}, {0.86f, 0.79f, 0.63f}}};
    case CamoPalette::Woodland:
      return {{{0.36f, 0.4f, 0.25f}, {0.24f, 0.3f, 0.16f}, {0.38f, 0.28f, 0.18f}, {0.1f, 0.1f, 0.08f}}};
    case CamoPalette::Snow:
      return {{{0.9f, 0.92f, 0.94f}, {0.72f, 0.76f, 0.8f}, {0.52f, 0.56f, 0.6f}, {0.97f, 0.98f, 1.0f}}};
    case CamoPalette::Urban:
      return {{{0.55f, 0.56f, 0.58f}, {0.38f, 0.39f, 0.42f}, {0.72f, 0.73f, 0.74f}, {0.16f, 0.16f, 0.18f}}};
  }
  return {};
}
} // namespace

ImagePtr TextureFactory::Camouflage(CamoPalette palette, std::uint32_t seed) {
  const TileNoise n(seed);
  const auto colours = PaletteOf(palette);
  return Paint(kSize, [&](float u, float v) {
    glm::vec3 c = colours[0];
    // Three blotch layers of different scale, each cut at a threshold so edges stay crisp.
    if (n.Fbm(u, v, 4, 3, 0.5f, 11) > 0.54f) c = colours[1];
    if (n.Fbm(u, v, 5, 3, 0.5f, 23) > 0.58f) c = colours[2];
    if (n.Fbm(u, v, 6, 3, 0.55f, 37) > 0.63f) c = colours[3];
    const float weave = (n.Value(u, v, 128, 41) - 0.5f) * 0.06f;
    return Opaque(c * (1.0f + weave));
  });
}

ImagePtr TextureFactory::Skin(std::uint32_t seed, glm::vec3 tone) {
  const TileNoise n(seed);
  return Paint(kSize, [&](float u, float v) {
    const float blotch = n.Fbm(u, v, 4, 4, 0.5f, 3) - 0.5f;
    const float pores = n.Value(u, v, 96, 5) - 0.5f;
    glm::vec3 c = tone * (1.0f + blotch * 0.18f + pores * 0.05f);
    c.r += blotch * 0.03f; // warmer where the blood shows
    return Opaque(c);
  });
}

ImagePtr TextureFactory::Metal(std::uint32_t seed, glm::vec3 tint) {
  const TileNoise n(seed);
  return Paint(kSize, [&](float u, float v) {
    // Brushing: noise with many cells across v and few along u reads as horizontal strokes.
    const float streak = n.Stretched(u, v, 4, 128, 13) * 0.5f + n.Stretched(u, v, 4, 64, 17) * 0.5f;
    const float stain = n.Fbm(u, v, 3, 4, 0.5f, 19);
    const auto scratch = n.Cellular(u, v, 12, 29);
    const float line = std::clamp(1.0f - (scratch.f2 - scratch.f1) * 25.0f, 0.0f, 1.0f);
    const float k = 0.85f + (streak - 0.5f) * 0.18f + (stain - 0.5f) * 0.25f + line * 0.12f;
    return Opaque(tint * k);
  });
}

ImagePtr TextureFactory::Sand(std::uint32_t seed) {
  const TileNoise n(seed);
  return Paint(kSize, [&](float u, float v) {
    const float warp = n.Fbm(u, v, 3, 3, 0.5f, 43);
    // A whole number of ripples across the tile keeps the waves seamless.
    const float ripple = std::sin(glm::two_pi<float>() * (6.0f * v + 1.5f * warp + 2.0f * u));
    const float grain = n.Value(u, v, 128, 47) - 0.5f;
    const float drift = n.Fbm(u, v, 4, 4, 0.5f, 53) - 0.5f;
    const glm::vec3 base(0.84f, 0.72f, 0.5f);
    return Opaque(base * (1.0f + ripple * 0.05f + grain * 0.1f + drift * 0.16f));
  });
}

ImagePtr TextureFactory::Snow(std::uint32_t seed) {
  const TileNoise n(seed);
  return Paint(kSize, [&](float u, float v) {
    const float drift = n.Fbm(u, v, 4, 5, 0.55f, 61) - 0.5f;
    const int px = static_cast<int>(u * kSize), py = static_cast<int>(v * kSize);
    const float glint = n.Hash(px, py, 67) > 0.994f ? 0.12f : 0.0f;
    glm::vec3 c = glm::vec3(0.9f, 0.93f, 0.97f) * (1.0f + drift * 0.12f) + glint;
    c.b += std::max(0.0f, -drift) * 0.06f; // blue in the hollows
    return Opaque(c);
  });
}

ImagePtr TextureFactory::Grass(std::uint32_t seed) {
  const TileNoise n(seed);
  return Paint(kSize, [&](float u, float v) {
    const float patch = n.Fbm(u, v, 4, 4, 0.5f, 71);
    // Blades: fine cells across u, coarse along v.
    const float blades = n.Stretched(u, v, 128, 16, 73) * 0.6f + n.Value(u, v, 96, 79) * 0.4f;
    const glm::vec3 dry(0.47f, 0.5f, 0.23f), lush(0.2f, 0.38f, 0.12f);
    const glm::vec3 c = glm::mix(lush, dry, std::clamp((patch - 0.35f) * 2.5f, 0.0f, 1.0f));
    return Opaque(c * (0.78f + blades * 0.42f));
  });
}

ImagePtr TextureFactory::Concrete(std::uint32_t seed) {
  const TileNoise n(seed);
  return Paint(kSize, [&](float u, float v) {
    const float stain = n.Fbm(u, v, 3, 5, 0.55f, 83) - 0.5f;
    const float speck = n.Hash(static_cast<int>(u * kSize), static_cast<int>(v * kSize), 89) - 0.5f;
    const auto cell = n.Cellular(u, v, 5, 97);
    const float crack =
        std::clamp(1.0f - (cell.f2 - cell.f1) * 30.0f, 0.0f, 1.0f) * (n.Value(u, v, 8, 101) > 0.55f ? 1.0f : 0.0f);
    const float k = 1.0f + stain * 0.25f + speck * 0.08f - crack * 0.3f;
    return Opaque(glm::vec3(0.6f, 0.6f, 0.58f) * k);
  });
}

ImagePtr TextureFactory::Rock(std::uint32_t seed) {
  const TileNoise n(seed);
  return Paint(kSize, [&](float u, float v) {
    const auto cell = n.Cellular(u, v, 6, 103);
    const float face = n.Hash(static_cast<int>(cell.id), 0, 107);
    const float edge = std::clamp((cell.f2 - cell.f1) * 6.0f, 0.0f, 1.0f);
    const float grit = n.Fbm(u, v, 8, 4, 0.5f, 109) - 0.5f;
    const glm::vec3 base = glm::mix(glm::vec3(0.42f, 0.4f, 0.37f), glm::vec3(0.56f, 0.52f, 0.46f), face);
    return Opaque(base * (0.55f + 0.45f * edge) * (1.0f + grit * 0.35f));
  });
}

ImagePtr TextureFactory::Dirt(std::uint32_t seed) {
  const TileNoise n(seed);
  return Paint(kSize, [&](float u, float v) {
    const float soil = n.Fbm(u, v, 4, 5, 0.55f, 113) - 0.5f;
    const auto pebble = n.Cellular(u, v, 16, 127);
    const bool onPebble = pebble.f1 < 0.22f && n.Hash(static_cast<int>(pebble.id), 1, 131) > 0.5f;
    glm::vec3 c = glm::vec3(0.4f, 0.3f, 0.2f) * (1.0f + soil * 0.35f);
    if (onPebble) c = glm::vec3(0.5f, 0.47f, 0.42f) * (1.1f - pebble.f1 * 1.5f);
    return Opaque(c);
  });
}

ImagePtr TextureFactory::SoftDot() {
  return Paint(kParticleSize, [](float u, float v) {
    const float d = std::hypot(u - 0.5f, v - 0.5f) * 2.0f;
    const float a = std::exp(-d * d * 4.0f) * std::clamp((1.0f - d) * 4.0f, 0.0f, 1.0f);
    return glm::vec4(1.0f, 1.0f, 1.0f, a);
  });
}

ImagePtr TextureFactory::Spark() {
  return Paint(kParticleSize, [](float u, float v) {
    const float dx = (u - 0.5f) * 2.0f, dy = (v - 0.5f) * 8.0f;
    const float d2 = dx * dx + dy * dy;
    const float a =
        std::clamp(std::exp(-d2 * 3.0f) * 1.2f, 0.0f, 1.0f) * std::clamp((1.0f - std::abs(dx)) * 4.0f, 0.0f, 1.0f);
    return glm::vec4(1.0f, 1.0f, 1.0f, a);
  });
}

ImagePtr TextureFactory::SmokePuff(std::uint32_t seed) {
  const TileNoise n(seed);
  return Paint(kParticleSize, [&](float u, float v) {
    const float d = std::hypot(u - 0.5f, v - 0.5f) * 2.0f;
    const float cloud = n.Fbm(u, v, 4, 4, 0.55f, 137);
    const float a = std::clamp((1.0f - d) * 1.6f, 0.0f, 1.0f) * std::clamp(0.3f + cloud * 1.1f, 0.0f, 1.0f);
    const float shade = 0.8f + cloud * 0.2f;
    return glm::vec4(shade, shade, shade, a);
  });
}

ImagePtr TextureFactory::GameIcon(int size) {
  // Proportions of the emblem as shares of the picture's side.
  constexpr float kBadgeHalf = 0.46f;   // half the side of the rounded square
  constexpr float kBadgeCorner = 0.12f; // its corner radius
  constexpr float kRingRadius = 0.27f;  // the crosshair's ring
  constexpr float kRingWidth = 0.045f;
  constexpr float kArmWidth = 0.035f; // the four arms through the ring
  constexpr float kArmGap = 0.09f;    // no arm this close to the centre
  constexpr float kArmReach = 0.38f;
  constexpr float kDotRadius = 0.05f; // the red centre dot
  const float px = 1.0f / static_cast<float>(std::max(size, 1));
  // Coverage of a shape from its signed distance (negative inside), one pixel of soft edge.
  auto cover = [px](float d) { return std::clamp(0.5f - d / px, 0.0f, 1.0f); };
  return Paint(size, [&](float u, float v) {
    const glm::vec2 p(u - 0.5f, v - 0.5f);
    const glm::vec2 q = glm::abs(p) - glm::vec2(kBadgeHalf - kBadgeCorner);
    const float badge = glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - kBadgeCorner;
    const float r = glm::length(p);
    // Olive, darker towards the rim, with a thin lighter border.
    glm::vec3 c =
        glm::mix(glm::vec3(0.42f, 0.47f, 0.26f), glm::vec3(0.2f, 0.24f, 0.12f), std::clamp(r * 1.6f, 0.0f, 1.0f));
    c = glm::mix(c, glm::vec3(0.75f, 0.72f, 0.5f), cover(std::abs(badge + 0.02f) - 0.008f));
    const float ring = std::abs(r - kRingRadius) - kRingWidth * 0.5f;
    const float ax = std::abs(p.x), ay = std::abs(p.y);
    const float along = std::max(ax, ay), across = std::min(ax, ay);
    const float arm = std::max({across - kArmWidth * 0.5f, kArmGap - along, along - kArmReach});
    const float white = std::max(cover(ring), cover(arm));
    c = glm::mix(c, glm::vec3(0.96f, 0.96f, 0.92f), white);
    c = glm::mix(c, glm::vec3(0.86f, 0.12f, 0.1f), cover(r - kDotRadius));
    return glm::vec4(c, cover(badge));
  });
}

ImagePtr TextureFactory::White() {
  auto img = std::make_shared<Image>(1, 1);
  std::fill(img->rgba.begin(), img->rgba.end(), std::uint8_t{255});
  return img;
}

} // namespace sp
