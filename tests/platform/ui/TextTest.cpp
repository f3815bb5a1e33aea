// Texts: glyph quads from the UI font, alignment in the rectangle, wrapping, line breaks and
// spacing, UTF-8 with unknown glyphs skipped, sharp sizes, and a missing font file.

#include <algorithm>
#include <cmath>

#include "core/DebugLog.hpp"
#include "platform/ui/UiFixture.hpp"
#include "ui/TextLayout.hpp"

namespace uitest {
namespace {

using sp::ui::Rect;
using sp::ui::TextAnchor;

// The box around all quads of a layout.
Rect Bounds(const sp::ui::TextLayoutResult& l) {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (const auto& q : l.quads) {
    x0 = std::min(x0, q.screen.x);
    y0 = std::min(y0, q.screen.y);
    x1 = std::max(x1, q.screen.x + q.screen.width);
    y1 = std::max(y1, q.screen.y + q.screen.height);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

class TextTest : public UiFixture {
protected:
  // A text in a 600x200 box at canvas (100,100): window (100..700, 420..620) at 1280x720.
  sp::ui::Text& MakeText(const std::string& content, float size = 36) {
    sp::ui::Text* t = nullptr;
    Load([&](sp::Scene& s) {
      t = &MakeRect(s, "Label", MakeCanvas(s, "Canvas"), {100, 100, 600, 200}).AddComponent<sp::ui::Text>();
      t->text = content;
      t->fontSize = size;
    });
    return *t;
  }
  const sp::ui::TextLayoutResult& Draw(sp::ui::Text& t) {
    sp::ui::UiDrawList list;
    ui().BuildDrawList(list);
    return t.LastLayout();
  }
};

TEST_F(TextTest, GlyphQuadsComeFromTheAtlas) {
  sp::ui::Text& t = MakeText("Hello World");
  sp::ui::UiDrawList list;
  ui().BuildDrawList(list);
  const auto& l = t.LastLayout();
  ASSERT_EQ(l.quads.size(), 10u); // the blank has no bitmap
  EXPECT_EQ(list.vertices.size(), 40u);
  ASSERT_EQ(list.batches.size(), 1u);
  EXPECT_EQ(list.batches[0].texture, ui().atlas().image());
  for (std::size_t i = 1; i < l.quads.size(); ++i) EXPECT_GT(l.quads[i].screen.x, l.quads[i - 1].screen.x);
  // A capital at 36 px stands about 26 px tall (DejaVu's cap height is 0.73 em).
  EXPECT_NEAR(l.quads[0].screen.height, 26.0f, 2.0f);
  // The atlas holds real coverage where the 'H' is.
  const sp::Image& atlas = *ui().atlas().image();
  const auto& h = l.quads[0];
  int covered = 0;
  for (int y = static_cast<int>(h.uv0.y * atlas.height); y < static_cast<int>(h.uv1.y * atlas.height); ++y)
    for (int x = static_cast<int>(h.uv0.x * atlas.width); x < static_cast<int>(h.uv1.x * atlas.width); ++x)
      covered += const_cast<sp::Image&>(atlas).At(x, y)[3] > 128;
  EXPECT_GT(covered, 100);
}

TEST_F(TextTest, AlignmentPlacesTheTextInItsBox) {
  sp::ui::Text& t = MakeText("Ab");
  const Rect box{100, 420, 600, 200};
  struct Case {
    TextAnchor anchor;
    int column, row; // 0 left/top, 1 centre, 2 right/bottom
  };
  const Case cases[] = {
      {TextAnchor::UpperLeft, 0, 0},  {TextAnchor::UpperCenter, 1, 0},  {TextAnchor::UpperRight, 2, 0},
      {TextAnchor::MiddleLeft, 0, 1}, {TextAnchor::MiddleCenter, 1, 1}, {TextAnchor::MiddleRight, 2, 1},
      {TextAnchor::LowerLeft, 0, 2},  {TextAnchor::LowerCenter, 1, 2},  {TextAnchor::LowerRight, 2, 2},
  };
  for (const Case& c : cases) {
    t.alignment = c.anchor;
    const Rect b = Bounds(Draw(t));
    const std::string what = "anchor " + std::to_string(static_cast<int>(c.anchor));
    // Within a few pixels of the edge (side bearings and the line's ascent/descent).
    if (c.column == 0) {
      EXPECT_NEAR(b.x, box.x, 4) << what;
    }
    if (c.column == 1) {
      EXPECT_NEAR(b.center().x, box.center().x, 3) << what;
    }
    if (c.column == 2) {
      EXPECT_NEAR(b.x + b.width, box.x + box.width, 4) << what;
    }
    if (c.row == 0) {
      EXPECT_NEAR(b.y, box.y + 8, 6) << what;
    }
    if (c.row == 1) {
      EXPECT_NEAR(b.center().y, box.center().y, 6) << what;
    }
    if (c.row == 2) {
      EXPECT_NEAR(b.y + b.height, box.y + box.height - 8, 6) << what;
    }
  }
}

TEST_F(TextTest, WrapBreaksAtBlanksAndNewlinesAndSpacingSpreadsLines) {
  sp::ui::Text& t = MakeText("alpha beta gamma delta epsilon zeta eta theta iota kappa lambda");
  const auto& wrapped = Draw(t);
  EXPECT_GE(wrapped.lineCount, 2);
  EXPECT_LE(wrapped.width, 600.0f);
  EXPECT_LE(Bounds(wrapped).x + Bounds(wrapped).width, 700.5f);
  t.wrap = false;
  const auto& one = Draw(t);
  EXPECT_EQ(one.lineCount, 1);
  EXPECT_GT(one.width, 600.0f);

  t.text = "A\nA";
  const auto& two = Draw(t);
  ASSERT_EQ(two.quads.size(), 2u);
  const float gap = two.quads[1].screen.y - two.quads[0].screen.y;
  EXPECT_NEAR(gap, 36 * 1.164f, 1.5f); // DejaVu's line height is 1.164 em
  t.lineSpacing = 2;
  const auto& spread = Draw(t);
  EXPECT_NEAR(spread.quads[1].screen.y - spread.quads[0].screen.y, 2 * gap, 1.5f);

  // A word longer than the line breaks between letters instead of running out.
  t.lineSpacing = 1;
  t.wrap = true;
  t.text = std::string(60, 'W');
  const auto& longWord = Draw(t);
  EXPECT_GE(longWord.lineCount, 3);
  EXPECT_LE(longWord.width, 600.0f);
}

TEST_F(TextTest, Utf8IsDecodedAndUnknownGlyphsAreSkipped) {
  std::vector<char32_t> cps;
  sp::ui::TextLayout::Decode("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", cps);
  EXPECT_EQ(cps, (std::vector<char32_t>{U'a', 0xE9, 0x20AC, 0x1F600}));
  sp::ui::TextLayout::Decode("x\xFFy\xC3z\xC0\xAF\xED\xA0\x80!", cps); // stray, cut, overlong, surrogate
  EXPECT_EQ(cps, (std::vector<char32_t>{U'x', U'y', U'z', U'!'}));

  sp::ui::Text& t = MakeText("\xC3\xA9\xE2\x82\xAC"); // é and € are in the font
  EXPECT_EQ(Draw(t).quads.size(), 2u);
  t.text = "AB";
  const auto plain = Draw(t).quads;
  t.text =
      "A\xEE\x80\x80\xF3\xBF\xBF\xBD"
      "B"; // private-use code points the font lacks
  const auto& skipped = Draw(t).quads;
  ASSERT_EQ(skipped.size(), 2u);
  EXPECT_FLOAT_EQ(skipped[1].screen.x, plain[1].screen.x);
}

TEST_F(TextTest, GlyphsAreBakedAtTheDrawnPixelSize) {
  sp::ui::Text& t = MakeText("E", 48);
  struct Case {
    int w, h;
    float pixels;
  };
  for (const Case& c : {Case{1280, 720, 48}, Case{1920, 1080, 72}, Case{640, 360, 24}}) {
    ui().SetScreenSize(c.w, c.h);
    const auto& q = Draw(t).quads.at(0);
    const sp::Image& atlas = *ui().atlas().image();
    // One atlas texel per screen pixel: the quad is exactly the baked bitmap's size.
    EXPECT_FLOAT_EQ(q.screen.width, (q.uv1.x - q.uv0.x) * static_cast<float>(atlas.width)) << c.w;
    EXPECT_FLOAT_EQ(q.screen.height, (q.uv1.y - q.uv0.y) * static_cast<float>(atlas.height)) << c.w;
    EXPECT_NEAR(q.screen.height, c.pixels * 0.73f, 2.0f) << c.w;
  }
  EXPECT_EQ(sp::ui::FontAtlas::SizeStep(18.4f), 18);
  EXPECT_EQ(sp::ui::FontAtlas::SizeStep(71.0f), 72);
  EXPECT_EQ(sp::ui::FontAtlas::SizeStep(121.0f), 120);
}

TEST_F(TextTest, ManySizesOverflowTheAtlasWithoutBreakingTheFrame) {
  sp::ui::Text& t = MakeText("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", 20);
  t.wrap = false;
  sp::ScopedLogMute mute;
  const std::uint64_t before = ui().atlas().generation();
  for (int size = 20; size <= 200; size += 4) {
    t.fontSize = static_cast<float>(size);
    sp::ui::UiDrawList list;
    ui().BuildDrawList(list);
    ASSERT_EQ(t.LastLayout().quads.size(), 62u) << size;
    // Every quad of the list samples the picture the list names.
    ASSERT_EQ(list.batches.size(), 1u);
    EXPECT_EQ(list.batches[0].texture, ui().atlas().image());
  }
  EXPECT_GT(ui().atlas().generation(), before + 1); // it grew and was rebuilt along the way
  EXPECT_LE(ui().atlas().image()->width, sp::ui::FontAtlas::kMaxSize);
}

class MissingFontTest : public sptest::EngineFixture {};

TEST_F(MissingFontTest, TextsAreLaidOutWithoutGlyphsAndOneLineIsLogged) {
  sp::ScopedLogMute mute;
  sp::ui::UiFonts fonts{"/nonexistent/Regular.ttf", "/nonexistent/Bold.ttf"};
  auto& ui = static_cast<sp::ui::UiSystem&>(engine().AddSystem(std::make_unique<sp::ui::UiSystem>(fonts)));
  sp::ui::Text* t = nullptr;
  Load([&](sp::Scene& s) {
    sp::GameObject& canvas = s.CreateObject("Canvas");
    canvas.AddComponent<sp::ui::Canvas>();
    for (int i = 0; i < 3; ++i) {
      sp::GameObject& o = s.CreateObject("Label" + std::to_string(i), &canvas.transform());
      o.AddComponent<sp::ui::RectTransform>();
      t = &o.AddComponent<sp::ui::Text>();
      t->text = "a\nb";
    }
  });
  for (int frame = 0; frame < 3; ++frame) {
    sp::ui::UiDrawList list;
    ui.BuildDrawList(list);
    EXPECT_TRUE(list.vertices.empty());
    Frames(1);
  }
  EXPECT_EQ(t->LastLayout().lineCount, 2);
  EXPECT_TRUE(t->LastLayout().quads.empty());
  EXPECT_EQ(sp::DebugLog::Get().CountContaining("cannot read font /nonexistent/Regular.ttf"), 1u);
}

} // namespace
} // namespace uitest
