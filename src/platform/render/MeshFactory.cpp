/*
 * Builds primitive meshes from rows of vertices and bakes several meshes into one. The round
 * shapes push rows of segments + 1 vertices from top to bottom, then StitchRows joins them by
 * index arithmetic alone, so the rows must be complete, in order and equally long before that
 * call. Caps come afterwards with vertices of their own. The primitives end in Finish, while
 * Combine writes its own submeshes. No state is kept between calls.
 */
#include "render/MeshFactory.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/mat3x3.hpp>

namespace sp {

namespace {
// Fewer divisions than these no longer make the named shape.
constexpr int kMinSegments = 3;
constexpr int kMinRings = 2;

// Call it last: the submesh takes its count from the indices and the box comes from the vertices,
// so data pushed afterwards would be missing from both.
MeshPtr Finish(MeshPtr m) {
  m->SetSingleSubMesh();
  m->RecalculateBounds();
  return m;
}

// The index the next pushed vertex will get; callers take it before pushing so they can number
// their triangles from it.
std::uint32_t Index(const Mesh& m) { return static_cast<std::uint32_t>(m.vertices.size()); }

void Tri(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) { m.indices.insert(m.indices.end(), {a, b, c}); }

// Joins rows of `columns + 1` vertices (the last column repeats the first for the uv seam).
// Rows run from top to bottom; a row whose points coincide (a pole) gets single triangles.
void StitchRows(Mesh& m, std::uint32_t first, int rows, int columns, bool topIsPole, bool bottomIsPole) {
  const auto stride = static_cast<std::uint32_t>(columns + 1);
  for (int r = 0; r + 1 < rows; ++r) {
    for (int s = 0; s < columns; ++s) {
      // With 3 columns the stride is 4, so row 1, column 2 with first = 0 gives a = 6, b = 7, d =
      // 10 and c = 11.
      const std::uint32_t a = first + static_cast<std::uint32_t>(r) * stride + static_cast<std::uint32_t>(s);
      const std::uint32_t b = a + 1, d = a + stride, c = d + 1;
      const bool topRowIsPoint = topIsPole && r == 0;
      const bool bottomRowIsPoint = bottomIsPole && r + 2 == rows;
      // At a top pole a and b share a position, and at a bottom pole c and d do, so the skipped
      // triangle would have no area. With 3 rows and two poles, band 0 keeps only a, c, d and band
      // 1 only a, b, c.
      if (!topRowIsPoint) Tri(m, a, b, c);
      if (!bottomRowIsPoint) Tri(m, a, c, d);
    }
  }
}

// A flat disc cap of `segments` triangles at height y, facing up or down.
void AddCap(Mesh& m, float radius, float y, int segments, bool up) {
  // The cap has its own rim vertices because its flat normal differs from the side's normal at the
  // same points.
  const std::uint32_t centre = Index(m);
  const glm::vec3 n(0.0f, up ? 1.0f : -1.0f, 0.0f);
  m.vertices.push_back({{0.0f, y, 0.0f}, n, {0.5f, 0.5f}});
  for (int s = 0; s <= segments; ++s) {
    const float phi = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
    const float c = std::cos(phi), sn = std::sin(phi);
    m.vertices.push_back({{radius * c, y, radius * sn}, n, {0.5f + 0.5f * c, 0.5f + 0.5f * sn}});
  }
  for (int s = 0; s < segments; ++s) {
    // The rim holds segments + 1 points, so p + 1 exists even for the last triangle. As the angle
    // runs from +X towards +Z, centre, p, p + 1 faces down, which is why the upward cap swaps the
    // last two.
    const std::uint32_t p = centre + 1 + static_cast<std::uint32_t>(s);
    if (up) Tri(m, centre, p + 1, p);
    else Tri(m, centre, p, p + 1);
  }
}

// A ring of a sphere of the given polar angle, centred at height yOffset.
void AddSphereRow(Mesh& m, float radius, float theta, float yOffset, int segments, float v) {
  // The closing vertex repeats the first position with u = 1 instead of 0; sharing one vertex
  // would run the texture backwards across the last column.
  for (int s = 0; s <= segments; ++s) {
    const float phi = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
    // This has unit length, so it serves both as the normal and as the offset from the centre;
    // yOffset moves the position only.
    const glm::vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
    m.vertices.push_back(
        {n * radius + glm::vec3(0.0f, yOffset, 0.0f), n, {static_cast<float>(s) / static_cast<float>(segments), v}});
  }
}
} // namespace

MeshPtr MeshFactory::Cube(glm::vec3 size) {
  auto m = std::make_shared<Mesh>();
  const glm::vec3 h = size * 0.5f;
  // Each face: its normal and two in-plane axes with u x v = normal.
  const glm::vec3 faces[6][3] = {
      {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
      {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
  };
  // Faces share no vertices, since each needs its own flat normal: 24 vertices and 36 indices in
  // all.
  for (const auto& f : faces) {
    const glm::vec3 n = f[0], u = f[1], v = f[2];
    const std::uint32_t base = Index(*m);
    const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    // Corners are found on a cube of half-size 1 and then scaled per axis. For size (2, 4, 6), the
    // first corner of the +X face is (1, -1, 1) * (1, 2, 3) = (1, -2, 3).
    for (const glm::vec2 c : corners)
      m->vertices.push_back({(n + u * c.x + v * c.y) * h, n, {0.5f + 0.5f * c.x, 0.5f - 0.5f * c.y}});
    Tri(*m, base, base + 1, base + 2);
    Tri(*m, base, base + 2, base + 3);
  }
  return Finish(m);
}

MeshPtr MeshFactory::Sphere(float radius, int segments, int rings) {
  segments = std::max(segments, kMinSegments);
  rings = std::max(rings, kMinRings);
  auto m = std::make_shared<Mesh>();
  // A sphere of n rings needs n + 1 rows, both poles included; the defaults give 17 rows of 25
  // vertices.
  for (int r = 0; r <= rings; ++r) {
    const float v = static_cast<float>(r) / static_cast<float>(rings);
    AddSphereRow(*m, radius, glm::pi<float>() * v, 0.0f, segments, v);
  }
  StitchRows(*m, 0, rings + 1, segments, true, true);
  return Finish(m);
}

MeshPtr MeshFactory::Capsule(float radius, float height, int segments, int rings) {
  segments = std::max(segments, kMinSegments);
  rings = std::max(rings, 1);
  auto m = std::make_shared<Mesh>();
  // Half the length of the straight body. Height 2 with radius 0.5 gives 0.5; a height below twice
  // the radius gives 0, which leaves a sphere of that radius.
  const float half = std::max(0.0f, height * 0.5f - radius);
  const int rows = 2 * rings + 2;
  // The equator appears twice, once per cap; the band between the two copies is the body.
  for (int r = 0; r <= rings; ++r) {
    const float theta = glm::half_pi<float>() * static_cast<float>(r) / static_cast<float>(rings);
    AddSphereRow(*m, radius, theta, half, segments, static_cast<float>(r) / static_cast<float>(rows - 1));
  }
  // Starts at rings again to repeat the equator around the lower centre, and r + 1 makes room for
  // that extra row in v. With 6 rings the two equators get v = 6/13 and 7/13.
  for (int r = rings; r <= 2 * rings; ++r) {
    const float theta = glm::half_pi<float>() * static_cast<float>(r) / static_cast<float>(rings);
    AddSphereRow(*m, radius, theta, -half, segments, static_cast<float>(r + 1) / static_cast<float>(rows - 1));
  }
  StitchRows(*m, 0, rows, segments, true, true);
  return Finish(m);
}

MeshPtr MeshFactory::Cylinder(float radius, float height, int segments) {
  segments = std::max(segments, kMinSegments);
  auto m = std::make_shared<Mesh>();
  const float h = height * 0.5f;
  for (int row = 0; row < 2; ++row) {
    const float y = row == 0 ? h : -h;
    for (int s = 0; s <= segments; ++s) {
      const float phi = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
      const glm::vec3 n(std::cos(phi), 0.0f, std::sin(phi));
      m->vertices.push_back({{radius * n.x, y, radius * n.z},
                             n,
                             {static_cast<float>(s) / static_cast<float>(segments), static_cast<float>(row)}});
    }
  }
  StitchRows(*m, 0, 2, segments, false, false);
  AddCap(*m, radius, h, segments, true);
  AddCap(*m, radius, -h, segments, false);
  return Finish(m);
}

MeshPtr MeshFactory::Cone(float radius, float height, int segments) {
  segments = std::max(segments, kMinSegments);
  auto m = std::make_shared<Mesh>();
  const float h = height * 0.5f;
  // The side's normal leans up by the slope; it is the same along each generating line.
  const float len = std::sqrt(height * height + radius * radius);
  // This is perpendicular to the side line, which falls by height while moving out by radius.
  // Radius 0.5 and height 1 give ny of about 0.447 and nr of about 0.894; a cone of no size gets a
  // horizontal normal instead of a division by zero.
  const float ny = len > 0.0f ? radius / len : 0.0f, nr = len > 0.0f ? height / len : 1.0f;
  auto sideNormal = [&](float phi) { return glm::vec3(nr * std::cos(phi), ny, nr * std::sin(phi)); };
  const float step = glm::two_pi<float>() / static_cast<float>(segments);
  // Row 0: one apex vertex per segment (normal halfway across it); row 1: the base ring.
  for (int s = 0; s <= segments; ++s)
    m->vertices.push_back({{0.0f, h, 0.0f},
                           sideNormal((static_cast<float>(s) + 0.5f) * step),
                           {static_cast<float>(s) / static_cast<float>(segments), 0.0f}});
  for (int s = 0; s <= segments; ++s) {
    const float phi = static_cast<float>(s) * step;
    m->vertices.push_back({{radius * std::cos(phi), -h, radius * std::sin(phi)},
                           sideNormal(phi),
                           {static_cast<float>(s) / static_cast<float>(segments), 1.0f}});
  }
  // The top row counts as a pole, so each segment draws one triangle from its own apex copy. The
  // extra copy at s = segments keeps both rows at the stride StitchRows expects.
  StitchRows(*m, 0, 2, segments, true, false);
  AddCap(*m, radius, -h, segments, false);
  return Finish(m);
}

MeshPtr MeshFactory::Plane(float sizeX, float sizeZ, int divisionsX, int divisionsZ, float uvRepeat) {
  divisionsX = std::max(divisionsX, 1);
  divisionsZ = std::max(divisionsZ, 1);
  auto m = std::make_shared<Mesh>();
  for (int j = 0; j <= divisionsZ; ++j) {
    for (int i = 0; i <= divisionsX; ++i) {
      const float fx = static_cast<float>(i) / static_cast<float>(divisionsX);
      const float fz = static_cast<float>(j) / static_cast<float>(divisionsZ);
      m->vertices.push_back(
          {{(fx - 0.5f) * sizeX, 0.0f, (fz - 0.5f) * sizeZ}, {0, 1, 0}, {fx * uvRepeat, fz * uvRepeat}});
    }
  }
  const auto stride = static_cast<std::uint32_t>(divisionsX + 1);
  for (int j = 0; j < divisionsZ; ++j) {
    for (int i = 0; i < divisionsX; ++i) {
      const std::uint32_t a = static_cast<std::uint32_t>(j) * stride + static_cast<std::uint32_t>(i);
      const std::uint32_t b = a + 1, d = a + stride, c = d + 1;
      // Rows advance towards +Z here, so the order is the reverse of StitchRows; a, b, c would
      // face down.
      Tri(*m, a, c, b);
      Tri(*m, a, d, c);
    }
  }
  return Finish(m);
}

MeshPtr MeshFactory::Combine(const std::vector<MeshPart>& parts) {
  auto out = std::make_shared<Mesh>();
  int slots = 0;
  // A part takes one slot per submesh, or one if it has none: slot 2 with 3 submeshes makes the
  // total 5.
  for (const MeshPart& p : parts)
    if (p.mesh && p.slot >= 0)
      slots = std::max(slots, p.slot + static_cast<int>(std::max<std::size_t>(p.mesh->submeshes.size(), 1)));
  std::size_t vertexCount = 0;
  for (const MeshPart& p : parts)
    if (p.mesh) vertexCount += p.mesh->vertices.size();
  out->vertices.reserve(vertexCount);

  // Vertices first, in part order; remember where each part's vertices start.
  std::vector<std::uint32_t> baseOf(parts.size(), 0);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const MeshPart& p = parts[i];
    if (!p.mesh || p.slot < 0) continue;
    baseOf[i] = Index(*out);
    // The inverse transpose keeps normals perpendicular under uneven scaling. Scaling X by 2 turns
    // the direction (1, 1, 0) into (0.5, 1, 0), still at right angles to the stretched surface
    // line (2, -1, 0).
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(p.transform)));
    for (const Vertex& v : p.mesh->vertices) {
      Vertex w = v;
      w.position = glm::vec3(p.transform * glm::vec4(v.position, 1.0f));
      const glm::vec3 n = normalMatrix * v.normal;
      const float len = glm::length(n);
      w.normal = len > 0.0f ? n / len : v.normal;
      out->vertices.push_back(w);
    }
  }
  // Then indices grouped by slot so each slot is one contiguous submesh.
  for (int slot = 0; slot < slots; ++slot) {
    // A slot that no part uses still gets a submesh with no indices, so submesh numbers keep
    // matching material slots.
    SubMesh sub{static_cast<std::uint32_t>(out->indices.size()), 0};
    for (std::size_t i = 0; i < parts.size(); ++i) {
      const MeshPart& p = parts[i];
      if (!p.mesh || p.slot < 0) continue;
      std::vector<SubMesh> own = p.mesh->submeshes;
      if (own.empty()) own.push_back({0, static_cast<std::uint32_t>(p.mesh->indices.size())});
      // Which of the part's own submeshes lands in this slot: a part at slot 2 supplies its
      // submesh 1 to slot 3.
      const int local = slot - p.slot;
      if (local < 0 || local >= static_cast<int>(own.size())) continue;
      // A mirroring transform turns the triangles inside out unless the winding flips too.
      const bool mirrored = glm::determinant(glm::mat3(p.transform)) < 0.0f;
      const SubMesh& s = own[static_cast<std::size_t>(local)];
      const std::uint32_t end =
          std::min<std::uint32_t>(s.firstIndex + s.indexCount, static_cast<std::uint32_t>(p.mesh->indices.size()));
      // Only whole triangles are copied; a range of 7 indices yields two and drops the last index.
      for (std::uint32_t k = s.firstIndex; k + 2 < end; k += 3) {
        const std::uint32_t a = p.mesh->indices[k], b = p.mesh->indices[k + 1], c = p.mesh->indices[k + 2];
        if (mirrored) Tri(*out, baseOf[i] + a, baseOf[i] + c, baseOf[i] + b);
        else Tri(*out, baseOf[i] + a, baseOf[i] + b, baseOf[i] + c);
      }
    }
    sub.indexCount = static_cast<std::uint32_t>(out->indices.size()) - sub.firstIndex;
    out->submeshes.push_back(sub);
  }
  // Finish would replace the slots with a single submesh, so only the bounds are computed here.
  out->RecalculateBounds();
  return out;
}

} // namespace sp
