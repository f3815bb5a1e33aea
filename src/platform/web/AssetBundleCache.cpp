/*
 * Serves level-pack bundles from a folder on disk and downloads those it lacks. A request is
 * either answered at once from a stored file or queued with its web request, which Input polls
 * each frame and passes to Finish when done. Both paths parse the bytes and then charge the bundle
 * against the run's shared totals before handing it out. The in-memory entries mirror the index
 * file, which is rewritten after each change to them, and the index is read on first use, by Input
 * or by a request.
 */
#include "web/AssetBundleCache.hpp"

#include <fmt/format.h>

#include <climits>
#include <nlohmann/json.hpp>

#include "core/DebugLog.hpp"
#include "web/FileStore.hpp"
#include "web/PackReader.hpp"

namespace sp::web {

namespace {
// Hashing the address gives a fixed-length name without slashes or other characters from the
// address. Version 3 yields sixteen hex digits followed by -v3.spk, so versions of one address get
// different files.
std::string FileNameFor(const std::string& address, int version) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(address.data());
  return fmt::format("{:016x}-v{}.spk", PackReader::Checksum({p, address.size()}), version);
}

AssetBundlePtr Parse(const std::vector<std::uint8_t>& bytes, std::string& error) {
  auto data = PackReader::Read(bytes, error);
  if (!data) return nullptr;
  return std::make_shared<AssetBundle>(std::move(*data));
}
} // namespace

AssetBundleCache::AssetBundleCache(WebClient& web, std::filesystem::path cacheDir, std::size_t maxBytes)
    : web_(web), folder_(cacheDir / kFolder), maxBytes_(maxBytes) {}

void AssetBundleCache::ReadIndex() {
  // Set before anything can fail, so an unreadable index leaves an empty, usable cache and is not
  // tried again.
  ready_ = true;
  std::vector<std::uint8_t> bytes;
  std::string error;
  const auto path = folder_ / kIndexFile;
  if (!std::filesystem::exists(path)) {
    Log("asset bundles: cache ready (empty)");
    return;
  }
  try {
    // Thrown so that a failed read and a failed parse end in the same handler.
    if (!FileStore::ReadAll(path, bytes, error, kMaxIndexBytes)) throw std::runtime_error(error);
    entries_ = ParseIndex(bytes);
    Log("asset bundles: cache ready ({} bundles)", entries_.size());
  } catch (const std::exception& e) {
    LogWarning("asset bundles: the index {} cannot be read ({}); starting with an empty cache", path.string(),
               e.what());
    entries_.clear();
  }
}

std::map<std::string, AssetBundleCache::Entry> AssetBundleCache::ParseIndex(std::span<const std::uint8_t> bytes) {
  std::map<std::string, Entry> entries;
  const auto j = nlohmann::json::parse(bytes.begin(), bytes.end());
  for (const auto& e : j.at("entries")) {
    Entry entry;
    // Whole numbers only, in range: a real or a huge number does not convert soundly.
    const auto& version = e.at("version");
    if (!version.is_number_integer() || version.get<std::int64_t>() < INT_MIN || version.get<std::int64_t>() > INT_MAX)
      throw std::runtime_error("an entry's version is not a whole number in range");
    entry.version = version.get<int>();
    entry.file = e.at("file").get<std::string>();
    const auto& size = e.at("size");
    if (!size.is_number_unsigned()) throw std::runtime_error("an entry's size is not a whole number");
    entry.size = size.get<std::uint64_t>();
    // The checksum is kept as hex text: 255 is written as 00000000000000ff and read back in base
    // 16.
    entry.checksum = std::stoull(e.at("checksum").get<std::string>(), nullptr, 16);
    // Only plain names inside the cache folder.
    if (entry.file.empty() || entry.file.find('/') != std::string::npos || entry.file.find("..") != std::string::npos)
      continue;
    entries[e.at("address").get<std::string>()] = entry;
  }
  return entries;
}

// A failed write is only logged; the entries in memory stay in use for this run.
void AssetBundleCache::WriteIndex() const {
  nlohmann::json entries = nlohmann::json::array();
  for (const auto& [address, e] : entries_)
    entries.push_back({{"address", address},
                       {"version", e.version},
                       {"file", e.file},
                       {"size", e.size},
                       {"checksum", fmt::format("{:016x}", e.checksum)}});
  const std::string text = nlohmann::json{{"entries", entries}}.dump(1);
  std::string error;
  if (!FileStore::WriteAtomic(folder_ / kIndexFile, {text.begin(), text.end()}, error))
    LogError("asset bundles: {}", error);
}

bool AssetBundleCache::IsCached(const std::string& address, int version) const {
  auto it = entries_.find(address);
  return it != entries_.end() && it->second.version == version;
}

void AssetBundleCache::Drop(const std::string& address) {
  auto it = entries_.find(address);
  if (it == entries_.end()) return;
  std::error_code ec;
  // A removal error is ignored, since the file may already be gone; the entry is forgotten either
  // way.
  std::filesystem::remove(folder_ / it->second.file, ec);
  entries_.erase(it);
  WriteIndex();
}

// The address must be recorded, or at() throws. Null has two meanings that the caller tells apart
// by asking IsCached again: a damaged entry has been dropped, one over the run's limits is still
// there.
AssetBundlePtr AssetBundleCache::ReadEntry(const std::string& address) {
  const Entry& e = entries_.at(address);
  std::vector<std::uint8_t> bytes;
  std::string error;
  AssetBundlePtr bundle;
  if (FileStore::ReadAll(folder_ / e.file, bytes, error, maxBytes_)) {
    // The cheap size comparison comes first, so the checksum is computed only for a file of the
    // right length.
    if (bytes.size() != e.size || PackReader::Checksum(bytes) != e.checksum) error = "the stored file has changed";
    else bundle = Parse(bytes, error);
  }
  if (bundle && !WithinRunLimits(address, *bundle, error)) {
    LogWarning("asset bundles: {} is not loaded ({})", address, error);
    return nullptr;
  }
  if (!bundle) {
    LogWarning("asset bundles: the cached copy of {} is damaged ({}); fetching it again", address, error);
    // Drop erases the entry that e refers to, so e must not be used from here on.
    Drop(address);
  }
  return bundle;
}

BundleRequestPtr AssetBundleCache::LoadFromCacheOrDownload(const std::string& address, int version) {
  if (!ready_) ReadIndex();
  auto request = std::make_shared<BundleRequest>();
  if (IsCached(address, version)) {
    if (AssetBundlePtr bundle = ReadEntry(address)) {
      request->bundle_ = std::move(bundle);
      request->fromCache_ = true;
      request->done_ = true;
      return request;
    }
    // Over this run's limits: the stored copy is sound, so it is neither dropped nor fetched.
    if (IsCached(address, version)) {
      request->error_ = "this run has loaded as much from level packs as it may";
      request->done_ = true;
      return request;
    }
  }
  // Reached when nothing matching is stored or the stored copy was just dropped. The request stays
  // unfinished until Input sees the download end.
  downloads_.push_back({request, web_.Get(address, maxBytes_), address, version});
  return request;
}

void AssetBundleCache::Finish(Download& d) {
  BundleRequest& r = *d.request;
  // Set first so that every early return below still leaves the request finished, with its error
  // filled in.
  r.done_ = true;
  if (d.web->Failed()) {
    r.error_ = d.web->error();
    return;
  }
  const auto& bytes = d.web->bytes();
  std::string error;
  AssetBundlePtr bundle = Parse(bytes, error);
  if (!bundle) {
    r.error_ = "the bundle is damaged: " + error;
    return;
  }
  if (!WithinRunLimits(d.address, *bundle, error)) {
    r.error_ = error;
    return;
  }
  // A newer version replaces the older one of the same address.
  Drop(d.address);
  Entry e{d.version, FileNameFor(d.address, d.version), bytes.size(), PackReader::Checksum(bytes)};
  // The index is written only once the bundle file is in place, so it does not name a file that is
  // still to be written. If storing fails, the request still gets its bundle.
  if (FileStore::WriteAtomic(folder_ / e.file, bytes, error)) {
    entries_[d.address] = e;
    WriteIndex();
  } else {
    LogWarning("asset bundles: {} is loaded but not kept ({})", d.address, error);
  }
  r.bundle_ = std::move(bundle);
}

// The error must be empty on entry, because its being filled is what signals a refusal. A refusal
// leaves the totals untouched, so a smaller pack may still fit later. With 80 procedural textures
// counted, a pack of 16 reaches exactly 96 and passes, while one of 20 makes 100 and is refused.
bool AssetBundleCache::WithinRunLimits(const std::string& address, const AssetBundle& bundle, std::string& error) {
  const PackData* data = bundle.data();
  if (!data || counted_.contains(address)) return true;
  const std::uint64_t pixels = runPixels_ + data->pixels;
  const std::size_t recipes = runRecipes_ + data->recipes, nodes = runNodes_ + data->totalNodes;
  if (pixels > PackRunLimits::kMaxPixels)
    error = fmt::format("the packs of this run would hold {} picture pixels, above the {} allowed", pixels,
                        PackRunLimits::kMaxPixels);
  else if (recipes > PackRunLimits::kMaxRecipes)
    error = fmt::format("the packs of this run would hold {} procedural textures, above the {} allowed", recipes,
                        PackRunLimits::kMaxRecipes);
  else if (nodes > PackRunLimits::kMaxTotalNodes)
    error = fmt::format("the packs of this run would hold {} nodes, above the {} allowed", nodes,
                        PackRunLimits::kMaxTotalNodes);
  if (!error.empty()) return false;
  counted_.insert(address);
  runPixels_ = pixels;
  runRecipes_ = recipes;
  runNodes_ = nodes;
  return true;
}

void AssetBundleCache::Input() {
  if (!ready_) ReadIndex();
  for (auto it = downloads_.begin(); it != downloads_.end();) {
    if (it->web->IsDone()) {
      // Moved out and erased before Finish runs, so the list is already consistent and the
      // iterator points at the next download.
      Download d = std::move(*it);
      it = downloads_.erase(it);
      Finish(d);
    } else {
      ++it;
    }
  }
}

} // namespace sp::web
