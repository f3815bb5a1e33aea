// The zone world's props: the levels' cover stands where the layouts put it, no scattered prop
// falls on it, and it is carved out of the navigation geometry with the rest.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vector_relational.hpp>

#include "app/BuildPaths.hpp"
#include "nav/NavGeometry.hpp"
#include "scenes/LevelLayout.hpp"
#include "scenes/ZoneWorld.hpp"

namespace {
using scenes::ZoneProp;
using scenes::ZoneWorld;

// A prop's turned box as an axis-aligned box on the ground (x and z).
struct Flat {
  // The second component holds world z, since the box lies flat on the ground.
  glm::vec2 min, max;
};

// Finds the smallest upright box around the turned prop. A box 4 by 1 turned by 90 degrees has c =
// 0 and s = 1, giving half sizes 0.5 and 2; at 45 degrees both are about 1.77. The result is never
// smaller than the prop, so two props whose bounds stay apart are apart themselves.
Flat FlatBounds(const ZoneProp& p) {
  const glm::vec3 size = ZoneWorld::BoxOf(p.kind) * p.scale;
  const float c = std::abs(std::cos(glm::radians(p.yawDegrees))), s = std::abs(std::sin(glm::radians(p.yawDegrees)));
  const glm::vec2 half{(size.x * c + size.z * s) * 0.5f, (size.x * s + size.z * c) * 0.5f};
  const glm::vec2 at{p.position.x, p.position.z};
  return {at - half, at + half};
}

// The comparisons are strict, so boxes that only touch along an edge do not overlap.
bool Overlap(const Flat& a, const Flat& b) {
  return a.max.x > b.min.x && b.max.x > a.min.x && a.max.y > b.min.y && b.max.y > a.min.y;
}

// Compares floats exactly, which holds only if Props hands cover through unchanged and scatters
// the same way on each call. Scale is not compared.
bool Same(const ZoneProp& a, const ZoneProp& b) {
  return a.kind == b.kind && a.position == b.position && a.yawDegrees == b.yawDegrees;
}

// The file is parsed on the first call and the result kept for later ones.
const scenes::LevelLayouts& Shipped() {
  static const scenes::LevelLayouts layouts = scenes::LoadLevelLayouts(std::string(app::ContentDir()) + "/levels.json");
  return layouts;
}

TEST(ZoneWorldTest, EveryZoneStandsItsLevelsCoverAndNoScatteredPropOnIt) {
  std::size_t placed = 0;
  for (const scenes::LevelLayout& l : Shipped().levels) placed += l.cover.size();
  ASSERT_GT(placed, 100u) << "the shipped levels put cover by their combat positions";
  std::size_t built = 0;
  for (int zone = 0; zone < ZoneWorld::kZoneCount; ++zone) {
    SCOPED_TRACE(ZoneWorld::Name(zone));
    // Cover and clear points both come from the zone's levels and then steer the scattering: Props
    // leaves room for them and appends the cover after the scattered props.
    const std::vector<ZoneProp> cover = ZoneWorld::CoverOf(Shipped(), zone);
    const std::vector<glm::vec3> clear = ZoneWorld::KeepClear(Shipped(), zone);
    const std::vector<ZoneProp> props = ZoneWorld::Props(zone, clear, cover);
    // Also keeps the unsigned subtraction below from wrapping around.
    ASSERT_GE(props.size(), cover.size());
    const std::size_t scattered = props.size() - cover.size();
    // At least three quarters of the props scattered without cover must remain: of 100, 75.
    // Multiplying both sides avoids the rounding of an integer division.
    EXPECT_GE(scattered * 4, ZoneWorld::Props(zone, clear).size() * 3) << "the zone keeps most of its scenery";
    for (std::size_t k = 0; k < cover.size(); ++k) {
      // The cover follows the scattered props in its own order, so piece k is found at scattered +
      // k.
      EXPECT_TRUE(Same(props[scattered + k], cover[k])) << k;
      const glm::vec3 local = cover[k].position - scenes::ZoneOrigin(zone);
      // Measured from the zone's origin, no piece may be centred beyond the zone's edge.
      EXPECT_LE(std::max(std::abs(local.x), std::abs(local.z)), scenes::kZoneSize * 0.5f) << k;
    }
    for (std::size_t i = 0; i < scattered; ++i)
      for (const ZoneProp& c : cover)
        EXPECT_FALSE(Overlap(FlatBounds(props[i]), FlatBounds(c)))
            << ZoneWorld::KindName(props[i].kind) << " scattered onto the cover " << ZoneWorld::KindName(c.kind)
            << " at " << c.position.x << ", " << c.position.z;
    built += cover.size();
  }
  // Adding up the zones must give the total of all levels, so no piece is lost or built in two
  // zones.
  EXPECT_EQ(built, placed);
}

TEST(ZoneWorldTest, AScatteredPropThatWouldFallOnCoverIsLeftOutAndTheRestStay) {
  // The scatter of zone 3 with nothing to avoid, as the baseline for the run with the log.
  const std::vector<ZoneProp> bare = ZoneWorld::Props(3, {});
  ASSERT_GT(bare.size(), 10u);
  // A log laid right where the fifth scattered prop would stand.
  ZoneProp log{ZoneProp::Kind::Log, bare[4].position, 30.0f, glm::vec3(1.0f)};
  const std::vector<ZoneProp> with = ZoneWorld::Props(3, {}, {log});
  ASSERT_FALSE(with.empty());
  EXPECT_TRUE(Same(with.back(), log));
  // Stops before the last entry, which is the log itself.
  for (std::size_t i = 0; i + 1 < with.size(); ++i) {
    EXPECT_FALSE(Same(with[i], bare[4]));
    EXPECT_FALSE(Overlap(FlatBounds(with[i]), FlatBounds(log))) << i;
  }
  // Only props near the log go: the scatter does not reshuffle.
  EXPECT_GE(with.size(), bare.size() - 3);
  EXPECT_TRUE(Same(with[0], bare[0]));
}

TEST(ZoneWorldTest, KeepClearHoldsWhatPlayersAndGroundEnemiesNeedInWorldPositions) {
  // Level 6 belongs to zone 1. Each thing in it has a position of its own, so a missing point
  // shows which kind was left out.
  const std::string level = R"({"index": 6, "start": [1, 0, -60],
      "firstGroup": {"enemies": [{"at": [2, 0, -20], "destination": 1, "combat": [3, 0, -25]},
                                 {"kind": "heli", "model": "Heli", "at": [9, 24, 70], "combat": [9, 14, 0]}],
                     "drums": [[4, 0, -22]]},
      "triggers": [{"center": [5, 1, -30]}], "checkpoints": [{"center": [6, 1, -45]}],
      "crates": [{"at": [7, 0, -30], "rounds": 60}],
      "cover": [{"kind": "Sandbags", "at": [3, 0, -26.5], "yaw": 180}]})";
  std::string text = "{\"levels\": [";
  // Builds all 30 levels: number 6 is the one above and the others have only an index and a start.
  for (int n = 0; n < 30; ++n)
    text += (n ? "," : "") + (n == 6 ? level : "{\"index\": " + std::to_string(n) + ", \"start\": [0, 0, 0]}");
  const scenes::LevelLayouts layouts = scenes::ParseLevelLayouts(text + "]}", "levels.json");
  ASSERT_TRUE(layouts.errors.empty()) << layouts.errors.front();
  const glm::vec3 origin = scenes::ZoneOrigin(1);
  const std::vector<glm::vec3> clear = ZoneWorld::KeepClear(layouts, 1);
  // Looks for the point in world coordinates, as the layout's local position plus the zone's
  // origin. Equality is exact, so a point that was rounded or shifted is not found.
  auto has = [&](glm::vec3 local) { return std::find(clear.begin(), clear.end(), origin + local) != clear.end(); };
  for (glm::vec3 p : {glm::vec3(1, 0, -60), glm::vec3(2, 0, -20), glm::vec3(3, 0, -25), glm::vec3(4, 0, -22),
                      glm::vec3(5, 1, -30), glm::vec3(6, 1, -45), glm::vec3(7, 0, -30)})
    EXPECT_TRUE(has(p)) << p.x << ", " << p.z;
  EXPECT_FALSE(has(glm::vec3(9, 24, 70))) << "a helicopter flies over whatever stands there";
  EXPECT_TRUE(ZoneWorld::KeepClear(layouts, 2).size() == 5u * 2u) << "another zone: only starts and targets";

  const std::vector<ZoneProp> cover = ZoneWorld::CoverOf(layouts, 1);
  ASSERT_EQ(cover.size(), 1u);
  EXPECT_EQ(cover[0].kind, ZoneProp::Kind::Sandbags);
  EXPECT_EQ(cover[0].position, origin + glm::vec3(3, 0, -26.5f));
  // The piece belongs to level 6 only, so zone 0, with levels 0 to 4, gets none.
  EXPECT_TRUE(ZoneWorld::CoverOf(layouts, 0).empty());

  // Carved into the navigation geometry: a solid over the cover's ground, as tall as the bags.
  sp::NavGeometry geometry;
  ZoneWorld::AddToNavigation(geometry, 1, ZoneWorld::Props(1, clear, cover));
  bool carved = false;
  for (const sp::NavGeometry::Box& b : geometry.solids) {
    const glm::vec3 at = cover[0].position + glm::vec3(0, 0.5f, 0);
    // One solid has to contain a point half a unit above the cover's position and end at the
    // height of the sandbags' box. The height tells it from some taller prop that happens to reach
    // over the same spot.
    carved = carved || (glm::all(glm::lessThanEqual(b.min, at)) && glm::all(glm::lessThanEqual(at, b.max)) &&
                        std::abs(b.max.y - ZoneWorld::BoxOf(ZoneProp::Kind::Sandbags).y) < 1e-4f);
  }
  EXPECT_TRUE(carved);
}

} // namespace
