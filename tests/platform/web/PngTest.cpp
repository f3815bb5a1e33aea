// Pictures from outside: only PNG is decoded, and its size is checked from the header before
// any pixel is unpacked; every other format the image library could read is a failed picture.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/SourcePaths.hpp"
#include "web/Png.hpp"

namespace {

using Bytes = std::vector<std::uint8_t>;
using sp::web::Png;

Bytes Of(const std::string& s) { return {s.begin(), s.end()}; }

Bytes SmallPng() {
  sp::Image image(3, 2);
  for (std::size_t i = 0; i < image.rgba.size(); ++i) image.rgba[i] = static_cast<std::uint8_t>(i * 7);
  return Png::Encode(image);
}

// A PNG whose header claims another size (the header's checksum is not checked by the reader).
Bytes WithHeaderSize(Bytes png, std::uint32_t w, std::uint32_t h) {
  for (int i = 0; i < 4; ++i) {
    png[16 + i] = static_cast<std::uint8_t>(w >> (24 - 8 * i));
    png[20 + i] = static_cast<std::uint8_t>(h >> (24 - 8 * i));
  }
  return png;
}

// The PNG with its first image-data chunk's length field replaced.
Bytes WithChunkLength(Bytes png, std::uint32_t length) {
  for (int i = 0; i < 4; ++i) png[33 + i] = static_cast<std::uint8_t>(length >> (24 - 8 * i));
  return png;
}

TEST(PngTest, APngDecodesToItsPixels) {
  std::string error;
  const auto image = Png::Decode(SmallPng(), error);
  ASSERT_TRUE(image) << error;
  EXPECT_EQ(image->width, 3);
  EXPECT_EQ(image->height, 2);
  for (std::size_t i = 0; i < image->rgba.size(); ++i) ASSERT_EQ(image->rgba[i], static_cast<std::uint8_t>(i * 7));
}

TEST(PngTest, EveryOtherFormatAndEveryBrokenPngIsAFailedPicture) {
  const Bytes png = SmallPng();
  // Cut inside the image data's checksum, just before the end chunk.
  Bytes truncated(png.begin(), png.end() - 14);
  Bytes badData = png;
  for (std::size_t i = 40; i < badData.size() - 12; ++i) badData[i] ^= 0x5a;
  struct Case {
    const char* what;
    Bytes bytes;
    const char* error;
  };
  const std::vector<Case> cases = {
      {"nothing", {}, "no picture data"},
      // The 19 bytes that crashed the more-games panel: a 16-bit greyscale PNM header.
      {"16-bit PGM", Of("P5\n1 1\n65535\n\xff\xff\xff\xff\xff"), "not a PNG picture"},
      {"BMP", Of("BM\x36\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00(\x00\x00\x00"), "not a PNG picture"},
      {"GIF", Of("GIF89a\x01\x00\x01\x00\x80\x00\x00"), "not a PNG picture"},
      {"Radiance HDR", Of("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 1 +X 1\n"), "not a PNG picture"},
      {"Photoshop", Of("8BPS\x00\x01\x00\x00\x00\x00\x00\x00\x00\x03"), "not a PNG picture"},
      {"signature only", Bytes(Png::kSignature, Png::kSignature + 8), "no header chunk"},
      {"too wide", WithHeaderSize(png, 4097, 1), "4097 x 1 pixels is outside 1..4096"},
      {"no height", WithHeaderSize(png, 1, 0), "1 x 0 pixels is outside"},
      {"huge", WithHeaderSize(png, 0xffffffffu, 0xffffffffu), "outside 1..4096"},
      {"cut inside the image data", truncated, "runs past the end"},
      // A chunk that claims a gigabyte: the decoder would grow its buffer to it first.
      {"chunk longer than the file", WithChunkLength(png, 0x40000000u),
       "a chunk of 1073741824 bytes runs past the end"},
      {"damaged data", badData, "cannot be decoded"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_EQ(Png::Decode(c.bytes, error), nullptr);
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

TEST(PngTest, InfoReadsTheSizeWithoutDecodingAndAllowsTheLargestSide) {
  int w = 0, h = 0;
  std::string error;
  ASSERT_TRUE(Png::Info(WithHeaderSize(SmallPng(), 4096, 4096), w, h, error)) << error;
  EXPECT_EQ(w, 4096);
  EXPECT_EQ(h, 4096);
}

TEST(PngTest, PicturesThatBrokeTheDecoderInFuzzingAreRefused) {
  // The first: an empty image-data chunk, which made the decoder copy from a null buffer.
  const auto folder =
      std::filesystem::path(sptest::ShippedContentDir()).parent_path() / "tests/fuzz/crashes/fuzz_picture";
  int seen = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    SCOPED_TRACE(entry.path().filename().string());
    std::ifstream in(entry.path(), std::ios::binary);
    const Bytes bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string error;
    EXPECT_EQ(Png::Decode(bytes, error), nullptr);
    EXPECT_FALSE(error.empty());
    ++seen;
  }
  EXPECT_GE(seen, 1);
}

} // namespace
