// The coin and the ingot are shapes on a clear ground: clear corners, a solid middle, soft
// edges, and more than one shade of gold (a flat square would pass none of these).

#include <gtest/gtest.h>

#include <set>

#include "scenes/Icons.hpp"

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

} // namespace
