#pragma once
// The baked navigation mesh as one byte string: the mesh's tiling parameters followed by the
// Detour data of every tile that has walkable ground. It is what the bake produces, what the
// cache stores and what the navigation system loads.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace sp {

class NavMeshBlob {
public:
  // Bumped whenever the layout below or the bake's output changes, so old caches rebuild.
  static constexpr std::uint32_t kVersion = 1;
  // Tiles a mesh may be laid out for, at most (the bake never plans more).
  static constexpr int kMaxTiles = 1 << 14;
  // Tile grid coordinates lie within this distance of the origin.
  static constexpr int kMaxTileCoordinate = 1 << 20;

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
  [[nodiscard]] static std::vector<std::uint8_t> Pack(const Params& params,
                                                      const std::vector<std::vector<std::uint8_t>>& tiles);
  // Read a byte string back; nullopt when it is truncated or not a navigation mesh. Every
  // tile's Detour data is checked against its own header (counts, sizes, indexes, numbers)
  // so what Detour is later given never reads outside its tile; `reason` says what failed.
  [[nodiscard]] static std::optional<View> Unpack(std::span<const std::uint8_t> bytes, std::string* reason = nullptr);
  // Whether one tile's Detour data is whole and self-consistent; `reason` says what is wrong.
  [[nodiscard]] static bool CheckTile(std::span<const std::uint8_t> tile, int maxPolysPerTile, std::string& reason);
};

} // namespace sp
