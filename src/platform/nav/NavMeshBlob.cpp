/*
 * Packs baked tiles into one byte string and reads it back, refusing input that does not hold
 * together. Pack writes a fixed header, then each tile as a 32-bit size followed by its Detour
 * bytes. Unpack walks the same layout with one running offset, hands each tile to CheckTile and
 * collects spans into the caller's bytes, so those must outlive the View. CheckTile works from the
 * tile's own header: counts first, then section sizes, and only then the contents, because each
 * stage relies on the one before.
 */
#include "nav/NavMeshBlob.hpp"

#include <DetourNavMesh.h>
#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>
#include <tuple>

namespace sp {

namespace {
constexpr std::uint32_t kMagic = 0x4D4E5053; // "SPNM" little-endian
// magic, version, origin x3, tile width, tile depth, max tiles, max polys, tile count
constexpr std::size_t kHeaderBytes = 4 * 10;

// Appends the raw bytes of v in the machine's own byte order, which Take mirrors.
template <class T>
void Put(std::vector<std::uint8_t>& out, T v) {
  const auto at = out.size();
  out.resize(at + sizeof(T));
  std::memcpy(out.data() + at, &v, sizeof(T));
}

template <class T>
bool Take(std::span<const std::uint8_t> in, std::size_t& at, T& v) {
  // at never passes the end, so the subtraction cannot wrap; on failure neither at nor v changes.
  if (in.size() - at < sizeof(T)) return false;
  std::memcpy(&v, in.data() + at, sizeof(T));
  at += sizeof(T);
  return true;
}
} // namespace

std::vector<std::uint8_t> NavMeshBlob::Pack(const Params& params, const std::vector<std::vector<std::uint8_t>>& tiles) {
  // Reserving the exact size avoids regrowth: tiles of 100 and 60 bytes give 40 + 104 + 64 = 208.
  std::size_t total = kHeaderBytes;
  for (const auto& t : tiles) total += 4 + t.size();
  std::vector<std::uint8_t> out;
  out.reserve(total);
  Put(out, kMagic);
  Put(out, kVersion);
  for (float o : params.origin) Put(out, o);
  Put(out, params.tileWidth);
  Put(out, params.tileDepth);
  Put(out, static_cast<std::int32_t>(params.maxTiles));
  Put(out, static_cast<std::int32_t>(params.maxPolysPerTile));
  Put(out, static_cast<std::uint32_t>(tiles.size()));
  for (const auto& t : tiles) {
    Put(out, static_cast<std::uint32_t>(t.size()));
    out.insert(out.end(), t.begin(), t.end());
  }
  return out;
}

namespace {
// Bytes of a section of a tile, as Detour lays the tile out: each one padded to 4 bytes.
std::uint64_t Section(std::uint64_t elementBytes, int count) {
  // Rounds up to a multiple of 4: 3 elements of 10 bytes take 30, padded to 32. The 64-bit product
  // of a small struct size and an int count cannot overflow, but count must not be negative.
  return (elementBytes * static_cast<std::uint64_t>(count) + 3) & ~std::uint64_t{3};
}

// Far beyond any level, small enough that Detour's squared distances stay finite (a distance
// that overflows to infinity leaves its nearest-edge search without an edge, and it crashes).
constexpr float kMaxCoordinate = 1e6f;

// At the limit a squared distance is around 1e13, far below the largest float.
bool Bounded(float v) { return std::abs(v) <= kMaxCoordinate; } // false for NaN as well

bool Finite(const float* v, int n) {
  for (int i = 0; i < n; ++i)
    if (!Bounded(v[i])) return false;
  return true;
}

// A detail triangle flag with one of its three edges on the polygon's boundary.
constexpr unsigned kAnyBoundaryEdge =
    DT_DETAIL_EDGE_BOUNDARY | (DT_DETAIL_EDGE_BOUNDARY << 2) | (DT_DETAIL_EDGE_BOUNDARY << 4);

// Reads one element of a section without assuming the bytes are aligned for it.
template <class T>
T At(const std::uint8_t* section, std::size_t i) {
  T v;
  std::memcpy(&v, section + i * sizeof(T), sizeof(T));
  return v;
}
} // namespace

// reason is written only on failure.
bool NavMeshBlob::CheckTile(std::span<const std::uint8_t> tile, int maxPolysPerTile, std::string& reason) {
  const auto fail = [&reason](std::string why) {
    reason = std::move(why);
    return false;
  };
  if (tile.size() < sizeof(dtMeshHeader)) return fail("a tile is shorter than its header");
  dtMeshHeader h;
  // Copied out because the span may start at any address, aligned or not.
  std::memcpy(&h, tile.data(), sizeof h);
  if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION)
    return fail("a tile is not Detour data of this version");
  // Widened to long long first, as the absolute value of the smallest int does not fit in an int.
  if (std::abs(static_cast<long long>(h.x)) > kMaxTileCoordinate ||
      std::abs(static_cast<long long>(h.y)) > kMaxTileCoordinate || h.layer < 0 || h.layer > kMaxTileCoordinate)
    return fail("a tile lies outside the tile grid");
  // The loops below index by these rules: ground polygons fill 0 to offMeshBase - 1, off-mesh
  // links the rest, and each ground polygon has a detail mesh. With 10 polygons and offMeshBase 8
  // there must be exactly 2 links and at least 8 detail meshes.
  if (h.polyCount <= 0 || h.polyCount > maxPolysPerTile || h.vertCount <= 0 || h.maxLinkCount <= 0 ||
      h.detailMeshCount < 0 || h.detailVertCount < 0 || h.detailTriCount < 0 || h.bvNodeCount < 0 ||
      h.offMeshConCount < 0 || h.offMeshBase < 0 || h.offMeshBase > h.polyCount ||
      h.offMeshConCount != h.polyCount - h.offMeshBase || h.detailMeshCount < h.offMeshBase)
    return fail("a tile's counts do not fit together");
  if (!Finite(h.bmin, 3) || !Finite(h.bmax, 3) || !Bounded(h.bvQuantFactor) || !Bounded(h.walkableHeight) ||
      !Bounded(h.walkableRadius) || !Bounded(h.walkableClimb))
    return fail("a tile's header holds a number that is not finite");

  // Off-mesh links are the last polygons; the ground ones before them each have a detail mesh.
  // The sections in Detour's order; their sizes must add up to no more than the tile holds.
  const std::uint64_t header = Section(sizeof(dtMeshHeader), 1);
  const std::uint64_t verts = Section(sizeof(float) * 3, h.vertCount);
  const std::uint64_t polys = Section(sizeof(dtPoly), h.polyCount);
  const std::uint64_t links = Section(sizeof(dtLink), h.maxLinkCount);
  const std::uint64_t detailMeshes = Section(sizeof(dtPolyDetail), h.detailMeshCount);
  const std::uint64_t detailVerts = Section(sizeof(float) * 3, h.detailVertCount);
  const std::uint64_t detailTris = Section(4, h.detailTriCount);
  const std::uint64_t bvNodes = Section(sizeof(dtBVNode), h.bvNodeCount);
  const std::uint64_t offMesh = Section(sizeof(dtOffMeshConnection), h.offMeshConCount);
  const std::uint64_t total =
      header + verts + polys + links + detailMeshes + detailVerts + detailTris + bvNodes + offMesh;
  // Past this point each section lies inside the tile, so the offsets below may be used. Extra
  // bytes after the last section are allowed.
  if (total > tile.size())
    return fail(fmt::format("a tile's header asks for {} bytes but the tile holds {}", total, tile.size()));

  const std::uint8_t* vertsAt = tile.data() + header;
  const std::uint8_t* polysAt = vertsAt + verts;
  const std::uint8_t* detailMeshesAt = polysAt + polys + links;
  const std::uint8_t* detailVertsAt = detailMeshesAt + detailMeshes;
  const std::uint8_t* detailTrisAt = detailVertsAt + detailVerts;
  const std::uint8_t* bvNodesAt = detailTrisAt + detailTris;
  const std::uint8_t* offMeshAt = bvNodesAt + bvNodes;

  for (int i = 0; i < 3 * h.vertCount; ++i)
    if (!Bounded(At<float>(vertsAt, static_cast<std::size_t>(i))))
      return fail("a tile vertex is not finite or too far out");
  for (int i = 0; i < 3 * h.detailVertCount; ++i)
    if (!Bounded(At<float>(detailVertsAt, static_cast<std::size_t>(i))))
      return fail("a tile detail vertex is not finite or too far out");

  for (int i = 0; i < h.polyCount; ++i) {
    const auto p = At<dtPoly>(polysAt, static_cast<std::size_t>(i));
    const bool offMeshPoly = i >= h.offMeshBase && i < h.offMeshBase + h.offMeshConCount;
    const int type = p.getType();
    if (type != (offMeshPoly ? DT_POLYTYPE_OFFMESH_CONNECTION : DT_POLYTYPE_GROUND))
      return fail(fmt::format("tile polygon {} has the wrong type", i));
    if (p.vertCount > DT_VERTS_PER_POLYGON || p.vertCount < (offMeshPoly ? 2 : 3))
      return fail(fmt::format("tile polygon {} has {} corners", i, p.vertCount));
    for (int j = 0; j < p.vertCount; ++j) {
      if (p.verts[j] >= h.vertCount) return fail(fmt::format("tile polygon {} names a vertex past the tile's", i));
      const unsigned short nei = p.neis[j];
      // An edge value is either an outer edge, with a side number from 0 to 7 in its low bits, or
      // a neighbour's number counted from 1, with 0 for none; that is why a value equal to
      // polyCount is still valid.
      if (nei & DT_EXT_LINK) {
        if ((nei & ~DT_EXT_LINK) > 7) return fail(fmt::format("tile polygon {} has a bad outer edge", i));
      } else if (nei > h.polyCount) {
        return fail(fmt::format("tile polygon {} names a neighbour past the tile's polygons", i));
      }
    }
    if (offMeshPoly) continue;
    const auto d = At<dtPolyDetail>(detailMeshesAt, static_cast<std::size_t>(i));
    // Added in 64 bits so a huge base cannot wrap round to a small sum and pass.
    if (static_cast<std::uint64_t>(d.vertBase) + d.vertCount > static_cast<std::uint64_t>(h.detailVertCount) ||
        static_cast<std::uint64_t>(d.triBase) + d.triCount > static_cast<std::uint64_t>(h.detailTriCount))
      return fail(fmt::format("tile polygon {} has detail outside the tile's", i));
    // Detour's nearest-point search needs a triangle with an edge on the boundary to land on.
    bool boundary = false;
    for (unsigned t = 0; t < d.triCount; ++t) {
      const std::uint8_t* tri = detailTrisAt + (static_cast<std::size_t>(d.triBase) + t) * 4;
      // Numbers below p.vertCount mean the polygon's own corners and higher ones its detail
      // vertices: with 4 corners and 2 detail vertices, 0 to 5 are valid.
      for (int k = 0; k < 3; ++k)
        if (tri[k] >= p.vertCount + d.vertCount)
          return fail(fmt::format("tile polygon {} has a detail triangle past its corners", i));
      // The fourth byte holds two flag bits for each of the three edges.
      boundary = boundary || (tri[3] & kAnyBoundaryEdge) != 0;
    }
    if (!boundary) return fail(fmt::format("tile polygon {} has no detail triangle on its boundary", i));
  }
  for (int i = 0; i < h.bvNodeCount; ++i) {
    // With 10 nodes, node 3 may skip at most 7, landing just past the last one, which ends the
    // walk.
    const auto n = At<dtBVNode>(bvNodesAt, static_cast<std::size_t>(i));
    // A leaf names a polygon; an inner node skips ahead by -i nodes, never back or past the end.
    if (n.i >= 0 ? n.i >= h.polyCount : -static_cast<long long>(n.i) > h.bvNodeCount - i)
      return fail(fmt::format("tile search tree node {} points outside the tile", i));
  }
  for (int i = 0; i < h.offMeshConCount; ++i) {
    const auto c = At<dtOffMeshConnection>(offMeshAt, static_cast<std::size_t>(i));
    if (c.poly != h.offMeshBase + i) return fail(fmt::format("tile off-mesh link {} names the wrong polygon", i));
    if (!Finite(c.pos, 6) || !Bounded(c.rad)) return fail(fmt::format("tile off-mesh link {} is not finite", i));
  }
  return true;
}

std::optional<NavMeshBlob::View> NavMeshBlob::Unpack(std::span<const std::uint8_t> bytes, std::string* reason) {
  std::string why;
  const auto fail = [&](std::string text) -> std::optional<View> {
    if (reason) *reason = std::move(text);
    return std::nullopt;
  };
  View view;
  std::size_t at = 0;
  std::uint32_t magic = 0, version = 0, count = 0;
  std::int32_t maxTiles = 0, maxPolys = 0;
  bool ok = Take(bytes, at, magic) && Take(bytes, at, version);
  // Once one read fails, ok stops the later ones, so a short input is reported as such before its
  // fields are judged.
  for (float& o : view.params.origin) ok = ok && Take(bytes, at, o);
  ok = ok && Take(bytes, at, view.params.tileWidth) && Take(bytes, at, view.params.tileDepth) &&
       Take(bytes, at, maxTiles) && Take(bytes, at, maxPolys) && Take(bytes, at, count);
  if (!ok) return fail("the mesh is shorter than its header");
  if (magic != kMagic || version != kVersion) return fail("not a navigation mesh of this version");
  // count is bounded here, before it sizes the reserve below.
  if (maxTiles <= 0 || maxTiles > kMaxTiles || maxPolys <= 0 || count > static_cast<std::uint32_t>(maxTiles))
    return fail("the mesh's tile counts are out of range");
  // The !(x > 0) form refuses NaN as well as zero and negative sizes.
  if (!Finite(view.params.origin, 3) || !(view.params.tileWidth > 0) || !(view.params.tileDepth > 0) ||
      !Bounded(view.params.tileWidth) || !Bounded(view.params.tileDepth))
    return fail("the mesh's tile layout is not finite");
  view.params.maxTiles = maxTiles;
  view.params.maxPolysPerTile = maxPolys;
  view.tiles.reserve(count);
  std::set<std::tuple<int, int, int>> places;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint32_t size = 0;
    // A tile of size 0 is refused too; the bake leaves empty tiles out before packing.
    if (!Take(bytes, at, size) || size == 0 || bytes.size() - at < size) return fail("the mesh is cut short");
    const auto tile = bytes.subspan(at, size);
    if (!CheckTile(tile, maxPolys, why)) return fail(fmt::format("tile {}: {}", i, why));
    dtMeshHeader h;
    std::memcpy(&h, tile.data(), sizeof h);
    // Two tiles may not share a grid cell and layer; emplace reports a place already taken.
    if (!places.emplace(h.x, h.y, h.layer).second) return fail(fmt::format("tile {} lies where another tile does", i));
    view.tiles.push_back(tile);
    at += size;
  }
  // The stored sizes must account for the whole input, with nothing left over.
  if (at != bytes.size()) return fail("the mesh has bytes after its last tile");
  return view;
}

} // namespace sp
