#pragma once
// The asset-bundle cache: level-pack bundles kept under the cache folder by address and
// version. A bundle asked for with an address and version already stored is read from disk;
// otherwise it is downloaded, checked whole, written to a temporary file and renamed into
// place, and recorded in the index with its size and checksum. An entry whose file is
// missing, has changed or no longer reads as a bundle is dropped and fetched again. Nothing
// is stored for a failed or damaged download. The cache is ready once its index is read.
// Besides each pack's own limits, the packs one run loads must fit PackRunLimits together.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "core/EngineSystem.hpp"
#include "web/AssetBundle.hpp"
#include "web/WebClient.hpp"

namespace sp::web {

// One bundle asked of the cache; a routine can co_await it.
class BundleRequest {
public:
  [[nodiscard]] bool IsDone() const { return done_; }
  // Empty on success.
  [[nodiscard]] const std::string& error() const { return error_; }
  // The loaded bundle; null on an error.
  [[nodiscard]] const AssetBundlePtr& assetBundle() const { return bundle_; }
  // Whether the bundle came from the cache rather than the network.
  [[nodiscard]] bool fromCache() const { return fromCache_; }

private:
  friend class AssetBundleCache;
  bool done_ = false;
  bool fromCache_ = false;
  std::string error_;
  AssetBundlePtr bundle_;
};
using BundleRequestPtr = std::shared_ptr<BundleRequest>;

class AssetBundleCache final : public sp::EngineSystem {
public:
  // The cache's folder under the engine's cache folder.
  static constexpr const char* kFolder = "bundles";
  static constexpr const char* kIndexFile = "index.json";
  // Largest index read (an entry is about 200 bytes; a larger file is not one of ours).
  static constexpr std::size_t kMaxIndexBytes = 1u << 20;

  // maxBytes: the size cap of one bundle download.
  AssetBundleCache(WebClient& web, std::filesystem::path cacheDir, std::size_t maxBytes = kBundleCap);

  // The index has been read (from the first frame on).
  [[nodiscard]] bool ready() const { return ready_; }
  // The bundle at the address with that version: from the cache when stored, else downloaded.
  BundleRequestPtr LoadFromCacheOrDownload(const std::string& address, int version);
  // Whether a bundle of that address and version is recorded.
  [[nodiscard]] bool IsCached(const std::string& address, int version) const;
  // The folder holding the bundles and the index.
  [[nodiscard]] const std::filesystem::path& folder() const { return folder_; }

  // Reads the index on the first frame; hands downloaded bundles to their requests.
  void Input() override;

  // One stored bundle as the index records it.
  struct Entry {
    int version = 0;
    std::string file;
    std::uint64_t size = 0;
    std::uint64_t checksum = 0;
  };
  // The entries of an index file's bytes, by address (entries naming a file outside the cache
  // folder are left out); throws std::exception with the reason when the index is unusable.
  [[nodiscard]] static std::map<std::string, Entry> ParseIndex(std::span<const std::uint8_t> bytes);

private:
  struct Download {
    BundleRequestPtr request;
    WebRequestPtr web;
    std::string address;
    int version = 0;
  };
  void ReadIndex();
  void WriteIndex() const;
  // The bundle of the entry, or null when the entry is damaged (then it is dropped).
  AssetBundlePtr ReadEntry(const std::string& address);
  void Finish(Download& d);
  void Drop(const std::string& address);
  // Whether the bundle fits in what this run may still load (each address counted once);
  // false with the reason in error.
  bool WithinRunLimits(const std::string& address, const AssetBundle& bundle, std::string& error);

  WebClient& web_;
  std::filesystem::path folder_;
  std::size_t maxBytes_;
  bool ready_ = false;
  std::map<std::string, Entry> entries_; // by address: one version each
  std::vector<Download> downloads_;
  // What the bundles this run has loaded cost together, and the addresses counted.
  std::set<std::string> counted_;
  std::uint64_t runPixels_ = 0;
  std::size_t runRecipes_ = 0, runNodes_ = 0;
};

} // namespace sp::web
