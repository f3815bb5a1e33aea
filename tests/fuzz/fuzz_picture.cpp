// The picture decoder on any bytes (pictures come from the more-games feed and from packs):
// only PNG decodes, within the size limits, and a decoded picture encodes and decodes back to
// the same pixels.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "web/Png.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto image = sp::web::Png::Decode({data, size}, error);
  if (!image) {
    if (error.empty()) std::abort();
    return 0;
  }
  if (image->width < 1 || image->height < 1 || image->width > sp::web::Png::kMaxSide ||
      image->height > sp::web::Png::kMaxSide ||
      image->rgba.size() != static_cast<std::size_t>(image->width) * image->height * 4)
    std::abort();
  // Small ones only: encoding is slow and teaches nothing about the decoder.
  if (image->rgba.size() <= 64 * 1024) {
    const auto back = sp::web::Png::Decode(sp::web::Png::Encode(*image), error);
    if (!back || back->rgba != image->rgba) std::abort();
  }
  return 0;
}
