/*
 * Answers a request for a navigation mesh from a file named after a hash of the input, or bakes
 * the mesh and stores it under that name. GetOrBuild drives the rest: it computes the key, tries
 * Read, and on a miss or a rejected file runs the builder and hands the result to Write. Read and
 * Write share one header layout, so their fields must stay in the same order. An empty folder_
 * skips both, leaving only the bake.
 */
#include "nav/NavMeshCache.hpp"

#include <fmt/format.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>

#include "core/DebugLog.hpp"
#include "core/FileRead.hpp"
#include "nav/NavMeshBlob.hpp"

namespace sp {

namespace {
constexpr std::uint32_t kMagic = 0x434E5053; // "SPNC" little-endian
constexpr std::uint64_t kFnvPrime = 1099511628211ull;
// A baked level is a few megabytes at most; a larger file is not one of ours.
constexpr std::size_t kMaxFileBytes = 256 * 1024 * 1024;

// Hashes the value's raw bytes, so floats count by bit pattern: 0.0f and -0.0f give different
// hashes. T must have no padding, whose bytes could vary between equal values.
template <class T>
std::uint64_t HashValue(std::uint64_t h, T v) {
  std::uint8_t bytes[sizeof(T)];
  std::memcpy(bytes, &v, sizeof(T));
  return NavMeshCache::Hash(bytes, h);
}

// Takes the cursor by reference, so successive calls lay fields end to end. The copy needs no
// alignment, but the caller must leave enough room.
template <class T>
void Put(std::uint8_t*& at, T v) {
  std::memcpy(at, &v, sizeof(T));
  at += sizeof(T);
}

template <class T>
T Get(const std::uint8_t*& at) {
  T v;
  std::memcpy(&v, at, sizeof(T));
  at += sizeof(T);
  return v;
}
} // namespace

NavMeshCache::NavMeshCache(const std::filesystem::path& cacheDir) {
  if (!cacheDir.empty()) folder_ = cacheDir / "navmesh";
}

// Passing one result as the next seed equals hashing both byte runs joined together. Empty input
// returns the seed, and the product wraps at 64 bits.
std::uint64_t NavMeshCache::Hash(std::span<const std::uint8_t> bytes, std::uint64_t seed) {
  std::uint64_t h = seed;
  for (std::uint8_t b : bytes) h = (h ^ b) * kFnvPrime;
  return h;
}

std::uint64_t NavMeshCache::Key(const NavGeometry& geometry, const NavBuildSettings& s) {
  std::uint64_t h = kHashSeed;
  // With both versions in the key, raising either one leads to a different file name, so files of
  // the older format are no longer looked up.
  h = HashValue(h, kFileVersion);
  h = HashValue(h, NavMeshBlob::kVersion);
  // Each list's length goes in before its elements, so values cannot shift from one list to the
  // next and still give the same byte stream.
  h = HashValue(h, static_cast<std::uint64_t>(geometry.vertices.size()));
  for (const glm::vec3& v : geometry.vertices) {
    h = HashValue(h, v.x);
    h = HashValue(h, v.y);
    h = HashValue(h, v.z);
  }
  h = HashValue(h, static_cast<std::uint64_t>(geometry.indices.size()));
  h = Hash({reinterpret_cast<const std::uint8_t*>(geometry.indices.data()), geometry.indices.size() * sizeof(int)}, h);
  h = HashValue(h, static_cast<std::uint64_t>(geometry.solids.size()));
  for (const NavGeometry::Box& b : geometry.solids)
    for (float f : {b.min.x, b.min.y, b.min.z, b.max.x, b.max.y, b.max.z}) h = HashValue(h, f);
  glm::vec3 bmin, bmax;
  geometry.Bounds(bmin, bmax);
  for (float f : {bmin.x, bmin.y, bmin.z, bmax.x, bmax.y, bmax.z}) h = HashValue(h, f);
  // A setting that changes the bake has to be hashed here or below; otherwise changing it would
  // still find the mesh baked with the old value.
  for (float f :
       {s.cellSize, s.cellHeight, s.agentHeight, s.agentRadius, s.agentMaxClimb, s.agentMaxSlope, s.regionMinSize,
        s.regionMergeSize, s.edgeMaxLength, s.edgeMaxError, s.detailSampleDistance, s.detailSampleMaxError})
    h = HashValue(h, f);
  h = HashValue(h, s.tileSize);
  return h;
}

std::filesystem::path NavMeshCache::PathFor(std::uint64_t key) const {
  // Zero-padded to 16 digits: key 0x2a becomes 000000000000002a.bin.
  return folder_ / fmt::format("{:016x}.bin", key);
}

bool NavMeshCache::Read(std::uint64_t key, std::vector<std::uint8_t>& out, std::string& reason) const {
  reason.clear();
  const auto path = PathFor(key);
  std::string text, error;
  const FileReadResult read = ReadFileCapped(path, kMaxFileBytes, text, error);
  // The reason stays empty, which keeps GetOrBuild from warning about an ordinary first bake.
  if (read == FileReadResult::Missing) return false;
  if (read != FileReadResult::Ok) {
    reason = error;
    return false;
  }
  const std::vector<std::uint8_t> bytes(text.begin(), text.end());
  // Guards the header reads below and keeps the size subtractions from wrapping below zero.
  if (bytes.size() < kHeaderBytes) {
    reason = "is shorter than its header";
    return false;
  }
  const std::uint8_t* at = bytes.data();
  // The fields take 4 + 4 + 8 + 8 + 8 = 32 bytes, which must equal kHeaderBytes.
  const auto magic = Get<std::uint32_t>(at);
  const auto version = Get<std::uint32_t>(at);
  const auto fileKey = Get<std::uint64_t>(at);
  const auto size = Get<std::uint64_t>(at);
  const auto checksum = Get<std::uint64_t>(at);
  // The first failing check sets the reason, worded to follow the file name in GetOrBuild's
  // warning. Cheap header checks come before those that walk the whole mesh.
  if (magic != kMagic) reason = "is not a navigation-mesh cache file";
  else if (version != kFileVersion) reason = fmt::format("has format version {}, expected {}", version, kFileVersion);
  else if (fileKey != key) reason = "holds the mesh of another level";
  else if (size != bytes.size() - kHeaderBytes)
    reason = fmt::format("says {} bytes but holds {}", size, bytes.size() - kHeaderBytes);
  else if (Hash({bytes.data() + kHeaderBytes, bytes.size() - kHeaderBytes}) != checksum) reason = "fails its checksum";
  else if (std::string why; !NavMeshBlob::Unpack({bytes.data() + kHeaderBytes, bytes.size() - kHeaderBytes}, &why))
    reason = "holds no valid mesh: " + why;
  if (!reason.empty()) return false;
  // The caller's vector is touched only once every check has passed.
  out.assign(bytes.begin() + static_cast<std::ptrdiff_t>(kHeaderBytes), bytes.end());
  return true;
}

std::string NavMeshCache::Write(std::uint64_t key, const std::vector<std::uint8_t>& data) const {
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  if (ec) return ec.message();
  std::uint8_t header[kHeaderBytes];
  std::uint8_t* at = header;
  Put(at, kMagic);
  Put(at, kFileVersion);
  Put(at, key);
  Put(at, static_cast<std::uint64_t>(data.size()));
  Put(at, Hash(data));
  const auto path = PathFor(key);
  // Written aside and renamed, so a reader never sees half a file and a crash leaves the old one.
  const auto temp = path.string() + fmt::format(".{}.tmp", std::hash<std::thread::id>{}(std::this_thread::get_id()));
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(header), sizeof(header));
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    // Buffered bytes must reach the file before the stream is tested, or a full disk could go
    // unnoticed.
    out.flush();
    if (!out) {
      // Closed first because some platforms refuse to delete an open file.
      out.close();
      std::filesystem::remove(temp, ec);
      return "the file could not be written";
    }
  }
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    // A separate code keeps the cleanup from overwriting the rename error returned below.
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    return ec.message();
  }
  return {};
}

NavBuildResult NavMeshCache::GetOrBuild(const NavGeometry& geometry, const NavBuildSettings& settings,
                                        const std::function<void(float)>& progress) {
  const std::uint64_t key = Key(geometry, settings);
  if (!folder_.empty()) {
    std::vector<std::uint8_t> data;
    std::string reason;
    if (Read(key, data, reason)) {
      ++hits_;
      NavBuildResult result;
      // Read has already unpacked these bytes successfully, so the result can be dereferenced. The
      // count is taken before data is moved away; polyCount stays 0 on a hit.
      result.tileCount = static_cast<int>(NavMeshBlob::Unpack(data)->tiles.size());
      result.data = std::move(data);
      result.fromCache = true;
      if (progress) progress(1.0f);
      Log("navmesh: loaded {} from the cache", PathFor(key).filename().string());
      return result;
    }
    if (!reason.empty()) LogWarning("navmesh: cache file {} {}; baking it again", PathFor(key).string(), reason);
  }
  const auto started = std::chrono::steady_clock::now();
  NavBuildResult result = NavMeshBuilder::Build(geometry, settings, progress);
  // Counted before the result is checked, so failed bakes are included.
  ++builds_;
  if (!result.ok()) {
    LogError("navmesh: bake failed: {}", result.error);
    return result;
  }
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  Log("navmesh: baked {} tiles, {} polygons in {:.0f} ms", result.tileCount, result.polyCount, ms);
  // Only a successful bake gets this far, so failures are never stored and the next request tries
  // again.
  if (!folder_.empty())
    if (std::string err = Write(key, result.data); !err.empty())
      LogWarning("navmesh: could not write cache file {} ({}); the mesh is used without caching", PathFor(key).string(),
                 err);
  return result;
}

} // namespace sp
