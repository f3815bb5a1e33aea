#pragma once
// The baked navigation mesh as one byte string: the mesh's tiling parameters followed by the
// Detour data of every tile that has walkable ground. It is what the bake produces, what the
// cache stores and what the navigation system loads.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace sp {

class NavMeshBlob {
public:
  // Bumped whenever the layout below or the bake's output changes, so old caches rebuild.
  static constexpr std::uint32_t kVersion = 1;

  // How the tiles of the mesh are laid out on the ground plane.
  struct Params {
    float origin[3] = {0, 0, 0};
    float tileWidth = 0;
    float tileDepth = 0;
    int maxTiles = 0;
    int maxPolysPerTile = 0;
  };
  // A parsed blob: the parameters and views of each tile's Detour data inside the bytes.
  struct View {
    Params params;
    std::vector<std::span<const std::uint8_t>> tiles;
  };

  // Lay out the parameters and tiles as one byte string.
  [[nodiscard]] static std::vector<std::uint8_t> Pack(const Params& params, const std::vector<std::vector<std::uint8_t>>& tiles);
  // Read a byte string back; nullopt when it is truncated or not a navigation mesh.
  [[nodiscard]] static std::optional<View> Unpack(std::span<const std::uint8_t> bytes);
};

} // namespace sp
