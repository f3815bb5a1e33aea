// Layout: anchors (point and stretch), pivot, nesting, and the canvas scale at the reference
// size, a 16:9 full-HD screen and a wide phone screen. Every rectangle is checked both as
// RectTransform reports it and as the quad the draw list carries.

#include <cmath>
#include <functional>

#include "platform/ui/UiFixture.hpp"

namespace uitest {
namespace {

using sp::ui::Rect;

// The scale is written down by hand and not asked from Canvas, so the expected rectangles do not
// depend on the code under test.
struct Screen {
  int width, height;
  float scale; // the expected pixels per canvas unit
};

// 0.5 geometric blend of the width and height ratios to 1280x720.
const Screen kScreens[] = {
    {1280, 720, 1.0f},
    {1920, 1080, 1.5f},
    {2400, 1080, std::sqrt(2400.0f / 1280.0f * 1080.0f / 720.0f)},
};

// One element and the rectangle it must fill. Anchored positions count y upwards, while the
// expected window pixels count it downwards from the top, so the signs of y differ between the two
// functions.
struct LayoutCase {
  const char* name;
  std::function<void(sp::ui::RectTransform&)> setup;       // the element under the canvas
  std::function<Rect(float w, float h, float s)> expected; // window pixels for screen w x h, scale s
  bool nested = false;                                     // inside a 400x200 centred panel
};

// In each case the size is the span between the anchors plus sizeDelta, and the pivot point lies
// anchoredPosition away from the anchor. Units become pixels through s, while w and h are pixels
// already.
const LayoutCase kCases[] = {
    {"top right corner, pivot at the corner",
     [](sp::ui::RectTransform& rt) {
       rt.anchorMin = rt.anchorMax = {1, 1};
       rt.pivot = {1, 1};
       rt.anchoredPosition = {-20, -10};
       rt.sizeDelta = {200, 50};
     },
     [](float w, float, float s) {
       // The right edge stays 20 units inside the screen, so the left edge is 20 + 200 units from
       // it. At 1920x1080 with scale 1.5 that gives x 1590, y 15 and a size of 300x75.
       return Rect{w - 220 * s, 10 * s, 200 * s, 50 * s};
     }},
    {"stretch with 20-unit margins",
     [](sp::ui::RectTransform& rt) {
       rt.anchorMin = {0, 0};
       rt.anchorMax = {1, 1};
       // On a stretched axis sizeDelta is added to the parent's size: -40 takes 40 units off in
       // total, 20 at each side with the pivot left at its default.
       rt.sizeDelta = {-40, -40};
     },
     [](float w, float h, float s) {
       return Rect{20 * s, 20 * s, w - 40 * s, h - 40 * s};
     }},
    {"centre anchor, bottom-left pivot",
     [](sp::ui::RectTransform& rt) {
       rt.anchorMin = rt.anchorMax = {0.5f, 0.5f};
       rt.pivot = {0, 0};
       rt.anchoredPosition = {10, 10};
       rt.sizeDelta = {100, 100};
     },
     [](float w, float h, float s) {
       // The pivot is the bottom edge, 10 units above the centre, and the box rises 100 more, so
       // its top is 110 above. At 1280x720 the rectangle starts at (650, 250).
       return Rect{w / 2 + 10 * s, h / 2 - 110 * s, 100 * s, 100 * s};
     }},
    {"bottom bar stretched across",
     [](sp::ui::RectTransform& rt) {
       rt.anchorMin = {0, 0};
       rt.anchorMax = {1, 0};
       rt.pivot = {0.5f, 0};
       rt.sizeDelta = {0, 80};
     },
     [](float w, float h, float s) {
       // The anchors span the width, so a delta of 0 means the full screen; vertically they
       // coincide, so 80 is the height itself.
       return Rect{0, h - 80 * s, w, 80 * s};
     }},
    {"stretched in a panel, pivot top left",
     [](sp::ui::RectTransform& rt) {
       rt.anchorMin = {0, 0};
       rt.anchorMax = {1, 1};
       rt.pivot = {0, 1};
       rt.anchoredPosition = {5, -5};
       rt.sizeDelta = {-20, -20};
     },
     [](float w, float h, float s) {
       // The panel's top left corner is 200 units left of and 100 above the screen centre. Moving
       // 5 right and 5 down gives 195 and 95, and the deltas shrink 400x200 to 380x180.
       return Rect{w / 2 - 195 * s, h / 2 - 95 * s, 380 * s, 180 * s};
     },
     true},
};

class RectTransformTest : public UiFixture {};

void ExpectRect(const Rect& got, const Rect& want, const std::string& what) {
  // Leaves room for float rounding, far below one pixel.
  constexpr float kTol = 0.02f;
  EXPECT_NEAR(got.x, want.x, kTol) << what;
  EXPECT_NEAR(got.y, want.y, kTol) << what;
  EXPECT_NEAR(got.width, want.width, kTol) << what;
  EXPECT_NEAR(got.height, want.height, kTol) << what;
}

TEST_F(RectTransformTest, AnchorsPivotAndScaleOnThreeScreens) {
  for (const LayoutCase& c : kCases) {
    sp::ui::Image* image = nullptr;
    Load([&](sp::Scene& s) {
      sp::GameObject& canvas = MakeCanvas(s, "Canvas");
      sp::GameObject* parent = &canvas;
      if (c.nested) {
        parent = &s.CreateObject("Panel", &canvas.transform());
        parent->AddComponent<sp::ui::RectTransform>().AnchorAt({0.5f, 0.5f}, {400, 200});
      }
      sp::GameObject& o = s.CreateObject("Element", &parent->transform());
      c.setup(o.AddComponent<sp::ui::RectTransform>());
      image = &o.AddComponent<sp::ui::Image>();
    });
    // The scene is loaded once per case and only the screen size changes, so the layout has to
    // follow a resize without a reload.
    for (const Screen& screen : kScreens) {
      ui().SetScreenSize(screen.width, screen.height);
      const std::string what =
          std::string(c.name) + " at " + std::to_string(screen.width) + "x" + std::to_string(screen.height);
      const Rect want = c.expected(static_cast<float>(screen.width), static_cast<float>(screen.height), screen.scale);
      // Asked before a draw list is built for this size, so the rectangle must be right without a
      // draw.
      ExpectRect(image->gameObject().GetComponent<sp::ui::RectTransform>()->ScreenRect(), want, what);

      sp::ui::UiDrawList list;
      ui().BuildDrawList(list);
      ASSERT_EQ(list.vertices.size(), 4u) << what; // the panel has no graphic
      EXPECT_EQ(list.width, screen.width);
      EXPECT_EQ(list.height, screen.height);
      // Vertices 0 and 2 are taken as the top left and bottom right corners, so this depends on
      // the order in which the quad's corners are written.
      const sp::ui::UiVertex& tl = list.vertices[0];
      const sp::ui::UiVertex& br = list.vertices[2];
      ExpectRect({tl.x, tl.y, br.x - tl.x, br.y - tl.y}, want, what + " (draw list)");
    }
  }
}

TEST_F(RectTransformTest, CanvasScaleFollowsTheMatchSetting) {
  struct Case {
    int w, h;
    float match, scale;
  };
  // The 2560x720 row tells the blends apart: the ratios are 2 and 1, whose geometric blend is the
  // square root of 2, about 1.414, while a plain average would give 1.5.
  const Case cases[] = {
      {1280, 720, 0.5f, 1.0f},
      {1920, 1080, 0.5f, 1.5f},
      {640, 360, 0.5f, 0.5f},
      {2400, 1080, 1.0f, 1.5f},   // match height: a phone gets a wider canvas (1600 units)
      {2400, 1080, 0.0f, 1.875f}, // match width: a phone gets a shorter canvas
      {2560, 720, 0.5f, std::sqrt(2.0f)},
      {2400, 1080, 7.0f, 1.5f}, // a match past 1 is taken as 1
  };
  for (const Case& c : cases) {
    sp::ui::Canvas* canvas = nullptr;
    Load([&](sp::Scene& s) {
      canvas = MakeCanvas(s, "Canvas").GetComponent<sp::ui::Canvas>();
      canvas->matchWidthOrHeight = c.match;
    });
    ui().SetScreenSize(c.w, c.h);
    const glm::vec2 screen(static_cast<float>(c.w), static_cast<float>(c.h));
    EXPECT_NEAR(canvas->ScaleFactor(screen), c.scale, 1e-4f) << c.w << "x" << c.h << " match " << c.match;
    // The root covers the whole screen in canvas units, which is pixels divided by scale:
    // 2400x1080 at 1.875 is 1280x576.
    const Rect root = canvas->gameObject().GetComponent<sp::ui::RectTransform>()->CanvasRect();
    EXPECT_NEAR(root.width, static_cast<float>(c.w) / c.scale, 0.01f);
    EXPECT_NEAR(root.height, static_cast<float>(c.h) / c.scale, 0.01f);
  }
}

TEST_F(RectTransformTest, DegenerateScreensAndReferencesKeepAUsableScale) {
  // A zero in the reference or the screen would lead to a division by zero or a scale of 0; both
  // must give 1 instead.
  EXPECT_FLOAT_EQ(sp::ui::Canvas::Scale({1280, 720}, {0, 720}, 0.5f), 1.0f);
  EXPECT_FLOAT_EQ(sp::ui::Canvas::Scale({0, 0}, {1280, 720}, 0.5f), 1.0f);
  // Both ratios are 1.5 here, so every match from 0 to 1 gives 1.5, and the check is only that the
  // NaN does not spread into the result.
  EXPECT_FLOAT_EQ(sp::ui::Canvas::Scale({1920, 1080}, {1280, 720}, std::nanf("")), 1.5f);
  ui().SetScreenSize(0, -5); // a minimised window
  // Each side is raised to at least 1, whether it came in as zero or negative.
  EXPECT_EQ(ui().ScreenSize(), glm::vec2(1, 1));
}

} // namespace
} // namespace uitest
