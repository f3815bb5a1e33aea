// Baking: tiles, progress, determinism, and input that must be refused instead of baked.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

#include "nav/NavMeshBlob.hpp"
#include "platform/nav/NavFixture.hpp"

namespace {
using navtest::TestLevel;
using navtest::TestSettings;

// Small levels are baked into a blob, which is then unpacked to count its tiles or installed in a
// navigation system and queried for path lengths and nearby points. Most tests vary one thing,
// such as the thread count, the tile size or a solid volume, and compare the outcomes. The last
// two feed in spoiled geometry, settings or bytes and expect a refusal.
TEST(NavMeshBuilderTest, BakesTheTestLevelIntoTilesWithProgressOnTheCallingThread) {
  std::vector<float> seen;
  bool otherThread = false;
  const auto caller = std::this_thread::get_id();
  sp::NavBuildResult r = sp::NavMeshBuilder::Build(
      TestLevel(), TestSettings(),
      [&](float p) {
        seen.push_back(p);
        // The flag stays set once raised, so a single report from a worker thread fails the test.
        otherThread = otherThread || std::this_thread::get_id() != caller;
      },
      4);
  ASSERT_TRUE(r.ok()) << r.error;
  // 40 units at 0.3 per cell and 32 cells per tile: 5x5 tiles, all with floor.
  EXPECT_EQ(r.tileCount, 25);
  EXPECT_GT(r.polyCount, r.tileCount);
  const auto view = sp::NavMeshBlob::Unpack(r.data);
  ASSERT_TRUE(view.has_value());
  EXPECT_EQ(view->tiles.size(), 25u);
  EXPECT_FALSE(otherThread);
  // Two reports at least, so that the first and the last are not the same one.
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen.front(), 0.0f);
  EXPECT_EQ(seen.back(), 1.0f);
  for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_LE(seen[i - 1], seen[i]) << "progress went back at " << i;
}

TEST(NavMeshBuilderTest, SameInputGivesTheSameBytesWhateverTheThreadCount) {
  const auto one = sp::NavMeshBuilder::Build(TestLevel(), TestSettings(), {}, 1);
  // Six threads may finish their tiles in any order, so equal bytes show that the order does not
  // reach the blob.
  const auto many = sp::NavMeshBuilder::Build(TestLevel(), TestSettings(), {}, 6);
  ASSERT_TRUE(one.ok() && many.ok());
  EXPECT_EQ(one.data, many.data);
}

TEST(NavMeshBuilderTest, OneTileAndManyTilesGiveTheSamePathLengths) {
  sp::NavBuildSettings single = TestSettings();
  // Zero means no tiling: the whole floor becomes one tile.
  single.tileSize = 0;
  const auto r = sp::NavMeshBuilder::Build(TestLevel(), single);
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.tileCount, 1);

  sp::NavigationSystem a, b;
  ASSERT_TRUE(a.SetNavMesh(r.data));
  ASSERT_TRUE(b.SetNavMesh(navtest::TestBlob()));
  // From x = -6 to the wall's corner is 5 across and 8 along, about 9.4 units. Two such legs and
  // the 2 units across the wall's end make about 20.9, so a length under 18 would mean a path
  // through the wall.
  const float la = a.PathLength({-6, 0, 0}, {6, 0, 0});
  const float lb = b.PathLength({-6, 0, 0}, {6, 0, 0});
  // Around the wall's end: well beyond the 12 units of the straight line.
  EXPECT_GT(la, 18.0f);
  EXPECT_NEAR(la, lb, 0.5f);
}

TEST(NavMeshBuilderTest, SolidsCarveTheInsideAndTheRoofOfAnObstacle) {
  sp::NavGeometry hollow;
  hollow.AddFloor({-navtest::kHalf, 0, -navtest::kHalf}, {navtest::kHalf, 0, navtest::kHalf});
  hollow.AddBox({-3, 0, -3}, {3, 3, 3}); // surfaces only: floor inside, a roof on top
  // Copied before the solid is added, so the two levels differ in that volume alone.
  sp::NavGeometry solid = hollow;
  solid.solids.push_back({{-3, 0, -3}, {3, 3, 3}});
  sp::NavigationSystem withHollow, withSolid;
  ASSERT_TRUE(withHollow.SetNavMesh(sp::NavMeshBuilder::Build(hollow, TestSettings()).data));
  ASSERT_TRUE(withSolid.SetNavMesh(sp::NavMeshBuilder::Build(solid, TestSettings()).data));
  glm::vec3 hit;
  // The reach of 0.5 keeps the probes apart: the roof is 3 units above the floor, and the box's
  // sides are 3 units from its centre.
  EXPECT_TRUE(withHollow.SamplePosition({0, 0, 0}, 0.5f, hit));
  EXPECT_TRUE(withHollow.SamplePosition({0, 3, 0}, 0.5f, hit));
  EXPECT_FALSE(withSolid.SamplePosition({0, 0, 0}, 0.5f, hit)) << hit.x << "," << hit.y << "," << hit.z;
  EXPECT_FALSE(withSolid.SamplePosition({0, 3, 0}, 0.5f, hit));
  // Outside the box the floor is there, a radius (and a cell) from its side.
  ASSERT_TRUE(withSolid.SamplePosition({-3.9f, 0, 0}, 0.5f, hit));
  // An unchanged x means the asked point itself is on the mesh, not merely near it.
  EXPECT_NEAR(hit.x, -3.9f, 0.01f);
}

TEST(NavMeshBuilderTest, RefusesInputItCannotBakeWithAClearReason) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    // Each case spoils one aspect of a level and settings that otherwise bake, so the reason found
    // must come from that change.
    std::function<void(sp::NavGeometry&, sp::NavBuildSettings&)> spoil;
    const char* expected;
  };
  const Case cases[] = {
      {"no triangles", [](sp::NavGeometry& g, sp::NavBuildSettings&) { g = {}; }, "no triangles"},
      {"index past the vertices", [](sp::NavGeometry& g, sp::NavBuildSettings&) { g.indices[4] = 9999; },
       "names vertex 9999"},
      {"negative index", [](sp::NavGeometry& g, sp::NavBuildSettings&) { g.indices[0] = -1; }, "names vertex -1"},
      {"partial triangle", [](sp::NavGeometry& g, sp::NavBuildSettings&) { g.indices.push_back(0); },
       "whole number of triangles"},
      {"vertex not a number", [nan](sp::NavGeometry& g, sp::NavBuildSettings&) { g.vertices[2].y = nan; },
       "not a finite"},
      {"solid not finite", [nan](sp::NavGeometry& g, sp::NavBuildSettings&) { g.solids[0].max.x = nan; }, "solid 0"},
      {"zero cell size", [](sp::NavGeometry&, sp::NavBuildSettings& s) { s.cellSize = 0; }, "cell size"},
      {"vertical slope", [](sp::NavGeometry&, sp::NavBuildSettings& s) { s.agentMaxSlope = 90; }, "slope"},
      {"negative tile size", [](sp::NavGeometry&, sp::NavBuildSettings& s) { s.tileSize = -4; }, "tile size"},
      {"flat bounds",
       [](sp::NavGeometry& g, sp::NavBuildSettings&) {
         g.boundsMin = {0, 0, 0};
         // Only X is too small: 0.1 units against a cell of 0.3.
         g.boundsMax = {0.1f, 5, 30};
       },
       "narrower than one cell"},
      {"too many tiles",
       [](sp::NavGeometry& g, sp::NavBuildSettings& s) {
         // 10,000 units at 0.3 per cell and 8 cells per tile come to about 4,167 tiles a side,
         // over 17 million in all.
         g.AddFloor({-5000, 0, -5000}, {5000, 0, 5000});
         s.tileSize = 8;
       },
       "tiles"},
      {"nothing walkable",
       [](sp::NavGeometry& g, sp::NavBuildSettings&) {
         g = {};
         g.vertices = {{0, 0, 0}, {0, 3, 0}, {0, 0, 3}}; // one upright triangle
         g.indices = {0, 1, 2};
         // The triangle has no width on X. Bounds 4 units wide keep this case from being refused
         // as too narrow.
         g.boundsMin = {-2, -1, -2};
         g.boundsMax = {2, 4, 5};
       },
       "no walkable ground"},
  };
  for (const Case& c : cases) {
    // Built anew for each case, so no damage carries over to the next.
    sp::NavGeometry g = TestLevel();
    sp::NavBuildSettings s = TestSettings();
    c.spoil(g, s);
    const auto r = sp::NavMeshBuilder::Build(g, s);
    EXPECT_FALSE(r.ok()) << c.name;
    EXPECT_TRUE(r.data.empty()) << c.name;
    EXPECT_NE(r.error.find(c.expected), std::string::npos) << c.name << ": " << r.error;
  }
}

TEST(NavMeshBuilderTest, BlobReaderRejectsDamagedBytes) {
  const auto& blob = navtest::TestBlob();
  // The untouched blob must unpack first, or the refusals below would prove nothing.
  ASSERT_TRUE(sp::NavMeshBlob::Unpack(blob).has_value());
  EXPECT_FALSE(sp::NavMeshBlob::Unpack({}).has_value());
  EXPECT_FALSE(sp::NavMeshBlob::Unpack(std::span(blob).first(blob.size() - 1)).has_value());
  // One byte too many is refused just as one too few is: the length must match exactly.
  auto longer = blob;
  longer.push_back(0);
  EXPECT_FALSE(sp::NavMeshBlob::Unpack(longer).has_value());
  auto wrongMagic = blob;
  // Flipping every bit changes the byte whatever its value was.
  wrongMagic[0] ^= 0xff;
  EXPECT_FALSE(sp::NavMeshBlob::Unpack(wrongMagic).has_value());
  // A tile size that runs past the end must not be read.
  auto hugeTile = blob;
  // Read as a little-endian signed number, the four bytes give 0x7fffffff, or 2,147,483,647. It is
  // positive, so a test for negative sizes alone would let it pass.
  hugeTile[40] = 0xff;
  hugeTile[41] = 0xff;
  hugeTile[42] = 0xff;
  hugeTile[43] = 0x7f;
  EXPECT_FALSE(sp::NavMeshBlob::Unpack(hugeTile).has_value());
}

} // namespace
