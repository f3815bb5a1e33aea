// Procedural meshes are closed, wound outward with unit outward normals, and have the
// counts and bounds their parameters promise; Combine keeps all of that through transforms.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <string>
#include <tuple>

#include "render/MeshFactory.hpp"

namespace {

using sp::MeshFactory;
using sp::MeshPtr;

// Signed volume by the divergence theorem: positive only when every face points outward,
// and close to the solid's volume only when the surface has no holes.
double SignedVolume(const sp::Mesh& m) {
  double v = 0;
  // Stopping at i + 2 keeps the reads in range when the index count is no multiple of three, and
  // an empty mesh gives a volume of zero.
  for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const glm::dvec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                     c = m.vertices[m.indices[i + 2]].position;
    // This is the signed volume of the tetrahedron between the origin and the triangle. On a
    // closed surface the parts outside the solid cancel out, so the origin need not lie inside it.
    v += glm::dot(a, glm::cross(b, c)) / 6.0;
  }
  return v;
}

// Every edge, once its vertices are welded by position, is used once in each direction.
::testing::AssertionResult IsClosed(const sp::Mesh& m) {
  std::map<std::tuple<long, long, long>, int> weld;
  auto id = [&](std::uint32_t i) {
    const glm::vec3 p = m.vertices[i].position;
    // Meshes repeat a position where faces need different normals, so comparing indices would
    // report a gap along each such border. Rounding to steps of 0.0001 joins them: 0.50001 and
    // 0.49999 both become 5000.
    const auto key = std::make_tuple(std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4));
    // The size is read before the insertion, so new positions are numbered 0, 1, 2 and so on. For
    // a known position emplace changes nothing and returns the entry already there.
    return weld.emplace(key, static_cast<int>(weld.size())).first->second;
  };
  std::map<std::pair<int, int>, int> directed;
  for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const int t[3] = {id(m.indices[i]), id(m.indices[i + 1]), id(m.indices[i + 2])};
    // Two corners welded into one would add an edge from a point to itself and spoil the count
    // below.
    if (t[0] == t[1] || t[1] == t[2] || t[0] == t[2])
      return ::testing::AssertionFailure() << "degenerate triangle at " << i;
    // Triangle 0, 1, 2 adds 0 to 1, 1 to 2 and 2 to 0. A neighbour wound the same way crosses the
    // shared edge as 1 to 0, which is the twin looked up below.
    for (int k = 0; k < 3; ++k) ++directed[{t[k], t[(k + 1) % 3]}];
  }
  for (const auto& [edge, count] : directed) {
    // A direction used twice means a neighbour is wound the other way round or two faces lie on
    // each other.
    if (count != 1) return ::testing::AssertionFailure() << "edge used " << count << " times the same way";
    const auto back = directed.find({edge.second, edge.first});
    if (back == directed.end()) return ::testing::AssertionFailure() << "an edge has no twin: the surface has a hole";
  }
  // A mesh without triangles also ends up here, so callers check the volume as well.
  return ::testing::AssertionSuccess();
}

// Indices in range, unit normals pointing away from the origin and agreeing with the winding.
void ExpectWellFormed(const sp::Mesh& m, const std::string& name) {
  // ASSERT leaves just this function, so the calling test goes on after a failure here.
  ASSERT_EQ(m.indices.size() % 3, 0u) << name;
  // Checked first because the triangle loop below uses the indices without a range test.
  for (std::uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size()) << name;
  for (const sp::Vertex& v : m.vertices) {
    EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f) << name;
    // Holds only for solids built around the origin with no face plane through it. A flat plane at
    // y = 0 would give zero and fail.
    EXPECT_GT(glm::dot(v.normal, v.position), 0.0f) << name << ": a normal points inward";
  }
  for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const sp::Vertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]],
                     &c = m.vertices[m.indices[i + 2]];
    // The cross product follows the winding and is zero for a triangle without area, which the
    // strict comparison rejects as well. Adding the three normals lets curved shapes pass, where
    // no single normal equals that of the face.
    const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
    EXPECT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0.0f)
        << name << ": triangle " << i / 3 << " is wound inward";
  }
}

// One shape and what it must measure. The mesh is made inside the test through the function, and
// halfSize assumes a shape centred on the origin.
struct ShapeCase {
  std::string name;
  std::function<MeshPtr()> make;
  std::size_t triangles;
  glm::vec3 halfSize;
  double volume;    // of the ideal solid
  double tolerance; // share of the volume the tessellation may miss
};

class ClosedShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ClosedShapeTest, IsClosedOutwardAndSizedAsAsked) {
  const ShapeCase& c = GetParam();
  const MeshPtr m = c.make();
  ExpectWellFormed(*m, c.name);
  EXPECT_TRUE(IsClosed(*m)) << c.name;
  EXPECT_EQ(m->TriangleCount(), c.triangles) << c.name;
  // Has to stop the test on failure, since the next line reads the first submesh.
  ASSERT_EQ(m->submeshes.size(), 1u);
  EXPECT_EQ(m->submeshes[0].indexCount, m->indices.size());
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(m->bounds.max[axis], c.halfSize[axis], 1e-4f) << c.name << " axis " << axis;
    EXPECT_NEAR(m->bounds.min[axis], -c.halfSize[axis], 1e-4f) << c.name << " axis " << axis;
  }
  const double v = SignedVolume(*m);
  EXPECT_GT(v, 0.0) << c.name;
  // The tolerance is relative because flat facets cut inside a curved surface and lose some
  // volume. The cube has no such loss and gets nearly none.
  EXPECT_NEAR(v, c.volume, c.volume * c.tolerance) << c.name;
}

constexpr double kPi = glm::pi<double>();

// Triangle counts come from bands of quads at two triangles each, less one per segment at a pole.
// The sphere has 32 * 16 * 2 - 2 * 32 = 960. The capsule has 8 bands per cap and one for the side,
// so 24 * 17 * 2 - 48 = 768. A cylinder segment takes two triangles on the side and one per lid, a
// cone segment one on the side and one in the base. The capsule's height of 3 includes its caps,
// which leaves a straight part of 2 for the volume.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ClosedShapeTest,
    ::testing::Values(
        ShapeCase{"cube",
                  [] {
                    return MeshFactory::Cube({1, 2, 3});
                  },
                  12,
                  {0.5f, 1.0f, 1.5f},
                  6.0,
                  1e-6},
        ShapeCase{"sphere",
                  [] { return MeshFactory::Sphere(2.0f, 32, 16); },
                  32 * (2 * 16 - 2),
                  {2, 2, 2},
                  4.0 / 3.0 * kPi * 8.0,
                  0.03},
        ShapeCase{"capsule",
                  [] { return MeshFactory::Capsule(0.5f, 3.0f, 24, 8); },
                  24 * (2 * 8 + 1) * 2 - 2 * 24,
                  {0.5f, 1.5f, 0.5f},
                  kPi * 0.25 * 2.0 + 4.0 / 3.0 * kPi * 0.125,
                  0.03},
        ShapeCase{"cylinder", [] { return MeshFactory::Cylinder(1.0f, 2.0f, 48); }, 4 * 48, {1, 1, 1}, kPi * 2.0, 0.01},
        ShapeCase{
            "cone", [] { return MeshFactory::Cone(1.0f, 3.0f, 48); }, 2 * 48, {1, 1.5f, 1}, kPi * 3.0 / 3.0, 0.01}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in these names, so spaces are
      // replaced.
      std::string n = info.param.name;
      for (char& ch : n)
        if (ch == ' ') ch = '_';
      return n;
    });

TEST(MeshFactoryTest, TooFewDivisionsStillMakeAClosedSolid) {
  // Zero or negative divisions are raised to the fewest that still enclose a volume.
  for (const MeshPtr& m : {MeshFactory::Sphere(1, -3, 1), MeshFactory::Cylinder(1, 1, 0), MeshFactory::Cone(1, 1, 2),
                           MeshFactory::Capsule(1, 4, 1, 0)}) {
    EXPECT_TRUE(IsClosed(*m));
    // Being closed is not enough: two triangles back to back pair up all their edges yet enclose
    // nothing.
    EXPECT_GT(SignedVolume(*m), 0.0);
  }
}

TEST(MeshFactoryTest, PlaneIsAnUpFacingGridWithRepeatedUvs) {
  // The size is 8 by 4, cut into 4 by 2 cells, with the texture repeated 3 times. That makes 5 * 3
  // vertices, as neighbouring cells share theirs, and 16 triangles.
  const MeshPtr m = MeshFactory::Plane(8.0f, 4.0f, 4, 2, 3.0f);
  EXPECT_EQ(m->vertices.size(), 5u * 3u);
  EXPECT_EQ(m->TriangleCount(), 2u * 4u * 2u);
  EXPECT_FLOAT_EQ(m->bounds.min.x, -4.0f);
  EXPECT_FLOAT_EQ(m->bounds.max.z, 2.0f);
  EXPECT_FLOAT_EQ(m->bounds.max.y, 0.0f);
  float maxU = 0;
  for (const sp::Vertex& v : m->vertices) {
    EXPECT_EQ(v.normal, glm::vec3(0, 1, 0));
    maxU = std::max(maxU, v.uv.x);
  }
  EXPECT_FLOAT_EQ(maxU, 3.0f);
  for (std::size_t i = 0; i + 2 < m->indices.size(); i += 3) {
    const glm::vec3 a = m->vertices[m->indices[i]].position, b = m->vertices[m->indices[i + 1]].position,
                    c = m->vertices[m->indices[i + 2]].position;
    // A positive y means the corners run counter-clockwise seen from above, so the winding agrees
    // with the stored normals.
    EXPECT_GT(glm::cross(b - a, c - a).y, 0.0f) << "triangle " << i / 3 << " faces down";
  }
}

TEST(MeshFactoryTest, CombinePlacesPartsAndGroupsThemBySlot) {
  const MeshPtr cube = MeshFactory::Cube();
  const MeshPtr ball = MeshFactory::Sphere(0.5f, 8, 4);
  // Slots are given out of order and slot 1 has no mesh, so the result shows whether indices are
  // grouped by slot and not by the order of the parts.
  const MeshPtr m = MeshFactory::Combine({
      {cube, glm::translate(glm::mat4(1.0f), {0, 1, 0}), 2},
      {ball, glm::translate(glm::mat4(1.0f), {0, 2, 0}), 0},
      {nullptr, glm::mat4(1.0f), 1}, // a missing part is left out
      {cube, glm::translate(glm::mat4(1.0f), {3, 0, 0}), 2},
  });
  EXPECT_EQ(m->vertices.size(), cube->vertices.size() * 2 + ball->vertices.size());
  // The count is the highest slot plus one. An unused slot keeps an empty entry, so that a
  // submesh's position in the list stays its slot number.
  ASSERT_EQ(m->submeshes.size(), 3u);
  EXPECT_EQ(m->submeshes[0].indexCount, ball->indices.size());
  EXPECT_EQ(m->submeshes[1].indexCount, 0u) << "no part asked for slot 1";
  EXPECT_EQ(m->submeshes[2].indexCount, cube->indices.size() * 2);
  EXPECT_EQ(m->submeshes[2].firstIndex, m->submeshes[0].indexCount);
  // The cubes span y from 0.5 to 1.5 and x from 2.5 to 3.5, and the ball reaches up to y = 2.5.
  // Together they give the four limits below.
  EXPECT_NEAR(m->bounds.min.x, -0.5f, 1e-5f);
  EXPECT_NEAR(m->bounds.max.x, 3.5f, 1e-5f);
  EXPECT_NEAR(m->bounds.max.y, 2.5f, 1e-5f);
  EXPECT_NEAR(m->bounds.min.y, -0.5f, 1e-5f);
  for (std::uint32_t i : m->indices) ASSERT_LT(i, m->vertices.size());
  // The ball's own measured volume is used because 8 by 4 divisions are too coarse for the ideal
  // formula. The parts do not overlap, so the volumes simply add up.
  EXPECT_NEAR(SignedVolume(*m), 2.0 + SignedVolume(*ball), 1e-4);
}

TEST(MeshFactoryTest, CombineTurnsNormalsAndKeepsMirroredPartsOutward) {
  const MeshPtr cube = MeshFactory::Cube({2, 1, 1});
  const glm::mat4 turned = glm::rotate(glm::mat4(1.0f), glm::half_pi<float>(), glm::vec3(0, 1, 0));
  // A mirror has a negative determinant and reverses the winding, so Combine must swap the
  // triangles back for the checks below to pass.
  const glm::mat4 mirrored = glm::scale(glm::mat4(1.0f), {-1.0f, 1.0f, 1.0f});
  // Uneven scaling changes the length of the top normal, so it has to be brought back to 1 after
  // the transform.
  const glm::mat4 squashed = glm::scale(glm::mat4(1.0f), {1.0f, 0.25f, 1.0f});
  for (const glm::mat4& t : {turned, mirrored, squashed}) {
    const MeshPtr m = MeshFactory::Combine({{cube, t, 0}});
    ExpectWellFormed(*m, "combined cube");
    EXPECT_TRUE(IsClosed(*m));
    EXPECT_GT(SignedVolume(*m), 0.0) << "a transformed part turned inside out";
  }
  const MeshPtr m = MeshFactory::Combine({{cube, turned, 0}});
  EXPECT_NEAR(m->bounds.max.z, 1.0f, 1e-5f) << "the long side now runs along z";
  EXPECT_NEAR(m->bounds.max.x, 0.5f, 1e-5f);
}

TEST(MeshFactoryTest, CombineKeepsTheSlotsOfAPartWithSeveralSubmeshes) {
  const MeshPtr cube = MeshFactory::Cube();
  const MeshPtr twoSlots =
      MeshFactory::Combine({{cube, glm::mat4(1.0f), 0}, {cube, glm::translate(glm::mat4(1.0f), {2, 0, 0}), 1}});
  // The slot given here is added to the part's own: its submeshes 0 and 1 land in 1 and 2, and
  // slot 0 stays empty.
  const MeshPtr m = MeshFactory::Combine({{twoSlots, glm::mat4(1.0f), 1}});
  ASSERT_EQ(m->submeshes.size(), 3u);
  EXPECT_EQ(m->submeshes[0].indexCount, 0u);
  EXPECT_EQ(m->submeshes[1].indexCount, cube->indices.size());
  EXPECT_EQ(m->submeshes[2].indexCount, cube->indices.size());
}

TEST(MeshFactoryTest, TransformedBoundsHoldEveryTransformedVertex) {
  const MeshPtr m = MeshFactory::Capsule();
  // GLM multiplies each new transform on the right, so a vertex is turned first and moved
  // afterwards.
  const glm::mat4 t =
      glm::rotate(glm::translate(glm::mat4(1.0f), {5, -2, 1}), 0.7f, glm::normalize(glm::vec3(1, 2, 3)));
  // The box around a turned box may be larger than the mesh needs, so the loop checks that
  // vertices are inside and not that the fit is tight.
  const sp::Bounds box = m->bounds.Transformed(t);
  for (const sp::Vertex& v : m->vertices) {
    const glm::vec3 p = glm::vec3(t * glm::vec4(v.position, 1.0f));
    for (int a = 0; a < 3; ++a) {
      EXPECT_LE(p[a], box.max[a] + 1e-4f);
      EXPECT_GE(p[a], box.min[a] - 1e-4f);
    }
  }
  // Empty bounds must stay empty and not become a real box somewhere around the translation.
  EXPECT_TRUE(sp::Bounds{}.Transformed(t).Empty());
}

} // namespace
