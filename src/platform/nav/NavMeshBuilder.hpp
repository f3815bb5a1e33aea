#pragma once
// Bakes a navigation mesh from level geometry with Recast, tile by tile, into a NavMeshBlob.
// Pure: it touches no scene or engine state, so several bakes may run on worker threads at
// once. Tiles bake in parallel on a few threads of its own.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "nav/NavGeometry.hpp"

namespace sp {

// What a bake produced: the blob, or an error saying what was wrong with the input.
struct NavBuildResult {
  std::vector<std::uint8_t> data;
  std::string error;
  int tileCount = 0;      // tiles with walkable ground
  int polyCount = 0;      // polygons over all tiles
  bool fromCache = false; // read from the cache instead of baked
  [[nodiscard]] bool ok() const { return error.empty(); }
};

class NavMeshBuilder {
public:
  // Most tiles one mesh may have; poly references keep the remaining bits for polygons.
  static constexpr int kMaxTileBits = 14;

  // Bake the mesh. Progress goes from 0 to 1 and is reported on the calling thread only.
  // threads 0 picks from the machine's cores.
  [[nodiscard]] static NavBuildResult Build(const NavGeometry& geometry, const NavBuildSettings& settings,
                                            const std::function<void(float)>& progress = {}, int threads = 0);
  // Why the input cannot be baked, or "" when it can.
  [[nodiscard]] static std::string Validate(const NavGeometry& geometry, const NavBuildSettings& settings);
};

} // namespace sp
