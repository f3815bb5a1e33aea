#pragma once
// PNG pictures for downloads and caches, on stb: decoding refuses pictures larger than
// kMaxSide on either side before any pixel is unpacked.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/Image.hpp"

namespace sp::web {

class Png {
public:
  // Largest picture side decoded.
  static constexpr int kMaxSide = 4096;
  // A PNG (or any picture stb reads) as RGBA, rows top to bottom; null with the reason in error.
  [[nodiscard]] static ImagePtr Decode(std::span<const std::uint8_t> bytes, std::string& error);
  // The picture as PNG bytes (empty when it has no pixels).
  [[nodiscard]] static std::vector<std::uint8_t> Encode(const Image& image);
};

} // namespace sp::web
