// The draw list: hierarchy order, canvases by sort order, batches split where the texture
// changes, canvas-group alpha, hidden elements left out, and filled images.

#include <cmath>

#include "platform/ui/UiFixture.hpp"

namespace uitest {
namespace {

using sp::ui::UiDrawList;

class UiDrawListTest : public UiFixture {
protected:
  UiDrawList Build() {
    UiDrawList list;
    ui().BuildDrawList(list);
    return list;
  }
  // The red byte of each quad in drawing order (tests colour their images by red).
  static std::vector<int> Reds(const UiDrawList& list) {
    std::vector<int> out;
    for (std::size_t i = 0; i < list.vertices.size(); i += 4) out.push_back(list.vertices[i].r);
    return out;
  }
  static sp::ui::Image& Red(sp::ui::Image& image, int red) {
    image.color = {static_cast<float>(red) / 255.0f, 0, 0, 1};
    return image;
  }
};

TEST_F(UiDrawListTest, HierarchyOrderAndCanvasSortOrder) {
  Load([&](sp::Scene& s) {
    sp::GameObject& high = MakeCanvas(s, "High", 2);
    Red(MakeImage(s, "H", high, {0, 0, 10, 10}), 60);
    sp::GameObject& low = MakeCanvas(s, "Low", 1);
    sp::ui::Image& a = Red(MakeImage(s, "A", low, {0, 0, 10, 10}), 10);
    Red(MakeImage(s, "A1", a.gameObject(), {0, 0, 5, 5}), 20);
    Red(MakeImage(s, "A2", a.gameObject(), {0, 0, 5, 5}), 30);
    Red(MakeImage(s, "B", low, {0, 0, 10, 10}), 40);
    Red(MakeImage(s, "B1", *s.Find("B"), {0, 0, 5, 5}), 50);
  });
  EXPECT_EQ(Reds(Build()), (std::vector<int>{10, 20, 30, 40, 50, 60}));
  scene().Find("High")->GetComponent<sp::ui::Canvas>()->sortOrder = 0;
  EXPECT_EQ(Reds(Build()), (std::vector<int>{60, 10, 20, 30, 40, 50}));
  // Hidden and switched-off elements are not drawn; a hidden parent takes its children along.
  scene().Find("A")->SetActive(false);
  scene().Find("B1")->GetComponent<sp::ui::Image>()->SetEnabled(false);
  EXPECT_EQ(Reds(Build()), (std::vector<int>{60, 40}));
}

TEST_F(UiDrawListTest, BatchesSplitOnlyWhereTheTextureChanges) {
  auto texX = std::make_shared<sp::Image>(8, 8);
  auto texY = std::make_shared<sp::Image>(8, 8);
  Load([&](sp::Scene& s) {
    sp::GameObject& c = MakeCanvas(s, "Canvas");
    MakeImage(s, "Plain1", c, {0, 0, 10, 10});
    MakeRect(s, "Label", c, {0, 20, 200, 40}).AddComponent<sp::ui::Text>().text = "Hi";
    MakeImage(s, "X1", c, {0, 0, 10, 10}).sprite = sp::ui::Sprite::Whole(texX);
    MakeImage(s, "X2", c, {0, 0, 10, 10}).sprite = sp::ui::Sprite::Whole(texX);
    MakeImage(s, "Plain2", c, {0, 0, 10, 10});
    MakeImage(s, "Y1", c, {0, 0, 10, 10}).sprite = sp::ui::Sprite::Whole(texY);
  });
  const UiDrawList list = Build();
  // Plain quads and glyphs share the atlas: plain + "Hi" (2 glyphs), then X x2, plain, Y.
  ASSERT_EQ(list.batches.size(), 4u);
  EXPECT_EQ(list.batches[0].texture, ui().atlas().image());
  EXPECT_EQ(list.batches[0].indexCount, 18u);
  EXPECT_EQ(list.batches[1].texture, texX);
  EXPECT_EQ(list.batches[1].indexCount, 12u);
  EXPECT_EQ(list.batches[2].texture, ui().atlas().image());
  EXPECT_EQ(list.batches[3].texture, texY);
  std::uint32_t next = 0;
  for (const auto& b : list.batches) {
    EXPECT_EQ(b.firstIndex, next);
    next += b.indexCount;
  }
  EXPECT_EQ(next, list.indices.size());
  for (std::uint32_t i : list.indices) ASSERT_LT(i, list.vertices.size());
  // Plain quads sample the atlas's white block.
  const glm::vec2 white = ui().atlas().WhiteUv();
  const sp::Image& atlas = *ui().atlas().image();
  EXPECT_EQ(atlas.rgba[(static_cast<std::size_t>(white.y * atlas.height) * atlas.width +
                        static_cast<std::size_t>(white.x * atlas.width)) *
                           4 +
                       3],
            255);
  EXPECT_FLOAT_EQ(list.vertices[0].u, white.x);
}

TEST_F(UiDrawListTest, CanvasGroupAlphaMultipliesDownTheTree) {
  sp::ui::CanvasGroup* outer = nullptr;
  Load([&](sp::Scene& s) {
    sp::GameObject& c = MakeCanvas(s, "Canvas");
    sp::GameObject& panel = MakeRect(s, "Panel", c, {0, 0, 500, 500});
    outer = &panel.AddComponent<sp::ui::CanvasGroup>();
    outer->alpha = 0.5f;
    sp::ui::Image& inner = MakeImage(s, "Inner", panel, {0, 0, 100, 100});
    inner.color = {1, 1, 1, 0.8f};
    inner.gameObject().AddComponent<sp::ui::CanvasGroup>().alpha = 0.5f;
    MakeImage(s, "Outside", c, {0, 0, 100, 100});
  });
  UiDrawList list = Build();
  ASSERT_EQ(list.vertices.size(), 8u);
  EXPECT_EQ(list.vertices[0].a, 51);  // 0.8 x 0.5 x 0.5
  EXPECT_EQ(list.vertices[4].a, 255); // outside the groups
  outer->alpha = 0;
  list = Build();
  EXPECT_EQ(list.vertices.size(), 4u); // fully transparent quads are dropped
  outer->SetEnabled(false);
  list = Build();
  EXPECT_EQ(list.vertices[0].a, 102); // a switched-off group no longer counts
}

TEST_F(UiDrawListTest, FillAmountIsClampedAndCutsTheQuadFromTheLeft) {
  sp::ui::Image* bar = nullptr;
  Load([&](sp::Scene& s) {
    bar = &MakeImage(s, "Bar", MakeCanvas(s, "Canvas"), {100, 100, 400, 20});
    bar->type = sp::ui::ImageType::Filled;
    auto tex = std::make_shared<sp::Image>(64, 16);
    bar->sprite = std::make_shared<sp::ui::Sprite>(sp::ui::Sprite{tex, 16, 0, 32, 16, {0.5f, 0.5f}});
  });
  struct Case {
    float set, read;
  };
  const Case cases[] = {{0.25f, 0.25f}, {1.0f, 1.0f},          {1.7f, 1.0f}, {-0.5f, 0.0f},
                        {0.0f, 0.0f},   {std::nanf(""), 0.0f}, {0.5f, 0.5f}};
  for (const Case& c : cases) {
    bar->SetFillAmount(c.set);
    EXPECT_FLOAT_EQ(bar->fillAmount(), c.read) << c.set;
    const UiDrawList list = Build();
    if (c.read == 0.0f) {
      EXPECT_TRUE(list.vertices.empty()) << c.set;
      continue;
    }
    ASSERT_EQ(list.vertices.size(), 4u) << c.set;
    EXPECT_FLOAT_EQ(list.vertices[0].x, 100.0f); // the left edge stays
    EXPECT_FLOAT_EQ(list.vertices[1].x - list.vertices[0].x, 400.0f * c.read);
    EXPECT_FLOAT_EQ(list.vertices[0].u, 0.25f); // the sprite starts at x 16 of 64
    EXPECT_FLOAT_EQ(list.vertices[1].u, 0.25f + 0.5f * c.read);
  }
  // A simple image ignores the fill amount.
  bar->type = sp::ui::ImageType::Simple;
  bar->SetFillAmount(0.25f);
  EXPECT_FLOAT_EQ(Build().vertices[1].x, 500.0f);
}

TEST_F(UiDrawListTest, SetNativeSizeTakesTheSpritesPixelSize) {
  sp::ui::Image* icon = nullptr;
  Load([&](sp::Scene& s) {
    icon = &MakeImage(s, "Icon", MakeCanvas(s, "Canvas"), {0, 0, 10, 10});
    icon->sprite =
        std::make_shared<sp::ui::Sprite>(sp::ui::Sprite{std::make_shared<sp::Image>(64, 64), 0, 0, 48, 24, {}});
  });
  icon->SetNativeSize();
  EXPECT_EQ(icon->gameObject().GetComponent<sp::ui::RectTransform>()->Size(), glm::vec2(48, 24));
  // Stretched anchors keep stretching; the rectangle still ends up the sprite's size.
  auto* rt = icon->gameObject().GetComponent<sp::ui::RectTransform>();
  rt->anchorMin = {0, 0};
  rt->anchorMax = {0.5f, 0.5f};
  icon->SetNativeSize();
  EXPECT_EQ(rt->Size(), glm::vec2(48, 24));
  EXPECT_EQ(rt->sizeDelta, glm::vec2(48 - 640, 24 - 360));
}

} // namespace
} // namespace uitest
