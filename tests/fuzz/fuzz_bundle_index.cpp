// The asset-bundle cache's index.json on any bytes (a file on disk anyone may have written):
// it reads as entries or is refused, and no entry names a file outside the cache folder.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>

#include "web/AssetBundleCache.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    for (const auto& [address, entry] : sp::web::AssetBundleCache::ParseIndex({data, size}))
      if (entry.file.empty() || entry.file.find('/') != std::string::npos || entry.file.find("..") != std::string::npos)
        std::abort();
  } catch (const std::exception&) {
    // Refused whole: the cache starts empty.
  }
  return 0;
}
