// The baked-mesh cache: hits without a bake, damaged files baked again and overwritten,
// write failures that leave the game running.

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "core/DebugLog.hpp"
#include "nav/NavMeshCache.hpp"
#include "nav/NavigationSystem.hpp"
#include "platform/nav/NavFixture.hpp"

namespace {
using navtest::TestLevel;
using navtest::TestSettings;

// Binary mode keeps the bytes as they are on disk, which the exact comparisons below rely on. A
// file that can't be opened gives an empty vector, not an error.
std::vector<std::uint8_t> ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncating matters because several cases write fewer bytes than the file held, and a leftover
// tail would change what the cache reads. The stream flushes and closes when the function returns,
// so the next load sees the whole file.
void WriteAll(const std::filesystem::path& p, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class NavMeshCacheTest : public ::testing::Test {
protected:
  // The log history is shared by the whole process, so without this the exact message counts would
  // include lines from earlier tests.
  void SetUp() override { sp::DebugLog::Get().ClearHistory(); }
  sptest::TempDir dir_;
  // Silences the output for the length of each test. Muted messages still reach the history, which
  // is why they can be counted.
  sp::ScopedLogMute mute_;
};

TEST_F(NavMeshCacheTest, SecondRequestReadsTheFileInsteadOfBaking) {
  sp::NavMeshCache cache(dir_.path());
  const auto first = cache.GetOrBuild(TestLevel(), TestSettings());
  ASSERT_TRUE(first.ok()) << first.error;
  EXPECT_FALSE(first.fromCache);
  const auto file = cache.PathFor(sp::NavMeshCache::Key(TestLevel(), TestSettings()));
  EXPECT_EQ(file.parent_path(), dir_.path() / "navmesh");
  EXPECT_EQ(file.filename().string().size(), 16u + 4u); // 16 hex digits and ".bin"
  ASSERT_TRUE(std::filesystem::exists(file));

  // A fresh cache object, as on the next run of the game.
  sp::NavMeshCache again(dir_.path());
  // Starts at 0 so that the check for 1 proves a cache hit also reports completion, though nothing
  // is baked.
  float lastProgress = 0;
  const auto second = again.GetOrBuild(TestLevel(), TestSettings(), [&](float p) { lastProgress = p; });
  ASSERT_TRUE(second.ok());
  EXPECT_TRUE(second.fromCache);
  EXPECT_EQ(again.builds(), 0);
  EXPECT_EQ(again.hits(), 1);
  // The cached mesh must equal the baked one byte for byte, not merely be usable.
  EXPECT_EQ(second.data, first.data);
  EXPECT_EQ(second.tileCount, first.tileCount);
  EXPECT_EQ(lastProgress, 1.0f);
  // The history spans both requests, so one "baked" line means the first request baked and the
  // second did not.
  EXPECT_EQ(sp::DebugLog::Get().CountContaining("navmesh: baked"), 1u);
  EXPECT_EQ(sp::DebugLog::Get().CountContaining("from the cache"), 1u);
}

TEST_F(NavMeshCacheTest, KeyFollowsGeometryAndSettings) {
  // Each variant below changes one input of the key and leaves the rest equal to the base. An
  // input missing from the key would let a stale mesh be served after that input was edited.
  const auto base = sp::NavMeshCache::Key(TestLevel(), TestSettings());
  EXPECT_EQ(base, sp::NavMeshCache::Key(TestLevel(), TestSettings()));
  auto moved = TestLevel();
  // One vertex shifted by a hundredth of a unit is enough to need a new key.
  moved.vertices.back().x += 0.01f;
  auto radius = TestSettings();
  radius.agentRadius = 0.6f;
  auto tiles = TestSettings();
  tiles.tileSize = 48;
  auto bounds = TestLevel();
  bounds.boundsMin = {-30, -1, -30};
  bounds.boundsMax = {30, 5, 30};
  EXPECT_NE(base, sp::NavMeshCache::Key(moved, TestSettings()));
  EXPECT_NE(base, sp::NavMeshCache::Key(TestLevel(), radius));
  EXPECT_NE(base, sp::NavMeshCache::Key(TestLevel(), tiles));
  EXPECT_NE(base, sp::NavMeshCache::Key(bounds, TestSettings()));
  auto hollow = TestLevel();
  hollow.solids.clear();
  EXPECT_NE(base, sp::NavMeshCache::Key(hollow, TestSettings()));

  sp::NavMeshCache cache(dir_.path());
  ASSERT_TRUE(cache.GetOrBuild(TestLevel(), TestSettings()).ok());
  // The other radius leads to another key and so another file, which makes this a miss although
  // the same level was just stored: two builds in all.
  const auto other = cache.GetOrBuild(TestLevel(), radius);
  EXPECT_FALSE(other.fromCache);
  EXPECT_EQ(cache.builds(), 2);
}

TEST_F(NavMeshCacheTest, DamagedFileIsBakedAgainLoggedOnceAndOverwritten) {
  const auto key = sp::NavMeshCache::Key(TestLevel(), TestSettings());
  sp::NavMeshCache seed(dir_.path());
  const auto good = seed.GetOrBuild(TestLevel(), TestSettings());
  ASSERT_TRUE(good.ok());
  const auto file = seed.PathFor(key);
  const auto original = ReadAll(file);
  // The cases below index into the header and spoil bytes behind it, so the seed file must hold
  // more than a bare header.
  ASSERT_GT(original.size(), sp::NavMeshCache::kHeaderBytes);

  // Each case edits a fresh copy of the good file in place. The reason is a fragment of the log
  // line, which shows that the intended check refused the file and not some other one.
  struct Case {
    const char* name;
    std::function<void(std::vector<std::uint8_t>&)> spoil;
    const char* reason;
  };
  // The checksum covers only the bytes after the header, so the edits at bytes 0, 4 and 8 need
  // checks of their own. The shortened file must be reported by its length, which means the length
  // is compared before the checksum.
  const Case cases[] = {
      {"flipped mesh byte", [](auto& b) { b[b.size() / 2] ^= 0x5a; }, "checksum"},
      {"cut short", [](auto& b) { b.resize(b.size() - 100); }, "bytes but holds"},
      {"shorter than the header", [](auto& b) { b.resize(10); }, "shorter than its header"},
      {"empty", [](auto& b) { b.clear(); }, "shorter than its header"},
      {"foreign file", [](auto& b) { b[0] = 'X'; }, "not a navigation-mesh cache file"},
      {"older format", [](auto& b) { b[4] = 0; }, "format version"},
      {"another level's key", [](auto& b) { b[8] ^= 1; }, "another level"},
  };
  for (const Case& c : cases) {
    auto bytes = original;
    c.spoil(bytes);
    WriteAll(file, bytes);
    // Cleared for each case, otherwise the counts of exactly one would add up over the loop.
    sp::DebugLog::Get().ClearHistory();
    sp::NavMeshCache cache(dir_.path());
    const auto r = cache.GetOrBuild(TestLevel(), TestSettings());
    ASSERT_TRUE(r.ok()) << c.name;
    EXPECT_FALSE(r.fromCache) << c.name;
    EXPECT_EQ(cache.builds(), 1) << c.name;
    EXPECT_EQ(r.data, good.data) << c.name;
    EXPECT_EQ(sp::DebugLog::Get().CountContaining("baking it again"), 1u) << c.name;
    EXPECT_EQ(sp::DebugLog::Get().CountContaining(c.reason), 1u) << c.name;
    // Comparing with the first file works because baking the same input gives the same bytes and
    // the header holds nothing that varies between runs.
    EXPECT_EQ(ReadAll(file), original) << c.name << ": the damaged file was not overwritten";
    // And the rewritten file serves the next load.
    sp::NavMeshCache next(dir_.path());
    EXPECT_TRUE(next.GetOrBuild(TestLevel(), TestSettings()).fromCache) << c.name;
  }
}

TEST_F(NavMeshCacheTest, WriteFailureIsLoggedAndTheMeshIsStillUsed) {
  // A plain file where the cache folder should be: nothing can be written under it.
  const auto blocked = dir_.path() / "blocked";
  WriteAll(blocked, {1, 2, 3});
  sp::NavMeshCache cache(blocked);
  const auto r = cache.GetOrBuild(TestLevel(), TestSettings());
  ASSERT_TRUE(r.ok());
  EXPECT_FALSE(r.data.empty());
  // Checked before the second load, which tries to write again.
  EXPECT_EQ(sp::DebugLog::Get().CountContaining("could not write cache file"), 1u);
  // Each later load bakes again but still works.
  const auto again = cache.GetOrBuild(TestLevel(), TestSettings());
  EXPECT_TRUE(again.ok());
  // The mesh is not kept in memory after a failed write, so the same cache object bakes for both
  // requests.
  EXPECT_EQ(cache.builds(), 2);
}

TEST_F(NavMeshCacheTest, NoCacheFolderMeansBakeEveryTimeQuietly) {
  // An empty path means no folder at all. Unlike the blocked folder above, no write is attempted,
  // so there is no failure to log.
  sp::NavMeshCache cache({});
  EXPECT_TRUE(cache.GetOrBuild(TestLevel(), TestSettings()).ok());
  EXPECT_TRUE(cache.GetOrBuild(TestLevel(), TestSettings()).ok());
  EXPECT_EQ(cache.builds(), 2);
  EXPECT_EQ(sp::DebugLog::Get().CountContaining("could not write"), 0u);
}

TEST_F(NavMeshCacheTest, PrepareHelperAnswersTheMeshOrNothing) {
  const auto blob = sp::NavigationSystem::PrepareNavMesh(TestLevel(), TestSettings(), dir_.path());
  // The helper goes through the cache, yet must return the same bytes as the fixture's mesh.
  EXPECT_EQ(blob, navtest::TestBlob());
  EXPECT_TRUE(std::filesystem::exists(dir_.path() / "navmesh"));
  sp::NavGeometry broken = TestLevel();
  // One extra index means the list no longer divides into whole triangles, so the bake fails and
  // the helper answers with an empty vector.
  broken.indices.push_back(1);
  EXPECT_TRUE(sp::NavigationSystem::PrepareNavMesh(broken, TestSettings(), dir_.path()).empty());
  EXPECT_EQ(sp::DebugLog::Get().CountContaining("navmesh: bake failed"), 1u);
}

} // namespace

namespace {
// A cache file whose tiles lie about themselves, with the file's checksum made right again:
// a huge link count once crashed Detour while it added the tile.
TEST_F(NavMeshCacheTest, ACraftedTileIsRefusedBeforeDetourSeesItAndTheMeshIsBakedAgain) {
  const auto key = sp::NavMeshCache::Key(TestLevel(), TestSettings());
  sp::NavMeshCache seed(dir_.path());
  const auto good = seed.GetOrBuild(TestLevel(), TestSettings());
  ASSERT_TRUE(good.ok());
  const auto file = seed.PathFor(key);
  const auto original = ReadAll(file);
  // Cache header (32 bytes), mesh header (40), the first tile's size (4), then its Detour data.
  constexpr std::size_t kTile = sp::NavMeshCache::kHeaderBytes + 40 + 4;
  constexpr std::size_t kTileHeader = 100; // Detour's tile header, padded to 4 bytes
  std::int32_t vertCount = 0;
  // Detour's tile header holds the polygon count at byte 24, the vertex count at 28 and the link
  // limit at 32. Copying avoids reading an integer through a pointer that may not be aligned.
  std::memcpy(&vertCount, original.data() + kTile + 28, 4);
  // The vertices follow the tile header as three floats each, and the polygons come after them.
  // With 10 vertices the first polygon would start at 76 + 100 + 120 = 296.
  const std::size_t firstPoly =
      kTile + kTileHeader + ((static_cast<std::size_t>(vertCount) * 12 + 3) & ~std::size_t{3});
  struct Case {
    const char* name;
    std::size_t at;      // byte offset in the file
    std::uint32_t value; // written there, little-endian, in `bytes` bytes
    int bytes;
    const char* reason;
  };
  // Within a Detour polygon the corner indices start at byte 4, the neighbours at 16, and the
  // corner count is the byte at 30. A polygon has at most six corners, so seven is out of range.
  // The last case writes a NaN over the x of the first vertex.
  const Case cases[] = {
      {"huge link count", kTile + 32, 0x7fffffff, 4, "asks for"},
      {"no links", kTile + 32, 0, 4, "counts do not fit"},
      {"huge polygon count", kTile + 24, 0x00ffffff, 4, "counts do not fit"},
      {"tile far off the grid", kTile + 8, 0x7fffffff, 4, "outside the tile grid"},
      {"vertex past the tile's", firstPoly + 4, 0xffff, 2, "names a vertex past"},
      {"neighbour past the tile's", firstPoly + 16, 0x7fff, 2, "names a neighbour past"},
      {"seven corners", firstPoly + 30, 7, 1, "corners"},
      {"vertex not a number", kTile + kTileHeader, 0x7fc00000, 4, "not finite"},
  };
  for (const Case& c : cases) {
    auto bytes = original;
    std::memcpy(bytes.data() + c.at, &c.value, static_cast<std::size_t>(c.bytes));
    // The sum is taken again after the edit, over everything behind the header. Otherwise each
    // case would stop at the checksum and never reach the tile checks.
    const std::uint64_t sum = sp::NavMeshCache::Hash(
        {bytes.data() + sp::NavMeshCache::kHeaderBytes, bytes.size() - sp::NavMeshCache::kHeaderBytes});
    // The checksum fills the last 8 bytes of the 32-byte header, from 24 to 31.
    std::memcpy(bytes.data() + 24, &sum, sizeof sum);
    WriteAll(file, bytes);
    sp::DebugLog::Get().ClearHistory();
    sp::NavMeshCache cache(dir_.path());
    const auto r = cache.GetOrBuild(TestLevel(), TestSettings());
    ASSERT_TRUE(r.ok()) << c.name;
    EXPECT_FALSE(r.fromCache) << c.name;
    EXPECT_EQ(r.data, good.data) << c.name;
    EXPECT_EQ(sp::DebugLog::Get().CountContaining(c.reason), 1u)
        << c.name << ": " << ::testing::PrintToString(sp::DebugLog::Get().Last(2));
    // Handed straight to the navigation system, the same mesh is refused, not loaded.
    sp::NavigationSystem nav;
    // This path skips the cache header and its checksum, so the refusal has to come from checks on
    // the mesh itself.
    EXPECT_FALSE(
        nav.SetNavMesh({bytes.data() + sp::NavMeshCache::kHeaderBytes, bytes.size() - sp::NavMeshCache::kHeaderBytes}))
        << c.name;
  }
}
} // namespace
