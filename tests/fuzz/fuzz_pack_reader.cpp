// The level-pack reader on any bytes (a bundle is outside input, and its checksum is no
// defence: anyone can compute it). Half the inputs are taken as a payload behind a header
// with the right checksum, so the fuzzer reaches the contents. A pack that reads has its
// pictures decoded as the bundle does, and writes out and reads back the same.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/DebugLog.hpp"
#include "web/PackData.hpp"
#include "web/PackReader.hpp"
#include "web/Png.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  sp::DebugLog::Get().SetStderr(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> bytes;
  if (size > 0 && (data[0] & 1u)) {
    const std::span<const std::uint8_t> payload(data + 1, size - 1);
    bytes = {'S', 'P', 'K', 'B'};
    const std::uint32_t version = sp::web::PackLimits::kFormatVersion;
    const std::uint64_t checksum = sp::web::PackReader::Checksum(payload), length = payload.size();
    bytes.resize(sp::web::PackLimits::kHeaderSize);
    std::memcpy(bytes.data() + 4, &version, 4);
    std::memcpy(bytes.data() + 8, &checksum, 8);
    std::memcpy(bytes.data() + 16, &length, 8);
    bytes.insert(bytes.end(), payload.begin(), payload.end());
  } else {
    bytes.assign(data, data + size);
  }
  std::string error;
  const auto pack = sp::web::PackReader::Read(bytes, error);
  if (!pack) {
    if (error.empty()) std::abort(); // a refusal always says why
    return 0;
  }
  for (const auto& picture : pack->pictures) {
    std::string why;
    const auto image = sp::web::Png::Decode(picture, why);
    if (image && image->rgba.size() != static_cast<std::size_t>(image->width) * image->height * 4) std::abort();
  }
  const auto again = sp::web::PackReader::Read(sp::web::PackReader::Write(*pack), error);
  if (!again || again->templates.size() != pack->templates.size() || again->pictures != pack->pictures) std::abort();
  return 0;
}
