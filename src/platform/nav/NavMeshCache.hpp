#pragma once
// Keeps baked navigation meshes on disk so a level is baked once, not on every load. A mesh
// is filed under a 64-bit key of its geometry, its settings and the format version, in
// <cache folder>/navmesh/<key in hex>.bin with a header that lets a damaged file be told
// apart from a good one. The cache is only an accelerator: every failure falls back to a
// fresh bake and the game goes on.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>

#include "nav/NavGeometry.hpp"
#include "nav/NavMeshBuilder.hpp"

namespace sp {

class NavMeshCache {
public:
  // Bumped when the file header changes.
  static constexpr std::uint32_t kFileVersion = 1;
  // Bytes of the header before the mesh: magic, version, key, size, checksum.
  static constexpr std::size_t kHeaderBytes = 32;

  // Files go under cacheDir / "navmesh"; an empty cacheDir bakes every time and keeps nothing.
  explicit NavMeshCache(const std::filesystem::path& cacheDir);

  // The key of a bake: the same geometry and settings always give the same key.
  [[nodiscard]] static std::uint64_t Key(const NavGeometry& geometry, const NavBuildSettings& settings);
  // 64-bit FNV-1a of some bytes, continuing from a previous hash.
  [[nodiscard]] static std::uint64_t Hash(std::span<const std::uint8_t> bytes, std::uint64_t seed = kHashSeed);
  // The file a key is kept in.
  [[nodiscard]] std::filesystem::path PathFor(std::uint64_t key) const;

  // The mesh from the cache when its file is whole, otherwise baked and written back.
  [[nodiscard]] NavBuildResult GetOrBuild(const NavGeometry& geometry, const NavBuildSettings& settings,
                                          const std::function<void(float)>& progress = {});

  // Bakes and cache hits answered by this cache object so far.
  [[nodiscard]] int builds() const { return builds_; }
  [[nodiscard]] int hits() const { return hits_; }

  // FNV-1a offset basis.
  static constexpr std::uint64_t kHashSeed = 14695981039346656037ull;

private:
  // Fill out from the key's file; false with an empty reason when there is none, with the
  // reason when the file is damaged.
  bool Read(std::uint64_t key, std::vector<std::uint8_t>& out, std::string& reason) const;
  // Write the mesh; answers "" or why it failed.
  std::string Write(std::uint64_t key, const std::vector<std::uint8_t>& data) const;

  std::filesystem::path folder_;
  int builds_ = 0;
  int hits_ = 0;
};

} // namespace sp
