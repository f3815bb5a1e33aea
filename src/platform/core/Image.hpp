#pragma once
// A CPU-side RGBA8 picture: procedural textures, sprites, the font atlas, screenshots.
// The renderer uploads it and uploads again when its version changes.

#include <cstdint>
#include <memory>
#include <vector>

namespace sp {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba; // width * height * 4 bytes, rows top to bottom
  std::uint64_t version = 1;      // bump after changing the pixels

  Image() = default;
  Image(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0) {}
  // The pixel at (x, y) from the top left.
  [[nodiscard]] std::uint8_t* At(int x, int y) {
    return rgba.data() +
           (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
  }
};

using ImagePtr = std::shared_ptr<Image>;

} // namespace sp
