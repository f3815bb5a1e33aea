#pragma once
// PNG pictures for downloads, caches and level packs. Only PNG is read: the bytes must open
// with the PNG signature, and the decoder is stb's PNG path alone, compiled into this file
// (the other formats stb knows are left out of the build). The header's size is checked
// against the limits before any pixel is unpacked.

#include <cstddef>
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
  // Most bytes one decoded picture may hold (RGBA, 4 bytes a pixel).
  static constexpr std::size_t kMaxDecodedBytes = std::size_t{kMaxSide} * kMaxSide * 4;
  // The first 8 bytes of every PNG file.
  static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

  // Size of a PNG picture from its header, checked against kMaxSide and kMaxDecodedBytes;
  // false with the reason in error (not a PNG, damaged header, too large).
  [[nodiscard]] static bool Info(std::span<const std::uint8_t> bytes, int& width, int& height, std::string& error);
  // A PNG picture as RGBA, rows top to bottom; null with the reason in error.
  [[nodiscard]] static ImagePtr Decode(std::span<const std::uint8_t> bytes, std::string& error);
  // The picture as PNG bytes (empty when it has no pixels).
  [[nodiscard]] static std::vector<std::uint8_t> Encode(const Image& image);
};

} // namespace sp::web
