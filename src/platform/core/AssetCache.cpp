#include "core/AssetCache.hpp"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <system_error>

#include "core/DebugLog.hpp"

namespace sp {

namespace {
constexpr std::array<char, 4> kMagic = {'S', 'P', 'A', 'C'};
// Largest picture side a kept file may claim; anything bigger is damage.
constexpr std::uint32_t kMaxImageSide = 16384;

std::mutex& FolderMutex() {
  static std::mutex m;
  return m;
}
std::filesystem::path& FolderSlot() {
  static std::filesystem::path folder;
  return folder;
}

// The xor comes before the multiply and the product wraps modulo 2^64. File names and checksums
// both depend on this result, so changing it orphans every kept file. Empty input returns h
// unchanged.
std::uint64_t Fnv1a(std::span<const std::uint8_t> bytes, std::uint64_t h = 14695981039346656037ull) {
  for (std::uint8_t b : bytes) {
    h ^= b;
    h *= 1099511628211ull;
  }
  return h;
}
std::uint64_t HashOf(std::string_view s) { return Fnv1a({reinterpret_cast<const std::uint8_t*>(s.data()), s.size()}); }

// The checksum of a kept file's bytes, 32 bytes a round in four independent lanes (a byte at a
// time was most of a warm start): each lane multiplies, turns and multiplies again, so every
// bit of a word reaches every bit of its lane; the lanes and the tail are mixed at the end.
constexpr std::uint64_t kLaneA = 0x9E3779B185EBCA87ull;
constexpr std::uint64_t kLaneB = 0xC2B2AE3D27D4EB4Full;
std::uint64_t Turn(std::uint64_t v, int by) { return (v << by) | (v >> (64 - by)); }
std::uint64_t LaneRound(std::uint64_t lane, std::uint64_t word) { return Turn(lane + word * kLaneB, 31) * kLaneA; }
std::uint64_t WideChecksum(std::span<const std::uint8_t> bytes) {
  std::uint64_t lanes[4] = {kLaneA + kLaneB, kLaneB, 0, 0 - kLaneA};
  std::size_t at = 0;
  for (; at + 32 <= bytes.size(); at += 32)
    for (int l = 0; l < 4; ++l) {
      std::uint64_t word = 0;
      std::memcpy(&word, bytes.data() + at + 8 * static_cast<std::size_t>(l), sizeof word);
      lanes[l] = LaneRound(lanes[l], word);
    }
  std::uint64_t h = Turn(lanes[0], 1) + Turn(lanes[1], 7) + Turn(lanes[2], 12) + Turn(lanes[3], 18);
  for (const std::uint64_t lane : lanes) h = (h ^ LaneRound(0, lane)) * kLaneA + kLaneB;
  h = Fnv1a(bytes.subspan(at), h ^ static_cast<std::uint64_t>(bytes.size()));
  h ^= h >> 33;
  h *= kLaneB;
  h ^= h >> 29;
  return h;
}

// Reads count bytes at offset into out, whatever the system hands over per call; false when the
// file ends first or a read fails.
bool ReadAt(int fd, std::uint8_t* out, std::size_t count, std::size_t offset) {
  while (count > 0) {
    const ssize_t got = ::pread(fd, out, count, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    out += got;
    offset += static_cast<std::size_t>(got);
    count -= static_cast<std::size_t>(got);
  }
  return true;
}

// Closes the descriptor on every way out.
class OpenFile {
public:
  explicit OpenFile(const std::filesystem::path& path)
      // Non-blocking, so a named pipe in its place cannot hang the game; it is refused as no file.
      : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {}
  ~OpenFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  [[nodiscard]] int fd() const { return fd_; }

private:
  int fd_;
};

// Little helpers for the fixed-width fields of the header, in the machine's byte order (the
// cache never leaves the machine that wrote it).
template <class T>
void Put(std::vector<std::uint8_t>& out, T v) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(&v);
  out.insert(out.end(), p, p + sizeof(T));
}
template <class T>
bool Take(std::span<const std::uint8_t>& in, T& v) {
  // A short span fails before anything is touched, leaving both in and v as they were. The copy
  // goes through memcpy because a field after a recipe of odd length is not aligned for its type.
  if (in.size() < sizeof(T)) return false;
  std::memcpy(&v, in.data(), sizeof(T));
  in = in.subspan(sizeof(T));
  return true;
}
} // namespace

void AssetCache::SetFolder(std::filesystem::path folder) {
  std::lock_guard lock(FolderMutex());
  FolderSlot() = std::move(folder);
}

std::filesystem::path AssetCache::Folder() {
  std::lock_guard lock(FolderMutex());
  return FolderSlot();
}

std::filesystem::path AssetCache::PathOf(std::string_view recipe) {
  const std::filesystem::path folder = Folder();
  if (folder.empty()) return {};
  // Zero-padded to 16 hex digits: a hash of 0x2a gives 000000000000002a.bin. Two recipes can share
  // a hash, which is why Load compares the full recipe text.
  return folder / fmt::format("{:016x}.bin", HashOf(recipe));
}

std::optional<std::vector<std::uint8_t>> AssetCache::Load(std::string_view recipe, std::uint32_t version) {
  const std::filesystem::path path = PathOf(recipe);
  if (path.empty()) return std::nullopt;
  const OpenFile file(path);
  if (file.fd() < 0) {
    if (errno != ENOENT) LogWarning("asset cache: {} {}; it is made again", path.string(), std::strerror(errno));
    return std::nullopt;
  }
  struct stat info {};
  if (::fstat(file.fd(), &info) != 0 || !S_ISREG(info.st_mode)) {
    LogWarning("asset cache: {} is not a file that can be read; it is made again", path.string());
    return std::nullopt;
  }
  const auto fileSize = static_cast<std::uintmax_t>(info.st_size);
  if (fileSize > kMaxFileBytes) {
    LogWarning("asset cache: {} is larger than the {} bytes allowed for it; it is made again", path.string(),
               kMaxFileBytes);
    return std::nullopt;
  }
  // The header first (magic, versions, the recipe, size and checksum), then the kept bytes in
  // one read straight into what is handed back: nothing is copied on the way.
  const std::size_t headBytes = 16 + recipe.size() + 16;
  if (fileSize < headBytes) return std::nullopt;
  std::vector<std::uint8_t> head(headBytes);
  if (!ReadAt(file.fd(), head.data(), head.size(), 0)) return std::nullopt;
  std::span<const std::uint8_t> rest(head);
  std::array<char, 4> magic{};
  std::uint32_t fileVersion = 0, makerVersion = 0, recipeLength = 0;
  std::uint64_t size = 0, checksum = 0;
  if (!Take(rest, magic) || magic != kMagic || !Take(rest, fileVersion) || fileVersion != kFileVersion ||
      !Take(rest, makerVersion) || !Take(rest, recipeLength))
    return std::nullopt;
  // A stale maker or another recipe under the same name is made again, quietly.
  const std::string_view kept(reinterpret_cast<const char*>(rest.data()),
                              std::min<std::size_t>(recipeLength, rest.size()));
  if (makerVersion != version || recipeLength != recipe.size() || kept != recipe) return std::nullopt;
  rest = rest.subspan(recipeLength);
  std::vector<std::uint8_t> bytes;
  const bool whole = Take(rest, size) && Take(rest, checksum) && size == fileSize - headBytes;
  if (whole) bytes.resize(size);
  if (!whole || !ReadAt(file.fd(), bytes.data(), bytes.size(), headBytes) || WideChecksum(bytes) != checksum) {
    Log("asset cache: {} is damaged; making \"{}\" again", path.filename().string(), recipe);
    return std::nullopt;
  }
  return bytes;
}

bool AssetCache::Store(std::string_view recipe, std::uint32_t version, std::span<const std::uint8_t> bytes) {
  const std::filesystem::path path = PathOf(recipe);
  if (path.empty()) return false;
  if (bytes.size() + recipe.size() + 64 > kMaxFileBytes) return false;
  std::vector<std::uint8_t> header;
  header.insert(header.end(), kMagic.begin(), kMagic.end());
  Put(header, kFileVersion);
  Put(header, version);
  Put(header, static_cast<std::uint32_t>(recipe.size()));
  header.insert(header.end(), recipe.begin(), recipe.end());
  Put(header, static_cast<std::uint64_t>(bytes.size()));
  Put(header, WideChecksum(bytes));
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  // Written beside the final name and renamed over it: a reader sees the old file or the new.
  static std::atomic<unsigned> serial{0};
  const std::filesystem::path temp = path.string() + fmt::format(".{}-{}.tmp", ::getpid(), serial++);
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(header.size()));
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
      out.close();
      std::filesystem::remove(temp, ec);
      LogWarning("asset cache: cannot write {}; \"{}\" will be made again next time", temp.string(), recipe);
      return false;
    }
  }
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    LogWarning("asset cache: cannot keep {}: {}", path.string(), ec.message());
    return false;
  }
  return true;
}

std::vector<std::uint8_t> AssetCache::EncodeImage(const Image& image) {
  std::vector<std::uint8_t> out;
  out.reserve(8 + image.rgba.size());
  Put(out, static_cast<std::uint32_t>(image.width));
  Put(out, static_cast<std::uint32_t>(image.height));
  out.insert(out.end(), image.rgba.begin(), image.rgba.end());
  return out;
}

ImagePtr AssetCache::DecodeImage(std::span<const std::uint8_t> bytes) {
  std::uint32_t w = 0, h = 0;
  // Capping the sides first bounds the product at 1 GiB. A 2 by 3 picture must have exactly 24
  // bytes left after its two sizes.
  if (!Take(bytes, w) || !Take(bytes, h) || w > kMaxImageSide || h > kMaxImageSide ||
      bytes.size() != static_cast<std::size_t>(w) * h * 4)
    return nullptr;
  auto image = std::make_shared<Image>(static_cast<int>(w), static_cast<int>(h));
  // An empty span may hold a null pointer, which memcpy does not accept even for zero bytes.
  if (!bytes.empty()) std::memcpy(image->rgba.data(), bytes.data(), bytes.size());
  return image;
}

ImagePtr AssetCache::GetOrMakeImage(std::string_view recipe, std::uint32_t version,
                                    const std::function<ImagePtr()>& make) {
  // Bytes that load but do not decode as a picture fall through to the maker, and the new result
  // replaces them.
  if (auto bytes = Load(recipe, version))
    if (ImagePtr kept = DecodeImage(*bytes)) return kept;
  ImagePtr made = make();
  // The folder test avoids encoding a picture that could not be kept. A null result is not stored,
  // so the next call tries the maker again.
  if (made && !Folder().empty()) (void)Store(recipe, version, EncodeImage(*made));
  return made;
}

} // namespace sp
