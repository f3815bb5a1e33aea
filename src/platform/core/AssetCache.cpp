#include "core/AssetCache.hpp"

#include <fmt/format.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <system_error>

#include "core/DebugLog.hpp"
#include "core/FileRead.hpp"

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

std::uint64_t Fnv1a(std::span<const std::uint8_t> bytes, std::uint64_t h = 14695981039346656037ull) {
  for (std::uint8_t b : bytes) {
    h ^= b;
    h *= 1099511628211ull;
  }
  return h;
}
std::uint64_t HashOf(std::string_view s) { return Fnv1a({reinterpret_cast<const std::uint8_t*>(s.data()), s.size()}); }

// Little helpers for the fixed-width fields of the header, in the machine's byte order (the
// cache never leaves the machine that wrote it).
template <class T>
void Put(std::vector<std::uint8_t>& out, T v) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(&v);
  out.insert(out.end(), p, p + sizeof(T));
}
template <class T>
bool Take(std::span<const std::uint8_t>& in, T& v) {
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
  return folder / fmt::format("{:016x}.bin", HashOf(recipe));
}

std::optional<std::vector<std::uint8_t>> AssetCache::Load(std::string_view recipe, std::uint32_t version) {
  const std::filesystem::path path = PathOf(recipe);
  if (path.empty()) return std::nullopt;
  std::string text, error;
  const FileReadResult read = ReadFileCapped(path, kMaxFileBytes, text, error);
  if (read == FileReadResult::Failed) LogWarning("asset cache: {} {}; it is made again", path.string(), error);
  if (read != FileReadResult::Ok) return std::nullopt;
  const std::vector<std::uint8_t> file(text.begin(), text.end());
  std::span<const std::uint8_t> rest(file);
  std::array<char, 4> magic{};
  std::uint32_t fileVersion = 0, makerVersion = 0, recipeLength = 0;
  std::uint64_t size = 0, checksum = 0;
  if (!Take(rest, magic) || magic != kMagic || !Take(rest, fileVersion) || fileVersion != kFileVersion ||
      !Take(rest, makerVersion) || !Take(rest, recipeLength) || rest.size() < recipeLength)
    return std::nullopt;
  const std::string_view kept(reinterpret_cast<const char*>(rest.data()), recipeLength);
  // A stale maker or another recipe under the same name is made again, quietly.
  if (makerVersion != version || kept != recipe) return std::nullopt;
  rest = rest.subspan(recipeLength);
  if (!Take(rest, size) || !Take(rest, checksum) || rest.size() != size || Fnv1a(rest) != checksum) {
    Log("asset cache: {} is damaged; making \"{}\" again", path.filename().string(), recipe);
    return std::nullopt;
  }
  return std::vector<std::uint8_t>(rest.begin(), rest.end());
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
  Put(header, Fnv1a(bytes));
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
  if (!Take(bytes, w) || !Take(bytes, h) || w > kMaxImageSide || h > kMaxImageSide ||
      bytes.size() != static_cast<std::size_t>(w) * h * 4)
    return nullptr;
  auto image = std::make_shared<Image>(static_cast<int>(w), static_cast<int>(h));
  if (!bytes.empty()) std::memcpy(image->rgba.data(), bytes.data(), bytes.size());
  return image;
}

ImagePtr AssetCache::GetOrMakeImage(std::string_view recipe, std::uint32_t version,
                                    const std::function<ImagePtr()>& make) {
  if (auto bytes = Load(recipe, version))
    if (ImagePtr kept = DecodeImage(*bytes)) return kept;
  ImagePtr made = make();
  if (made && !Folder().empty()) (void)Store(recipe, version, EncodeImage(*made));
  return made;
}

} // namespace sp
