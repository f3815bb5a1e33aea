// The UI list is copied for drawing with faulty batches dropped, so no index can point past
// the vertices, and neighbouring batches with one picture become one draw.

#include <gtest/gtest.h>

#include "core/DebugLog.hpp"
#include "render/UiPacker.hpp"

namespace {

// A list of n quads, each its own batch, with the given pictures.
sp::ui::UiDrawList Quads(const std::vector<sp::ImagePtr>& textures) {
  sp::ui::UiDrawList list;
  list.width = 1280;
  list.height = 720;
  for (const sp::ImagePtr& t : textures) {
    const auto base = static_cast<std::uint32_t>(list.vertices.size());
    for (int k = 0; k < 4; ++k) list.vertices.push_back({static_cast<float>(k), 0, 0, 0});
    const auto first = static_cast<std::uint32_t>(list.indices.size());
    list.indices.insert(list.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    list.batches.push_back({t, first, 6});
  }
  return list;
}

TEST(UiPackerTest, NeighboursWithOnePictureMergeAndOrderIsKept) {
  const auto font = std::make_shared<sp::Image>(4, 4);
  const auto icon = std::make_shared<sp::Image>(4, 4);
  sp::UiPacker packer;
  EXPECT_EQ(packer.Pack(Quads({font, font, nullptr, font, icon})), 0u);
  ASSERT_EQ(packer.Batches().size(), 4u);
  EXPECT_EQ(packer.Batches()[0].texture, font);
  EXPECT_EQ(packer.Batches()[0].indexCount, 12u);
  EXPECT_EQ(packer.Batches()[1].texture, nullptr);
  EXPECT_EQ(packer.Batches()[2].texture, font) << "a font batch after a plain one stays after it";
  EXPECT_EQ(packer.Batches()[3].texture, icon);
  EXPECT_EQ(packer.Indices().size(), 30u);
  EXPECT_EQ(packer.Vertices().size(), 20u);
  EXPECT_EQ(packer.Width(), 1280);
}

TEST(UiPackerTest, FaultyBatchesAreDroppedWithOneLogLine) {
  sp::DebugLog::Get().ClearHistory();
  sp::ui::UiDrawList list = Quads({nullptr, nullptr, nullptr, nullptr});
  list.indices[7] = 999;                 // batch 1 names a vertex that does not exist
  list.batches[2].indexCount = 600;      // batch 2 runs past the index list
  list.batches[3].firstIndex = 1u << 31; // batch 3 starts far outside it
  sp::UiPacker packer;
  EXPECT_EQ(packer.Pack(list), 3u);
  ASSERT_EQ(packer.Batches().size(), 1u);
  EXPECT_EQ(packer.Indices().size(), 6u);
  for (std::uint32_t i : packer.Indices()) EXPECT_LT(i, packer.Vertices().size());
  EXPECT_EQ(packer.Pack(list), 3u);
  EXPECT_EQ(sp::DebugLog::Get().CountContaining("dropped 3 UI batch"), 1u) << "said once, not every frame";
}

TEST(UiPackerTest, AnIncompleteTriangleAtTheEndOfABatchIsLeftOut) {
  sp::ui::UiDrawList list = Quads({nullptr});
  list.indices.push_back(0);
  list.batches[0].indexCount = 7;
  sp::UiPacker packer;
  EXPECT_EQ(packer.Pack(list), 0u);
  ASSERT_EQ(packer.Batches().size(), 1u);
  EXPECT_EQ(packer.Batches()[0].indexCount, 6u);
  packer.Clear();
  EXPECT_TRUE(packer.Batches().empty());
}

} // namespace
