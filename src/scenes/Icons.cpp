#include "scenes/Icons.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>

namespace scenes {

namespace {
constexpr int kSamples = 4; // per axis, for smooth edges

// Paints a kSize square: `shade` answers a colour and a coverage (0..1) for a point in 0..1
// (y down); each pixel averages kSamples x kSamples points.
template <class Shade>
sp::ui::SpritePtr Paint(const Shade& shade) {
  auto image = std::make_shared<sp::Image>(Icons::kSize, Icons::kSize);
  for (int y = 0; y < Icons::kSize; ++y)
    for (int x = 0; x < Icons::kSize; ++x) {
      glm::vec3 colour(0.0f);
      float cover = 0.0f;
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
          const glm::vec2 p{(static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples) / Icons::kSize,
                            (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples) / Icons::kSize};
          float a = 0.0f;
          const glm::vec3 c = shade(p, a);
          colour += c * a;
          cover += a;
        }
      std::uint8_t* out = image->At(x, y);
      const glm::vec3 c = cover > 0.0f ? glm::clamp(colour / cover, 0.0f, 1.0f) : glm::vec3(0.0f);
      for (int k = 0; k < 3; ++k) out[k] = static_cast<std::uint8_t>(std::lround(c[k] * 255.0f));
      out[3] = static_cast<std::uint8_t>(std::lround(cover / (kSamples * kSamples) * 255.0f));
    }
  return sp::ui::Sprite::Whole(std::move(image));
}

// Inside a five-pointed star of outer radius r about the centre (y down, a point up).
bool InStar(glm::vec2 d, float r) {
  constexpr float kInner = 0.42f;
  const float angle = std::atan2(d.x, -d.y); // 0 up, clockwise
  const float sector = 6.2831853f / 5.0f;
  float a = std::fmod(angle + sector * 10.0f, sector) - sector * 0.5f; // -half..half about a point
  a = std::abs(a);
  // The edge from a point (angle 0, radius r) to the notch (half a sector, radius r * kInner).
  const glm::vec2 tip{0.0f, r}, notch{std::sin(sector * 0.5f) * r * kInner, std::cos(sector * 0.5f) * r * kInner};
  const glm::vec2 q{std::sin(a) * glm::length(d), std::cos(a) * glm::length(d)};
  const glm::vec2 edge = notch - tip;
  return edge.x * (q.y - tip.y) - edge.y * (q.x - tip.x) <= 0.0f;
}

const glm::vec3 kGoldLight{1.0f, 0.9f, 0.45f}, kGold{0.93f, 0.7f, 0.16f}, kGoldDark{0.62f, 0.4f, 0.06f};
} // namespace

sp::ui::SpritePtr Icons::SideView(const std::vector<sp::MeshPart>& parts, const std::vector<glm::vec3>& slotColours,
                                  int width, int height) {
  constexpr int kScale = 2; // drawn at twice the size, then averaged down for smooth edges
  const int w = width * kScale, h = height * kScale;
  const sp::MeshPtr mesh = sp::MeshFactory::Combine(parts);
  // Fit the model's side (z across, y up) into the picture with a margin.
  glm::vec2 lo{1e30f}, hi{-1e30f};
  for (const sp::Vertex& v : mesh->vertices) {
    lo = glm::min(lo, glm::vec2(v.position.z, v.position.y));
    hi = glm::max(hi, glm::vec2(v.position.z, v.position.y));
  }
  const glm::vec2 extent = glm::max(hi - lo, glm::vec2(1e-4f));
  const float scale = std::min(static_cast<float>(w) * 0.92f / extent.x, static_cast<float>(h) * 0.88f / extent.y);
  const glm::vec2 offset = glm::vec2(w, h) * 0.5f - (lo + hi) * 0.5f * scale;
  const auto project = [&](glm::vec3 p) {
    return glm::vec3(p.z * scale + offset.x, static_cast<float>(h) - (p.y * scale + offset.y), p.x);
  };
  std::vector<float> depth(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), -1e30f);
  std::vector<glm::vec4> colour(depth.size(), glm::vec4(0.0f));
  const glm::vec3 light = glm::normalize(glm::vec3(0.55f, 0.75f, 0.35f));
  for (std::size_t slot = 0; slot < mesh->submeshes.size(); ++slot) {
    const sp::SubMesh& sub = mesh->submeshes[slot];
    const glm::vec3 base = slot < slotColours.size() ? slotColours[slot] : glm::vec3(0.5f);
    for (std::uint32_t i = sub.firstIndex; i + 2 < sub.firstIndex + sub.indexCount; i += 3) {
      const glm::vec3 a = mesh->vertices[mesh->indices[i]].position, b = mesh->vertices[mesh->indices[i + 1]].position,
                      c = mesh->vertices[mesh->indices[i + 2]].position;
      glm::vec3 n = glm::cross(b - a, c - a);
      if (glm::length(n) <= 0.0f) continue;
      n = glm::normalize(n);
      if (n.x < 0.0f) n = -n; // seen from +x either way: the parts are closed
      const float shade = 0.32f + 0.68f * std::max(0.0f, glm::dot(n, light));
      const glm::vec3 pa = project(a), pb = project(b), pc = project(c);
      const float area = (pb.x - pa.x) * (pc.y - pa.y) - (pb.y - pa.y) * (pc.x - pa.x);
      if (std::abs(area) < 1e-6f) continue;
      const int x0 = std::max(0, static_cast<int>(std::floor(std::min({pa.x, pb.x, pc.x}))));
      const int x1 = std::min(w - 1, static_cast<int>(std::ceil(std::max({pa.x, pb.x, pc.x}))));
      const int y0 = std::max(0, static_cast<int>(std::floor(std::min({pa.y, pb.y, pc.y}))));
      const int y1 = std::min(h - 1, static_cast<int>(std::ceil(std::max({pa.y, pb.y, pc.y}))));
      for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
          const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
          const float u = ((pb.x - px) * (pc.y - py) - (pb.y - py) * (pc.x - px)) / area;
          const float v = ((pc.x - px) * (pa.y - py) - (pc.y - py) * (pa.x - px)) / area;
          const float t = 1.0f - u - v;
          if (u < 0.0f || v < 0.0f || t < 0.0f) continue;
          const float z = u * pa.z + v * pb.z + t * pc.z;
          const std::size_t k = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
          if (z <= depth[k]) continue;
          depth[k] = z;
          colour[k] = glm::vec4(base * shade, 1.0f);
        }
    }
  }
  auto image = std::make_shared<sp::Image>(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      glm::vec4 sum(0.0f);
      for (int sy = 0; sy < kScale; ++sy)
        for (int sx = 0; sx < kScale; ++sx)
          sum += colour[static_cast<std::size_t>(y * kScale + sy) * static_cast<std::size_t>(w) +
                        static_cast<std::size_t>(x * kScale + sx)];
      sum /= static_cast<float>(kScale * kScale);
      std::uint8_t* out = image->At(x, y);
      const glm::vec3 c = sum.a > 0.0f ? glm::vec3(sum) / sum.a : glm::vec3(0.0f);
      for (int k = 0; k < 3; ++k)
        out[k] = static_cast<std::uint8_t>(std::lround(std::clamp(c[k], 0.0f, 1.0f) * 255.0f));
      out[3] = static_cast<std::uint8_t>(std::lround(sum.a * 255.0f));
    }
  return sp::ui::Sprite::Whole(std::move(image));
}

const sp::ui::SpritePtr& Icons::Coin() {
  static const sp::ui::SpritePtr coin = Paint([](glm::vec2 p, float& cover) {
    const glm::vec2 d = p - glm::vec2(0.5f);
    const float r = glm::length(d) / 0.47f; // 1 at the edge
    cover = r <= 1.0f ? 1.0f : 0.0f;
    // Light from the top left: a sheen across the face.
    const float light = 0.5f - 0.9f * (d.x + d.y);
    glm::vec3 c = glm::mix(kGold, kGoldLight, std::clamp(light, 0.0f, 1.0f));
    if (r > 0.84f) {
      // The rim, milled: ridges round the edge, lit from the other side.
      const float ridges = 0.5f + 0.5f * std::sin(std::atan2(d.y, d.x) * 48.0f);
      c = glm::mix(kGoldDark, kGold, 0.45f + 0.35f * ridges - 0.4f * (d.x + d.y));
    } else if (r > 0.76f) {
      c = kGoldDark * 0.95f; // the groove inside the rim
    } else if (InStar(d, 0.24f)) {
      // The struck star stands out, its upper left faces lit.
      c = glm::mix(kGoldDark, kGoldLight, std::clamp(0.55f - 1.6f * (d.x + d.y), 0.0f, 1.0f));
    }
    return c;
  });
  return coin;
}

const sp::ui::SpritePtr& Icons::Ingot() {
  static const sp::ui::SpritePtr ingot = Paint([](glm::vec2 p, float& cover) {
    // A bar seen from the front and a little above: a top face (a trapezoid, narrower at the
    // back) over a front face, with a bevel between them.
    constexpr float kTop = 0.24f, kMid = 0.48f, kBottom = 0.8f;
    constexpr float kBackHalf = 0.26f, kFrontHalf = 0.36f, kBaseHalf = 0.45f;
    const float x = p.x - 0.5f;
    cover = 0.0f;
    if (p.y < kTop || p.y > kBottom) return kGold;
    if (p.y <= kMid) {
      const float t = (p.y - kTop) / (kMid - kTop);
      const float half = kBackHalf + (kFrontHalf - kBackHalf) * t;
      if (std::abs(x) > half) return kGold;
      cover = 1.0f;
      // The top catches the light; a shine runs along it.
      const float shine = std::exp(-std::pow((x + 0.08f - 0.1f * t) / 0.05f, 2.0f));
      return glm::mix(kGoldLight * 0.95f, glm::vec3(1.0f, 0.97f, 0.8f), shine * 0.8f);
    }
    const float t = (p.y - kMid) / (kBottom - kMid);
    const float half = kFrontHalf + (kBaseHalf - kFrontHalf) * t;
    if (std::abs(x) > half) return kGold;
    cover = 1.0f;
    // The front face, darker towards its foot; the sloped ends darker still.
    glm::vec3 c = glm::mix(kGold, kGoldDark, t * 0.7f);
    if (std::abs(x) > kFrontHalf - 0.02f) c *= 0.72f;
    if (p.y < kMid + 0.025f) c = kGoldLight; // the bevelled edge
    return c;
  });
  return ingot;
}

} // namespace scenes
