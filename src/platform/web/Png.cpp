/*
 * Converts between encoded pictures and RGBA images in memory. Decode checks the dimensions before
 * unpacking, and Encode checks that the buffer covers the stated size before stb reads it. Failure
 * shows as null with a message from Decode, and as an empty vector when Encode refuses its input.
 */
#include "web/Png.hpp"

#include <fmt/format.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>

namespace sp::web {

ImagePtr Png::Decode(std::span<const std::uint8_t> bytes, std::string& error) {
  if (bytes.empty()) {
    error = "no picture data";
    return nullptr;
  }
  int w = 0, h = 0, comp = 0;
  // stb takes an int length, so a longer span is clamped instead of wrapping to a negative number.
  const int n = static_cast<int>(std::min<std::size_t>(bytes.size(), static_cast<std::size_t>(INT32_MAX)));
  if (!stbi_info_from_memory(bytes.data(), n, &w, &h, &comp)) {
    error = fmt::format("not a picture ({})", stbi_failure_reason() ? stbi_failure_reason() : "unknown format");
    return nullptr;
  }
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
    error = fmt::format("{} x {} pixels is outside 1..{} on a side", w, h, kMaxSide);
    return nullptr;
  }
  // The final 4 asks for four channels whatever the file holds: 2 x 3 pixels give 24 bytes.
  stbi_uc* pixels = stbi_load_from_memory(bytes.data(), n, &w, &h, &comp, 4);
  if (!pixels) {
    error =
        fmt::format("the picture cannot be decoded ({})", stbi_failure_reason() ? stbi_failure_reason() : "unknown");
    return nullptr;
  }
  auto image = std::make_shared<Image>(w, h);
  std::memcpy(image->rgba.data(), pixels, image->rgba.size());
  stbi_image_free(pixels);
  return image;
}

std::vector<std::uint8_t> Png::Encode(const Image& image) {
  std::vector<std::uint8_t> out;
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() < static_cast<std::size_t>(image.width) * image.height * 4)
    return out;
  // stb may call the writer several times, so each call appends to out.
  stbi_write_png_to_func(
      [](void* ctx, void* data, int size) {
        auto* v = static_cast<std::vector<std::uint8_t>*>(ctx);
        const auto* p = static_cast<const std::uint8_t*>(data);
        v->insert(v->end(), p, p + size);
      },
      &out, image.width, image.height, 4, image.rgba.data(), image.width * 4);
  return out;
}

} // namespace sp::web
