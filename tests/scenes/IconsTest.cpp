// The coin and the ingot are shapes on a clear ground: clear corners, a solid middle, soft
// edges, and more than one shade of gold (a flat square would pass none of these).

#include <gtest/gtest.h>

#include <set>

#include "render/MeshFactory.hpp"
#include "scenes/Icons.hpp"
#include "scenes/Models.hpp"

namespace {

struct Case {
  const char* name;
  const sp::ui::SpritePtr& (*make)();
  int solidX, solidY; // a pixel well inside the shape
};

TEST(IconsTest, EachIsAShapeOnAClearGroundWithSoftEdgesAndShading) {
  const Case cases[] = {{"coin", &scenes::Icons::Coin, 32, 32}, {"ingot", &scenes::Icons::Ingot, 32, 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const sp::ui::SpritePtr& sprite = c.make();
    ASSERT_TRUE(sprite && sprite->texture);
    sp::Image& image = *sprite->texture;
    ASSERT_EQ(image.width, scenes::Icons::kSize);
    ASSERT_EQ(image.height, scenes::Icons::kSize);
    const int last = scenes::Icons::kSize - 1;
    for (auto [x, y] : {std::pair{0, 0}, std::pair{last, 0}, std::pair{0, last}, std::pair{last, last}})
      EXPECT_EQ(image.At(x, y)[3], 0) << "corner " << x << "," << y;
    EXPECT_EQ(image.At(c.solidX, c.solidY)[3], 255);
    std::set<int> alphas, shades;
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x) {
        const std::uint8_t* p = image.At(x, y);
        alphas.insert(p[3]);
        if (p[3] == 255) {
          shades.insert(p[0] / 16 * 256 + p[1] / 16);
          EXPECT_GE(p[0], p[2]) << "gold, not blue, at " << x << "," << y;
        }
      }
    EXPECT_GT(alphas.size(), 4u) << "soft edges";
    EXPECT_GT(shades.size(), 3u) << "lit, not flat";
  }
}

// A side view fits the model into the picture and draws the part nearer the viewer (+x) over
// the one behind it: a long red bar with a short blue block in front of its middle.
TEST(IconsTest, ASideViewFitsTheModelAndDrawsTheNearerPartOnTop) {
  const std::vector<sp::MeshPart> parts = {
      {sp::MeshFactory::Cube({0.1f, 0.1f, 1.0f}), scenes::Models::At({0, 0, 0}), 0},
      {sp::MeshFactory::Cube({0.1f, 0.2f, 0.2f}), scenes::Models::At({0.2f, 0, 0}), 1},
  };
  const sp::ui::SpritePtr sprite = scenes::Icons::SideView(parts, {{1, 0, 0}, {0, 0, 1}}, 200, 60);
  ASSERT_TRUE(sprite && sprite->texture);
  sp::Image& image = *sprite->texture;
  ASSERT_EQ(image.width, 200);
  ASSERT_EQ(image.height, 60);
  const std::uint8_t* middle = image.At(100, 30);
  EXPECT_EQ(middle[3], 255);
  EXPECT_GT(middle[2], middle[0]) << "the block in front hides the bar";
  const std::uint8_t* end = image.At(20, 30);
  EXPECT_EQ(end[3], 255);
  EXPECT_GT(end[0], end[2]) << "the bar shows beside the block";
  // The bar's ends lie inside the picture, close to its sides: fitted, not cut off.
  EXPECT_EQ(image.At(0, 30)[3], 0);
  EXPECT_EQ(image.At(199, 30)[3], 0);
  EXPECT_GT(image.At(12, 30)[3], 0);
  // Above and below the bar, away from the block: clear.
  EXPECT_EQ(image.At(20, 2)[3], 0);
}

} // namespace
