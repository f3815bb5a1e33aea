/*
 * Rasterises glyphs on demand into one square image and remembers where each landed. GetGlyph
 * answers from glyphs_ or loads the face, reserves a spot through Allocate and copies the coverage
 * into the alpha channel. When the image is full, Reset starts an empty one, which makes every
 * position and UV handed out before it stale; generation_ counts these restarts so that holders
 * can notice. Sizes are expected to be steps from SizeStep, which keeps the number of cached
 * variants small.
 */
#include "ui/FontAtlas.hpp"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/DebugLog.hpp"

namespace sp::ui {

namespace {
// Empty pixels between glyphs so linear filtering never picks up a neighbour.
constexpr int kPadding = 1;
constexpr int kMinStep = 4;
constexpr int kMaxStep = 512;

// Style sits in the top byte, the step in the 24 bits below it and the code point in the low 32,
// so the parts cannot overlap for steps up to kMaxStep.
std::uint64_t GlyphKey(FontStyle style, char32_t cp, int step) {
  return (static_cast<std::uint64_t>(style) << 56) | (static_cast<std::uint64_t>(step) << 32) | cp;
}
} // namespace

FontAtlas::FontAtlas(std::string regularFile, std::string boldFile)
    : files_{std::move(regularFile), std::move(boldFile)} {
  Reset(kInitialSize);
}

// Examples: 39.6 gives 40, 41 gives 2 * 21 = 42, and 101 gives 4 * 25 = 100. Zero, negative and
// NaN sizes get the smallest step.
int FontAtlas::SizeStep(float pixels) {
  if (!(pixels > 0.0f)) return kMinStep;
  // Whole pixels where a pixel matters, coarser steps for large type; the scaling left over
  // from the rounding is at most 2.5 %, which stays sharp.
  const float p = std::min(pixels, static_cast<float>(kMaxStep));
  int step = 0;
  if (p < 40.0f) step = static_cast<int>(std::lround(p));
  else if (p < 80.0f) step = 2 * static_cast<int>(std::lround(p / 2.0f));
  else step = 4 * static_cast<int>(std::lround(p / 4.0f));
  return std::clamp(step, kMinStep, kMaxStep);
}

FontFace* FontAtlas::Face(FontStyle style) {
  const auto i = static_cast<std::size_t>(style);
  // Marked before loading, so an unreadable font is tried and logged once, not on every glyph.
  if (!tried_[i]) {
    tried_[i] = true;
    faces_[i] = std::make_unique<FontFace>(files_[i]);
    if (!faces_[i]->Loaded())
      LogError("ui: cannot read font {}: {}; texts are laid out without glyphs", files_[i], faces_[i]->error());
  }
  return faces_[i]->Loaded() ? faces_[i].get() : nullptr;
}

// Allocates a new image instead of clearing the old one, so anyone still sharing the old pointer
// keeps its pixels. The opaque block in the corner serves WhiteUv, and the first row starts to its
// right to leave it intact.
void FontAtlas::Reset(int size) {
  image_ = std::make_shared<sp::Image>(size, size);
  // White with zero alpha everywhere, so filtering at glyph edges fades to transparent white.
  for (std::size_t i = 0; i < image_->rgba.size(); i += 4)
    image_->rgba[i] = image_->rgba[i + 1] = image_->rgba[i + 2] = 255;
  for (int y = 0; y < kWhiteBlock; ++y)
    for (int x = 0; x < kWhiteBlock; ++x) image_->At(x, y)[3] = 255;
  glyphs_.clear();
  rowX_ = kWhiteBlock + kPadding;
  rowY_ = 0;
  rowHeight_ = kWhiteBlock;
  ++generation_;
}

// Packs glyphs in rows from left to right, each row as tall as its tallest glyph. A failed call
// may already have moved on to a new row.
bool FontAtlas::Allocate(int w, int h, int& outX, int& outY) {
  const int size = image_->width;
  if (w + kPadding > size || h + kPadding > size) return false;
  if (rowX_ + w + kPadding > size) {
    rowY_ += rowHeight_ + kPadding;
    rowX_ = 0;
    rowHeight_ = 0;
  }
  if (rowY_ + h + kPadding > size) return false;
  outX = rowX_;
  outY = rowY_;
  rowX_ += w + kPadding;
  rowHeight_ = std::max(rowHeight_, h);
  return true;
}

Glyph FontAtlas::GetGlyph(FontStyle style, char32_t cp, int step) {
  const std::uint64_t key = GlyphKey(style, cp, step);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

  Glyph g;
  FontFace* face = Face(style);
  // Index 0 is the font's missing glyph. It is cached as not present, so the lookup is not
  // repeated.
  const int index = face ? stbtt_FindGlyphIndex(&face->info(), static_cast<int>(cp)) : 0;
  if (face && index != 0) {
    g.present = true;
    const float scale = face->ScaleForEm(static_cast<float>(step));
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&face->info(), index, &advance, &bearing);
    g.advance = static_cast<float>(advance) * scale;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&face->info(), index, scale, scale, &x0, &y0, &x1, &y1);
    const int w = x1 - x0, h = y1 - y0;
    // A blank such as a space has an empty box: it keeps its advance but takes no room in the
    // atlas.
    if (w > 0 && h > 0) {
      int ax = 0, ay = 0;
      if (!Allocate(w, h, ax, ay)) {
        // Full: grow once, then start over; every cached layout redoes its glyphs.
        const int next = image_->width < kMaxSize ? image_->width * 2 : image_->width;
        if (next == image_->width) LogWarning("ui: glyph atlas full at {} px, rebuilt", image_->width);
        Reset(next);
        if (!Allocate(w, h, ax, ay)) return glyphs_[key] = Glyph{}; // larger than the whole atlas
      }
      std::vector<unsigned char> coverage(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
      stbtt_MakeGlyphBitmap(&face->info(), coverage.data(), w, h, w, scale, scale, index);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image_->At(ax + x, ay + y)[3] = coverage[static_cast<std::size_t>(y) * w + x];
      ++image_->version;
      g.x = ax;
      g.y = ay;
      g.width = w;
      g.height = h;
      // The box is relative to the pen on the baseline with y pointing down, so yOffset is
      // negative for a glyph that rises above the baseline.
      g.xOffset = static_cast<float>(x0);
      g.yOffset = static_cast<float>(y0);
    }
  }
  return glyphs_[key] = g;
}

float FontAtlas::Kerning(FontStyle style, char32_t left, char32_t right, int step) {
  FontFace* face = Face(style);
  if (!face) return 0.0f;
  return static_cast<float>(
             stbtt_GetCodepointKernAdvance(&face->info(), static_cast<int>(left), static_cast<int>(right))) *
         face->ScaleForEm(static_cast<float>(step));
}

LineMetrics FontAtlas::Metrics(FontStyle style, int step) {
  FontFace* face = Face(style);
  const float em = static_cast<float>(step);
  // Without a font, lines still get a height of one em: step 20 gives 16 above the baseline and 4
  // below.
  if (!face) return {0.8f * em, -0.2f * em, 0.0f};
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&face->info(), &ascent, &descent, &gap);
  const float s = face->ScaleForEm(em);
  return {static_cast<float>(ascent) * s, static_cast<float>(descent) * s, static_cast<float>(gap) * s};
}

// Samples the middle of the block, as far as possible from the transparent pixels around it.
glm::vec2 FontAtlas::WhiteUv() const { return Uv(kWhiteBlock * 0.5f, kWhiteBlock * 0.5f); }

// Divides by the current image size, so the same pixel has another UV once the atlas has grown.
glm::vec2 FontAtlas::Uv(float px, float py) const {
  return {px / static_cast<float>(image_->width), py / static_cast<float>(image_->height)};
}

} // namespace sp::ui
