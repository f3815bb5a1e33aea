/*
 * Turns level triangles into a tiled Detour navigation mesh and packs the tiles into one blob.
 * Build checks the input through Validate, works out a shared Plan (grid, Recast settings,
 * triangles per tile), then lets workers take tile numbers from an atomic counter and run
 * BuildTile on each. The Plan must be complete before the first worker starts, because they read
 * it without a lock. Each worker writes to its own tile's slot, while the finished count and the
 * first error sit behind a mutex. After the workers end, non-empty tiles are gathered in grid
 * order and packed.
 */
#include "nav/NavMeshBuilder.hpp"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <glm/common.hpp>
#include <memory>
#include <mutex>
#include <thread>

#include "nav/NavMeshBlob.hpp"

namespace sp {

namespace {
// Detour's polygons carry at most this many vertices.
constexpr int kVertsPerPoly = DT_VERTS_PER_POLYGON;
// Poly flag every baked polygon gets; the default query filter includes it.
constexpr unsigned short kWalkFlag = 0x01;
// Most worker threads a bake starts of its own.
constexpr unsigned kMaxThreads = 8;
// Extra cells around each tile so walls just outside it still erode the edge correctly.
constexpr int kExtraBorderCells = 3;

// Recast objects come from its own allocator and must go back through the matching free call.
// Holding them in unique_ptr with these deleters lets BuildTile return early at any step without
// leaking.
struct HeightfieldFree {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactFree {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourFree {
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshFree {
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailFree {
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

bool Finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Smallest power of two not below v: 5 gives 8, 8 stays 8, and 1 or less gives 1.
int NextPow2(int v) {
  int p = 1;
  while (p < v) p <<= 1;
  return p;
}

// Exact for a power of two (8 gives 3); other values round up.
int Log2(int pow2) {
  int bits = 0;
  while ((1 << bits) < pow2) ++bits;
  return bits;
}

// Everything the tile bakes share; read-only while they run.
struct Plan {
  // Not owned: the caller's geometry has to stay alive and unchanged until Build has joined its
  // workers.
  const NavGeometry* geometry = nullptr;
  // The bounds inside stay zero here; BuildTile copies the config and fills in its own tile's.
  rcConfig base{};
  glm::vec3 bmin{0}, bmax{0};
  int tilesX = 0, tilesZ = 0;
  // Side of a square tile in world units, without the border.
  float tileWorld = 0;
  int maxPolysPerTile = 0;
  float agentHeight = 0, agentRadius = 0, agentClimb = 0;
  // Triangle indices (into geometry->indices / 3) touching each tile's padded area.
  std::vector<std::vector<int>> trianglesOfTile;
};

// Bake one tile; answers "" and fills out (empty when the tile has no walkable ground).
std::string BuildTile(const Plan& plan, int tx, int tz, std::vector<std::uint8_t>& out, int& polys) {
  // Tiles are numbered row by row along x, the same order Build uses when it sorts triangles and
  // splits a tile number into tx and tz.
  const std::vector<int>& tris = plan.trianglesOfTile[static_cast<std::size_t>(tz * plan.tilesX + tx)];
  if (tris.empty()) return {};
  rcContext ctx(false);
  rcConfig cfg = plan.base;
  // The box grows by the border on x and z to match cfg.width and cfg.height. With 64 cells of 0.5
  // and a border of 5, pad is 2.5 and the box is 32 + 5 = 37 units, or 74 cells. Height spans the
  // whole level, so neighbouring tiles round heights from the same base and meet at their shared
  // edge.
  const float pad = static_cast<float>(cfg.borderSize) * cfg.cs;
  cfg.bmin[0] = plan.bmin.x + static_cast<float>(tx) * plan.tileWorld - pad;
  cfg.bmin[1] = plan.bmin.y;
  cfg.bmin[2] = plan.bmin.z + static_cast<float>(tz) * plan.tileWorld - pad;
  cfg.bmax[0] = plan.bmin.x + static_cast<float>(tx + 1) * plan.tileWorld + pad;
  cfg.bmax[1] = plan.bmax.y;
  cfg.bmax[2] = plan.bmin.z + static_cast<float>(tz + 1) * plan.tileWorld + pad;

  const auto& geo = *plan.geometry;
  // Recast wants a flat float array, so this relies on the vertices being three packed floats
  // each. The full vertex list is shared; only the indices are narrowed to this tile.
  const float* verts = &geo.vertices.front().x;
  const int nverts = static_cast<int>(geo.vertices.size());
  std::vector<int> local;
  local.reserve(tris.size() * 3);
  for (int t : tris)
    for (int k = 0; k < 3; ++k) local.push_back(geo.indices[static_cast<std::size_t>(t) * 3 + k]);
  const int ntris = static_cast<int>(tris.size());
  // 0 is Recast's unwalkable area. The marking step raises triangles within the slope limit, and
  // steeper ones are still rasterised so they block the way.
  std::vector<unsigned char> areas(tris.size(), 0);

  const auto where = [&](const char* step) { return fmt::format("tile {},{}: {} failed", tx, tz, step); };
  std::unique_ptr<rcHeightfield, HeightfieldFree> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return where("creating the height field");
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nverts, local.data(), ntris, areas.data());
  if (!rcRasterizeTriangles(&ctx, verts, nverts, local.data(), areas.data(), ntris, *solid, cfg.walkableClimb))
    return where("rasterising");
  // The order matters: this filter can make low steps walkable again, which would undo the ledge
  // filter if it ran afterwards.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  std::unique_ptr<rcCompactHeightfield, CompactFree> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
    return where("compacting");
  // The compact field replaces it from here on, so its memory is freed early; several workers may
  // each hold one.
  solid.reset();
  // Carve solids before eroding, so agents also keep their radius away from them.
  for (const NavGeometry::Box& box : geo.solids) {
    // Floors are stored at whole cell heights and can be rounded up, so the box gets a margin to
    // catch a surface level with its top. With a cell height of 0.2, a box from 0 to 1 covers -0.1
    // to 1.2.
    const float lo[3] = {box.min.x, box.min.y - cfg.ch * 0.5f, box.min.z};
    const float hi[3] = {box.max.x, box.max.y + cfg.ch, box.max.z};
    rcMarkBoxArea(&ctx, lo, hi, RC_NULL_AREA, *chf);
  }
  // Pulls walkable ground back by the agent's radius, so later path searches can treat the agent
  // as a point. It has to come before the distance field and regions, which are built from what is
  // left.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return where("eroding");
  if (!rcBuildDistanceField(&ctx, *chf)) return where("the distance field");
  // The border size keeps the padding cells out of the regions, so polygons stop at the tile's
  // true edge.
  if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return where("regions");

  std::unique_ptr<rcContourSet, ContourFree> cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
    return where("contours");
  // Filtering and erosion can remove all the ground; that makes an empty tile, not an error.
  if (cset->nconts == 0) return {};
  std::unique_ptr<rcPolyMesh, PolyMeshFree> pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return where("polygons");
  std::unique_ptr<rcPolyMeshDetail, DetailFree> dmesh(rcAllocPolyMeshDetail());
  if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
    return where("the detail mesh");
  if (pmesh->npolys == 0) return {};
  if (pmesh->npolys > plan.maxPolysPerTile)
    return fmt::format("tile {},{} has {} polygons, more than the {} a tile may hold; use smaller tiles", tx, tz,
                       pmesh->npolys, plan.maxPolysPerTile);
  // Recast and Detour index vertices with 16 bits and reserve 0xffff, so Detour would refuse the
  // tile without saying why.
  if (pmesh->nverts >= 0xffff) return fmt::format("tile {},{} has too many vertices; use smaller tiles", tx, tz);
  for (int i = 0; i < pmesh->npolys; ++i) {
    // Recast marks walkable ground with its own area id; the game uses area 0 and one flag.
    pmesh->areas[i] = 0;
    // A polygon with no flags would fail the query filter's include test and could not be walked
    // on.
    pmesh->flags[i] = kWalkFlag;
  }

  // The pointers borrow from pmesh and dmesh, which must live until dtCreateNavMeshData has copied
  // them. Fields left zero mean no off-mesh links.
  dtNavMeshCreateParams params{};
  params.verts = pmesh->verts;
  params.vertCount = pmesh->nverts;
  params.polys = pmesh->polys;
  params.polyAreas = pmesh->areas;
  params.polyFlags = pmesh->flags;
  params.polyCount = pmesh->npolys;
  params.nvp = pmesh->nvp;
  params.detailMeshes = dmesh->meshes;
  params.detailVerts = dmesh->verts;
  params.detailVertsCount = dmesh->nverts;
  params.detailTris = dmesh->tris;
  params.detailTriCount = dmesh->ntris;
  // These are world units, unlike the cell counts in cfg.
  params.walkableHeight = plan.agentHeight;
  params.walkableRadius = plan.agentRadius;
  params.walkableClimb = plan.agentClimb;
  params.tileX = tx;
  params.tileY = tz;
  params.tileLayer = 0;
  // Bounds come from the polygon mesh because Recast has already taken the border off them; those
  // in cfg still include it.
  rcVcopy(params.bmin, pmesh->bmin);
  rcVcopy(params.bmax, pmesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) return where("packing the Detour tile");
  // Detour allocated the buffer, so it is copied out and returned with dtFree.
  out.assign(data, data + size);
  dtFree(data);
  polys = pmesh->npolys;
  return {};
}
} // namespace

// Returns the first problem found. Indices are checked here because Build and BuildTile look up
// vertices without testing the range.
std::string NavMeshBuilder::Validate(const NavGeometry& geometry, const NavBuildSettings& s) {
  if (geometry.vertices.empty() || geometry.indices.empty()) return "the geometry has no triangles";
  if (geometry.indices.size() % 3 != 0)
    return fmt::format("the geometry has {} indices, not a whole number of triangles", geometry.indices.size());
  for (std::size_t i = 0; i < geometry.vertices.size(); ++i)
    if (!Finite(geometry.vertices[i])) return fmt::format("vertex {} is not a finite number", i);
  const auto count = static_cast<long long>(geometry.vertices.size());
  for (std::size_t i = 0; i < geometry.indices.size(); ++i) {
    const int v = geometry.indices[i];
    if (v < 0 || v >= count)
      return fmt::format("triangle {} names vertex {}, but there are only {} vertices", i / 3, v, count);
  }
  for (std::size_t i = 0; i < geometry.solids.size(); ++i)
    if (!Finite(geometry.solids[i].min) || !Finite(geometry.solids[i].max))
      return fmt::format("solid {} is not finite", i);
  // Written as !(x > 0) rather than x <= 0 so that NaN, which fails every comparison, is refused
  // too. The checks below do the same.
  if (!(s.cellSize > 0) || !(s.cellHeight > 0)) return "cell size and cell height must be above 0";
  if (!(s.agentHeight > 0) || !(s.agentRadius >= 0) || !(s.agentMaxClimb >= 0))
    return "agent height must be above 0, radius and climb 0 or more";
  if (!(s.agentMaxSlope >= 0 && s.agentMaxSlope < 90)) return "agent slope must be from 0 to under 90 degrees";
  if (!(s.regionMinSize >= 0) || !(s.regionMergeSize >= 0) || !(s.edgeMaxLength >= 0) || !(s.edgeMaxError >= 0) ||
      !(s.detailSampleDistance >= 0) || !(s.detailSampleMaxError >= 0))
    return "region, edge and detail settings must be 0 or more";
  if (s.tileSize < 0) return "tile size must be 0 (one tile) or more";
  glm::vec3 bmin, bmax;
  geometry.Bounds(bmin, bmax);
  if (!Finite(bmin) || !Finite(bmax)) return "the bounds are not finite";
  // Guarantees at least one cell on both axes; otherwise Build would get a grid with no tiles.
  if (!(bmax.x - bmin.x >= s.cellSize) || !(bmax.z - bmin.z >= s.cellSize))
    return "the bounds are narrower than one cell on the ground plane";
  if ((bmax.y - bmin.y) / s.cellHeight > static_cast<float>(RC_SPAN_MAX_HEIGHT))
    return "the bounds are too tall for the cell height";
  return {};
}

NavBuildResult NavMeshBuilder::Build(const NavGeometry& geometry, const NavBuildSettings& s,
                                     const std::function<void(float)>& progress, int threads) {
  NavBuildResult result;
  // Calling an empty std::function throws, so a missing callback is skipped here.
  const auto report = [&](float p) {
    if (progress) progress(p);
  };
  report(0.0f);
  result.error = Validate(geometry, s);
  if (!result.error.empty()) return result;

  Plan plan;
  plan.geometry = &geometry;
  geometry.Bounds(plan.bmin, plan.bmax);
  int gw = 0, gh = 0;
  rcCalcGridSize(&plan.bmin.x, &plan.bmax.x, s.cellSize, &gw, &gh);
  // Size 0 makes one square tile as long as the longer side of the level.
  const int tileCells = s.tileSize > 0 ? s.tileSize : std::max(gw, gh);
  // Division rounding up: 130 cells in tiles of 64 give (130 + 63) / 64 = 3 tiles, the last partly
  // empty.
  plan.tilesX = (gw + tileCells - 1) / tileCells;
  plan.tilesZ = (gh + tileCells - 1) / tileCells;
  const int tileBits = Log2(NextPow2(plan.tilesX * plan.tilesZ));
  if (tileBits > kMaxTileBits) {
    result.error = fmt::format("the level needs {}x{} tiles, more than a mesh may hold; use bigger tiles", plan.tilesX,
                               plan.tilesZ);
    return result;
  }
  // Tile and polygon numbers share 22 bits of a 32-bit reference, since Detour insists on 10 for
  // its salt. Six tiles round up to 8, which takes 3 bits and leaves 19, or 524288 polygons a
  // tile; at the limit of 14 tile bits only 256 remain.
  plan.maxPolysPerTile = 1 << (22 - tileBits);
  plan.tileWorld = static_cast<float>(tileCells) * s.cellSize;
  plan.agentHeight = s.agentHeight;
  plan.agentRadius = s.agentRadius;
  plan.agentClimb = s.agentMaxClimb;

  rcConfig& cfg = plan.base;
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  // Height and radius round up and climb rounds down, so rounding never lets an agent through
  // where it does not fit. With cells of 0.5, height 1.8 becomes 4, climb 0.9 becomes 1 and radius
  // 0.6 becomes 2.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
  cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLength / s.cellSize);
  cfg.maxSimplificationError = s.edgeMaxError;
  // The setting is a side length in cells and Recast wants an area: 8 gives 64 cells.
  cfg.minRegionArea = static_cast<int>(s.regionMinSize * s.regionMinSize);
  cfg.mergeRegionArea = static_cast<int>(s.regionMergeSize * s.regionMergeSize);
  cfg.maxVertsPerPoly = kVertsPerPoly;
  cfg.tileSize = tileCells;
  cfg.borderSize = cfg.walkableRadius + kExtraBorderCells;
  cfg.width = tileCells + cfg.borderSize * 2;
  cfg.height = tileCells + cfg.borderSize * 2;
  // A distance of 0 turns off Recast's extra height samples; otherwise the setting counts cells
  // and is scaled to world units.
  cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0 : s.cellSize * s.detailSampleDistance;
  cfg.detailSampleMaxError = s.cellHeight * s.detailSampleMaxError;

  // Sort triangles into the tiles their footprint (with the border) touches.
  plan.trianglesOfTile.resize(static_cast<std::size_t>(plan.tilesX * plan.tilesZ));
  const float pad = static_cast<float>(cfg.borderSize) * cfg.cs;
  const int triCount = static_cast<int>(geometry.indices.size() / 3);
  for (int t = 0; t < triCount; ++t) {
    const glm::vec3& a = geometry.vertices[static_cast<std::size_t>(geometry.indices[static_cast<std::size_t>(t) * 3])];
    const glm::vec3& b =
        geometry.vertices[static_cast<std::size_t>(geometry.indices[static_cast<std::size_t>(t) * 3 + 1])];
    const glm::vec3& c =
        geometry.vertices[static_cast<std::size_t>(geometry.indices[static_cast<std::size_t>(t) * 3 + 2])];
    // The bounding box may list a triangle in a tile it misses, which is harmless because
    // rasterising clips it. With tiles of 32 and a pad of 2.5, a triangle from x 30 to 40 spans
    // 27.5 to 42.5 and goes into tiles 0 and 1.
    const glm::vec3 lo = glm::min(a, glm::min(b, c)), hi = glm::max(a, glm::max(b, c));
    const auto tileOf = [&](float v, float origin) {
      return static_cast<int>(std::floor((v - origin) / plan.tileWorld));
    };
    // Padding reaches past the level's edge, where floor gives -1, so the range is clamped to the
    // grid.
    const int x0 = std::max(0, tileOf(lo.x - pad, plan.bmin.x)),
              x1 = std::min(plan.tilesX - 1, tileOf(hi.x + pad, plan.bmin.x));
    const int z0 = std::max(0, tileOf(lo.z - pad, plan.bmin.z)),
              z1 = std::min(plan.tilesZ - 1, tileOf(hi.z + pad, plan.bmin.z));
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) plan.trianglesOfTile[static_cast<std::size_t>(z * plan.tilesX + x)].push_back(t);
  }

  const int total = plan.tilesX * plan.tilesZ;
  // Sized before any worker starts: the outer vectors never reallocate, so workers can fill
  // different slots without a lock.
  std::vector<std::vector<std::uint8_t>> tiles(static_cast<std::size_t>(total));
  std::vector<int> polys(static_cast<std::size_t>(total), 0);
  std::atomic<int> next{0};
  std::atomic<bool> failed{false};
  std::mutex mutex;
  std::condition_variable changed;
  int done = 0;
  std::string firstError;
  const auto work = [&] {
    // The counter hands out each tile once. After a failure, workers finish the tile in hand and
    // take no more.
    for (int i = next++; i < total && !failed; i = next++) {
      std::string err;
      // An exception leaving a thread's function would end the program, so it becomes an ordinary
      // error.
      try {
        err = BuildTile(plan, i % plan.tilesX, i / plan.tilesX, tiles[static_cast<std::size_t>(i)],
                        polys[static_cast<std::size_t>(i)]);
      } catch (const std::exception& e) {
        err = fmt::format("tile {},{}: {}", i % plan.tilesX, i / plan.tilesX, e.what());
      }
      std::lock_guard lock(mutex);
      // The exchange lets one error through. Setting the flag under the mutex also means the
      // waiting thread cannot miss the change between its test and its sleep.
      if (!err.empty() && !failed.exchange(true)) firstError = err;
      ++done;
      changed.notify_one();
    }
  };
#if defined(__EMSCRIPTEN__)
  // A page that is not cross-origin isolated has no threads: the tiles are built here.
  (void)threads;
  work();
  if (!failed) report(1.0f);
#else
  // hardware_concurrency may answer 0, hence the minimum of 1. A count given by the caller is not
  // held to kMaxThreads, but no more threads start than there are tiles.
  unsigned want = threads > 0 ? static_cast<unsigned>(threads)
                              : std::min(kMaxThreads, std::max(1u, std::thread::hardware_concurrency()));
  want = std::min(want, static_cast<unsigned>(total));
  std::vector<std::thread> pool;
  for (unsigned i = 0; i < want; ++i) pool.emplace_back(work);
  {
    // The caller's thread only waits and reports, so the callback never runs on a worker.
    std::unique_lock lock(mutex);
    int reported = 0;
    while (reported < total && !failed) {
      // Comparing counts copes with spurious wakeups and with several tiles ending at once;
      // progress then jumps ahead.
      changed.wait(lock, [&] { return done != reported || failed; });
      if (failed) break;
      reported = done;
      const float p = static_cast<float>(reported) / static_cast<float>(total);
      // The callback runs unlocked so a slow one does not hold up workers trying to record their
      // tiles.
      lock.unlock();
      report(p);
      lock.lock();
    }
  }
  // The workers hold references to locals of this function, and the results below are read without
  // the lock, so all must have ended first.
  for (auto& t : pool) t.join();
#endif
  if (failed) {
    result.error = firstError;
    return result;
  }

  NavMeshBlob::Params params;
  params.origin[0] = plan.bmin.x;
  params.origin[1] = plan.bmin.y;
  params.origin[2] = plan.bmin.z;
  params.tileWidth = plan.tileWorld;
  params.tileDepth = plan.tileWorld;
  // Counts empty tiles too, to agree with the bits set aside above.
  params.maxTiles = NextPow2(total);
  params.maxPolysPerTile = plan.maxPolysPerTile;
  std::vector<std::vector<std::uint8_t>> kept;
  // Walking in grid order keeps the blob independent of which worker finished first. Empty tiles
  // can be dropped because each Detour tile carries its own grid position.
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    if (tiles[i].empty()) continue;
    result.polyCount += polys[i];
    kept.push_back(std::move(tiles[i]));
  }
  if (kept.empty()) {
    result.error = "the geometry has no walkable ground for an agent of this size";
    return result;
  }
  result.tileCount = static_cast<int>(kept.size());
  result.data = NavMeshBlob::Pack(params, kept);
  report(1.0f);
  return result;
}

} // namespace sp
