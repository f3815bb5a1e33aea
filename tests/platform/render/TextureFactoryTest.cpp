// Procedural pictures repeat the same for a seed, carry real detail and wrap without a seam.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "render/TextureFactory.hpp"

namespace {

using sp::CamoPalette;
using sp::ImagePtr;
using sp::TextureFactory;

// Judges generated pictures by numbers taken from their RGBA bytes: brightness steps between
// columns or rows, the spread of brightness, and mean colours. Luma turns one pixel into a
// brightness from 0 to 255, and the other measures build on it. The world textures all go through
// one parameterised test, while the particle pictures and the seam check itself have tests of
// their own.
float Luma(const sp::Image& img, int x, int y) {
  const std::uint8_t* p =
      img.rgba.data() +
      (static_cast<std::size_t>(y) * static_cast<std::size_t>(img.width) + static_cast<std::size_t>(x)) * 4;
  return 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2];
}

// Mean brightness step between column a and column b (rows for rows = true).
float MeanStep(const sp::Image& img, int a, int b, bool rows) {
  float sum = 0;
  const int n = rows ? img.width : img.height;
  for (int i = 0; i < n; ++i)
    sum += std::abs(rows ? Luma(img, i, a) - Luma(img, i, b) : Luma(img, a, i) - Luma(img, b, i));
  return sum / static_cast<float>(n);
}

// The step across the wrap (last column to first) looks like any step inside the picture.
::testing::AssertionResult Tiles(const sp::Image& img) {
  for (bool rows : {false, true}) {
    const int size = rows ? img.height : img.width;
    float inside = 0;
    // There are size - 1 neighbouring pairs inside the picture, so it must be at least two pixels
    // wide and high.
    for (int i = 0; i + 1 < size; ++i) inside += MeanStep(img, i, i + 1, rows);
    inside /= static_cast<float>(size - 1);
    const float wrap = MeanStep(img, size - 1, 0, rows);
    // The limit scales with the picture's own roughness, and the added 1 keeps a nearly flat
    // picture from failing on a tiny step. With a mean step of 4 inside, the wrap may reach 9.
    if (wrap > inside * 2.0f + 1.0f)
      return ::testing::AssertionFailure()
             << (rows ? "rows" : "columns") << ": step across the wrap " << wrap << " against " << inside << " inside";
  }
  return ::testing::AssertionSuccess();
}

// Standard deviation of the brightness, as the root of the mean square minus the squared mean.
// Half the pixels at 100 and half at 110 give 5.
float LumaSpread(const sp::Image& img) {
  double sum = 0, sq = 0;
  const int n = img.width * img.height;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      const double l = Luma(img, x, y);
      sum += l;
      sq += l * l;
    }
  const double mean = sum / n;
  // Rounding can push the variance of a flat picture slightly below zero, which would make the
  // root NaN.
  return static_cast<float>(std::sqrt(std::max(0.0, sq / n - mean * mean)));
}

// The maker takes only a seed, so a palette is bound inside the lambda. The name becomes part of
// the gtest test name, so it must be unique and use only letters, digits or underscores.
struct TextureCase {
  std::string name;
  std::function<ImagePtr(std::uint32_t)> make;
};

class WorldTextureTest : public ::testing::TestWithParam<TextureCase> {};

TEST_P(WorldTextureTest, IsDeterministicDetailedOpaqueAndTileable) {
  const TextureCase& c = GetParam();
  // Two pictures from one seed must match byte for byte, and a neighbouring seed must give a
  // different one.
  const ImagePtr a = c.make(42), again = c.make(42), other = c.make(43);
  ASSERT_EQ(a->width, TextureFactory::kSize);
  ASSERT_EQ(a->height, TextureFactory::kSize);
  ASSERT_EQ(a->rgba.size(), static_cast<std::size_t>(TextureFactory::kSize * TextureFactory::kSize * 4));
  EXPECT_EQ(a->rgba, again->rgba) << c.name << " changed for the same seed";
  EXPECT_NE(a->rgba, other->rgba) << c.name << " ignores its seed";
  EXPECT_GT(LumaSpread(*a), 3.0f) << c.name << " is nearly flat";
  // Alpha is every fourth byte starting at 3. ASSERT stops at the first bad pixel, where EXPECT
  // could report thousands.
  for (std::size_t i = 3; i < a->rgba.size(); i += 4) ASSERT_EQ(a->rgba[i], 255) << c.name << " has see-through pixels";
  EXPECT_TRUE(Tiles(*a)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Textures, WorldTextureTest,
    ::testing::Values(
        TextureCase{"CamoDesert", [](std::uint32_t s) { return TextureFactory::Camouflage(CamoPalette::Desert, s); }},
        TextureCase{"CamoWoodland",
                    [](std::uint32_t s) { return TextureFactory::Camouflage(CamoPalette::Woodland, s); }},
        TextureCase{"CamoSnow", [](std::uint32_t s) { return TextureFactory::Camouflage(CamoPalette::Snow, s); }},
        TextureCase{"CamoUrban", [](std::uint32_t s) { return TextureFactory::Camouflage(CamoPalette::Urban, s); }},
        TextureCase{"Skin", [](std::uint32_t s) { return TextureFactory::Skin(s); }},
        TextureCase{"Metal", [](std::uint32_t s) { return TextureFactory::Metal(s); }},
        TextureCase{"Sand", [](std::uint32_t s) { return TextureFactory::Sand(s); }},
        TextureCase{"Snow", [](std::uint32_t s) { return TextureFactory::Snow(s); }},
        TextureCase{"Grass", [](std::uint32_t s) { return TextureFactory::Grass(s); }},
        TextureCase{"Concrete", [](std::uint32_t s) { return TextureFactory::Concrete(s); }},
        TextureCase{"Rock", [](std::uint32_t s) { return TextureFactory::Rock(s); }},
        TextureCase{"Dirt", [](std::uint32_t s) { return TextureFactory::Dirt(s); }}),
    [](const auto& info) { return info.param.name; });

// Guards the Tiles helper: if it accepted everything, the tiling checks above would mean nothing.
TEST(TextureFactoryTest, TheSeamCheckCatchesAPictureThatDoesNotWrap) {
  sp::Image ramp(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      std::uint8_t* p = ramp.At(x, y);
      // Brightness rises by 4 per column, from 0 to 252, which still fits a byte. The wrap step is
      // 252 against a limit of 4 * 2 + 1 = 9.
      p[0] = p[1] = p[2] = static_cast<std::uint8_t>(x * 4);
      p[3] = 255;
    }
  EXPECT_FALSE(Tiles(ramp));
}

TEST(TextureFactoryTest, CamouflagePalettesLookDifferent) {
  auto mean = [](const ImagePtr& img) {
    glm::dvec3 sum(0.0);
    for (std::size_t i = 0; i < img->rgba.size(); i += 4)
      sum += glm::dvec3(img->rgba[i], img->rgba[i + 1], img->rgba[i + 2]);
    // Four bytes make one pixel, so the size divided by 4 is the pixel count.
    return sum / static_cast<double>(img->rgba.size() / 4);
  };
  // The three share seed 1, so the palette is the only input that differs.
  const glm::dvec3 desert = mean(TextureFactory::Camouflage(CamoPalette::Desert, 1));
  const glm::dvec3 woodland = mean(TextureFactory::Camouflage(CamoPalette::Woodland, 1));
  const glm::dvec3 snow = mean(TextureFactory::Camouflage(CamoPalette::Snow, 1));
  // Blue is compared because it sets pale snow apart from sand, where red would be high in both.
  EXPECT_GT(snow.b, desert.b + 40) << "snow camouflage is the palest";
  EXPECT_GT(desert.r, woodland.r + 40) << "desert is sandy, woodland dark green";
  EXPECT_GT(woodland.g, woodland.b) << "woodland leans green";
}

TEST(TextureFactoryTest, ParticlePicturesAreSolidInTheMiddleAndClearAtTheCorners) {
  for (const ImagePtr& img : {TextureFactory::SoftDot(), TextureFactory::Spark(), TextureFactory::SmokePuff()}) {
    ASSERT_EQ(img->width, TextureFactory::kParticleSize);
    const int mid = img->width / 2;
    // Index 3 is alpha: the middle must be clearly visible, and two opposite corners fully clear
    // so that the square outline does not show.
    EXPECT_GT(img->At(mid, mid)[3], 100);
    EXPECT_EQ(img->At(0, 0)[3], 0);
    EXPECT_EQ(img->At(img->width - 1, img->height - 1)[3], 0);
  }
  const ImagePtr white = TextureFactory::White();
  // Four bytes mean a single white pixel.
  ASSERT_EQ(white->rgba.size(), 4u);
  EXPECT_EQ(white->rgba[0], 255);
}

} // namespace
