// The navigation-mesh blob reader on any bytes (a cache file is outside input): a blob it
// accepts is loaded into Detour tile by tile, as the navigation system loads it, and searched.

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>

#include "nav/NavMeshBlob.hpp"

namespace {
// Search nodes of the query; small, so a run costs little more than the load.
constexpr int kSearchNodes = 64;

struct MeshDeleter {
  void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
};
struct QueryDeleter {
  void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto view = sp::NavMeshBlob::Unpack({data, size});
  if (!view) return 0;
  std::unique_ptr<dtNavMesh, MeshDeleter> mesh(dtAllocNavMesh());
  dtNavMeshParams params{};
  std::memcpy(params.orig, view->params.origin, sizeof(params.orig));
  params.tileWidth = view->params.tileWidth;
  params.tileHeight = view->params.tileDepth;
  params.maxTiles = view->params.maxTiles;
  params.maxPolys = view->params.maxPolysPerTile;
  if (dtStatusFailed(mesh->init(&params))) return 0;
  for (const auto& tile : view->tiles) {
    auto* copy = static_cast<unsigned char*>(dtAlloc(static_cast<int>(tile.size()), DT_ALLOC_PERM));
    std::memcpy(copy, tile.data(), tile.size());
    if (dtStatusFailed(mesh->addTile(copy, static_cast<int>(tile.size()), DT_TILE_FREE_DATA, 0, nullptr))) dtFree(copy);
  }
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query(dtAllocNavMeshQuery());
  if (dtStatusFailed(query->init(mesh.get(), kSearchNodes))) return 0;
  const dtQueryFilter filter;
  const float extents[3] = {view->params.tileWidth, 50.0f, view->params.tileDepth};
  float centre[3] = {view->params.origin[0] + view->params.tileWidth * 0.5f, view->params.origin[1],
                     view->params.origin[2] + view->params.tileDepth * 0.5f};
  dtPolyRef start = 0, end = 0;
  float at[3], to[3];
  query->findNearestPoly(centre, extents, &filter, &start, at);
  centre[0] += view->params.tileWidth;
  query->findNearestPoly(centre, extents, &filter, &end, to);
  if (start && end) {
    dtPolyRef path[32];
    int count = 0;
    query->findPath(start, end, at, to, &filter, path, &count, 32);
    float straight[3 * 32];
    int corners = 0;
    if (count > 0) query->findStraightPath(at, to, path, count, straight, nullptr, nullptr, &corners, 32);
    float height = 0;
    query->getPolyHeight(start, at, &height);
  }
  return 0;
}
