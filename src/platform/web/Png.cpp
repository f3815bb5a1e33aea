#include "web/Png.hpp"

#include <fmt/format.h>
#include <stb_image_write.h>

#include <algorithm>
#include <climits>
#include <cstring>

// stb's decoder is compiled here with its PNG path alone and with file-scope linkage, so no
// other format's code is in the game and no other library's copy of stb is called.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_MAX_DIMENSIONS 4096
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace sp::web {

static_assert(STBI_MAX_DIMENSIONS == Png::kMaxSide);

namespace {

const char* Reason() { return stbi_failure_reason() ? stbi_failure_reason() : "unknown"; }

} // namespace

bool Png::Info(std::span<const std::uint8_t> bytes, int& width, int& height, std::string& error) {
  if (bytes.empty()) {
    error = "no picture data";
    return false;
  }
  if (bytes.size() < sizeof kSignature || std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0) {
    error = "not a PNG picture (no PNG signature)";
    return false;
  }
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    error = fmt::format("{} bytes is too large for a picture", bytes.size());
    return false;
  }
  // The first chunk is the header: length 13, "IHDR", then width and height (big-endian).
  if (bytes.size() < 24 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) {
    error = "a damaged PNG picture (no header chunk)";
    return false;
  }
  const auto be32 = [&](std::size_t at) {
    return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 | std::uint32_t{bytes[at + 2]} << 8 |
           std::uint32_t{bytes[at + 3]};
  };
  const std::uint32_t headerW = be32(16), headerH = be32(20);
  if (headerW == 0 || headerH == 0 || headerW > kMaxSide || headerH > kMaxSide) {
    error = fmt::format("{} x {} pixels is outside 1..{} on a side", headerW, headerH, kMaxSide);
    return false;
  }
  if (std::uint64_t{headerW} * headerH * 4 > kMaxDecodedBytes) {
    error = fmt::format("{} x {} pixels decode to more than {} bytes", headerW, headerH, kMaxDecodedBytes);
    return false;
  }
  // The chunks as far as they go. stb grows its buffer to a chunk's declared length before it
  // reads the data (a 100-byte file could ask for 2 GB), and copies from a null buffer when the
  // first image-data chunk is empty: a chunk longer than what follows it, or an empty image-data
  // chunk (no encoder writes one), is refused here.
  for (std::size_t at = 8; at + 8 <= bytes.size();) {
    const std::uint32_t length = be32(at);
    if (std::size_t{length} + 12 > bytes.size() - at) {
      error = fmt::format("a damaged PNG picture (a chunk of {} bytes runs past the end)", length);
      return false;
    }
    if (length == 0 && std::memcmp(bytes.data() + at + 4, "IDAT", 4) == 0) {
      error = "a damaged PNG picture (an empty image-data chunk)";
      return false;
    }
    if (std::memcmp(bytes.data() + at + 4, "IEND", 4) == 0) break;
    at += std::size_t{12} + length;
  }
  int w = 0, h = 0, comp = 0;
  if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &comp) ||
      w != static_cast<int>(headerW) || h != static_cast<int>(headerH)) {
    error = fmt::format("not a readable PNG picture ({})", Reason());
    return false;
  }
  width = w;
  height = h;
  return true;
}

ImagePtr Png::Decode(std::span<const std::uint8_t> bytes, std::string& error) {
  int w = 0, h = 0;
  if (!Info(bytes, w, h, error)) return nullptr;
  int comp = 0;
  stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &comp, 4);
  if (!pixels) {
    error = fmt::format("the picture cannot be decoded ({})", Reason());
    return nullptr;
  }
  // The header was read twice; the decode's answer is the one the pixels follow.
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
    stbi_image_free(pixels);
    error = fmt::format("{} x {} pixels is outside 1..{} on a side", w, h, kMaxSide);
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
