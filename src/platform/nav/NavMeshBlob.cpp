#include "nav/NavMeshBlob.hpp"

#include <cstring>

namespace sp {

namespace {
constexpr std::uint32_t kMagic = 0x4D4E5053;  // "SPNM" little-endian
// magic, version, origin x3, tile width, tile depth, max tiles, max polys, tile count
constexpr std::size_t kHeaderBytes = 4 * 10;

template <class T>
void Put(std::vector<std::uint8_t>& out, T v) {
  const auto at = out.size();
  out.resize(at + sizeof(T));
  std::memcpy(out.data() + at, &v, sizeof(T));
}

template <class T>
bool Take(std::span<const std::uint8_t> in, std::size_t& at, T& v) {
  if (in.size() - at < sizeof(T)) return false;
  std::memcpy(&v, in.data() + at, sizeof(T));
  at += sizeof(T);
  return true;
}
} // namespace

std::vector<std::uint8_t> NavMeshBlob::Pack(const Params& params, const std::vector<std::vector<std::uint8_t>>& tiles) {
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

std::optional<NavMeshBlob::View> NavMeshBlob::Unpack(std::span<const std::uint8_t> bytes) {
  View view;
  std::size_t at = 0;
  std::uint32_t magic = 0, version = 0, count = 0;
  std::int32_t maxTiles = 0, maxPolys = 0;
  bool ok = Take(bytes, at, magic) && Take(bytes, at, version);
  for (float& o : view.params.origin) ok = ok && Take(bytes, at, o);
  ok = ok && Take(bytes, at, view.params.tileWidth) && Take(bytes, at, view.params.tileDepth) && Take(bytes, at, maxTiles) &&
       Take(bytes, at, maxPolys) && Take(bytes, at, count);
  if (!ok || magic != kMagic || version != kVersion) return std::nullopt;
  if (maxTiles <= 0 || maxPolys <= 0 || count > static_cast<std::uint32_t>(maxTiles)) return std::nullopt;
  if (!(view.params.tileWidth > 0) || !(view.params.tileDepth > 0)) return std::nullopt;
  view.params.maxTiles = maxTiles;
  view.params.maxPolysPerTile = maxPolys;
  view.tiles.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint32_t size = 0;
    if (!Take(bytes, at, size) || size == 0 || bytes.size() - at < size) return std::nullopt;
    view.tiles.push_back(bytes.subspan(at, size));
    at += size;
  }
  if (at != bytes.size()) return std::nullopt;
  return view;
}

} // namespace sp
