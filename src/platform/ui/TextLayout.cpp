#include "ui/TextLayout.hpp"

#include <algorithm>
#include <cmath>

namespace sp::ui {

namespace {
// A line overflows only by more than this, so rounding never breaks a line that fits.
constexpr float kFitSlack = 0.01f;

struct Line {
  std::size_t begin = 0, end = 0; // code point range, end exclusive
  float width = 0;                // without trailing blanks
};

bool IsBlank(char32_t c) { return c == U' ' || c == U'\t'; }

int Column(TextAnchor a) { return static_cast<int>(a) % 3; }
int Row(TextAnchor a) { return static_cast<int>(a) / 3; }
} // namespace

void TextLayout::Decode(std::string_view s, std::vector<char32_t>& out) {
  out.clear();
  std::size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    int extra = 0;
    char32_t cp = 0;
    if (b < 0x80) cp = b;
    else if ((b & 0xE0) == 0xC0) extra = 1, cp = b & 0x1F;
    else if ((b & 0xF0) == 0xE0) extra = 2, cp = b & 0x0F;
    else if ((b & 0xF8) == 0xF0) extra = 3, cp = b & 0x07;
    else {
      ++i; // a stray continuation byte or an invalid lead byte
      continue;
    }
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    }
    if (!ok) {
      ++i;
      continue;
    }
    i += static_cast<std::size_t>(extra) + 1;
    // Overlong forms, surrogates and values past Unicode are not characters.
    static constexpr char32_t kMinForLength[4] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMinForLength[extra] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) continue;
    out.push_back(cp);
  }
}

void TextLayout::Build(FontAtlas& atlas, std::string_view text, const TextSettings& st, const Rect& box,
                       TextLayoutResult& out) {
  out.quads.clear();
  out.lineCount = 0;
  out.width = out.height = 0;

  std::vector<char32_t> cps;
  Decode(text, cps);
  const int step = FontAtlas::SizeStep(st.pixelSize);
  const float scale = st.pixelSize > 0.0f ? st.pixelSize / static_cast<float>(step) : 0.0f;

  // Glyphs and advances; unknown glyphs take no room.
  std::vector<Glyph> glyphs(cps.size());
  std::vector<float> advance(cps.size(), 0.0f);
  // A rebuild of a full atlas while gathering moves the glyphs gathered before it: gather again
  // (once is enough: one text fits in an empty atlas).
  for (int attempt = 0; attempt < 2; ++attempt) {
    const std::uint64_t generation = atlas.generation();
    for (std::size_t i = 0; i < cps.size(); ++i) {
      glyphs[i] = Glyph{};
      advance[i] = 0.0f;
      if (cps[i] == U'\n' || cps[i] == U'\r') continue;
      glyphs[i] = atlas.GetGlyph(st.style, cps[i], step);
      if (!glyphs[i].present) continue;
      advance[i] = glyphs[i].advance * scale;
      if (i > 0 && glyphs[i - 1].present) advance[i - 1] += atlas.Kerning(st.style, cps[i - 1], cps[i], step) * scale;
    }
    if (atlas.generation() == generation) break;
  }

  // Greedy line breaking at blanks; a word longer than the box breaks between letters.
  std::vector<Line> lines;
  auto push = [&](std::size_t b, std::size_t e) {
    Line l{b, e, 0.0f};
    std::size_t last = e;
    while (last > b && IsBlank(cps[last - 1])) --last;
    for (std::size_t k = b; k < last; ++k) l.width += advance[k];
    lines.push_back(l);
  };
  std::size_t lineStart = 0;
  float width = 0;
  std::size_t lastBlank = std::string_view::npos;
  for (std::size_t i = 0; i < cps.size(); ++i) {
    const char32_t c = cps[i];
    if (c == U'\n') {
      push(lineStart, i);
      lineStart = i + 1;
      width = 0;
      lastBlank = std::string_view::npos;
      continue;
    }
    if (st.wrap && i > lineStart && !IsBlank(c) && advance[i] > 0.0f && width + advance[i] > box.width + kFitSlack) {
      if (lastBlank != std::string_view::npos && lastBlank >= lineStart) {
        push(lineStart, lastBlank);
        lineStart = lastBlank + 1;
      } else {
        push(lineStart, i);
        lineStart = i;
      }
      width = 0;
      for (std::size_t k = lineStart; k < i; ++k) width += advance[k];
      lastBlank = std::string_view::npos;
    }
    if (IsBlank(c)) lastBlank = i;
    width += advance[i];
  }
  push(lineStart, cps.size());

  const LineMetrics m = atlas.Metrics(st.style, step);
  const float ascent = m.ascent * scale, descent = m.descent * scale;
  const float lineHeight = (m.ascent - m.descent + m.lineGap) * scale * st.lineSpacing;
  out.lineCount = static_cast<int>(lines.size());
  out.height = (ascent - descent) + lineHeight * static_cast<float>(lines.size() - 1);
  for (const Line& l : lines) out.width = std::max(out.width, l.width);

  float top = box.y;
  if (Row(st.alignment) == 1) top = box.y + (box.height - out.height) * 0.5f;
  else if (Row(st.alignment) == 2) top = box.y + box.height - out.height;

  for (std::size_t li = 0; li < lines.size(); ++li) {
    const Line& l = lines[li];
    // Whole-pixel baselines and line starts keep glyph edges on the pixel grid.
    const float baseline = std::round(top + ascent + lineHeight * static_cast<float>(li));
    float pen = box.x;
    if (Column(st.alignment) == 1) pen = box.x + (box.width - l.width) * 0.5f;
    else if (Column(st.alignment) == 2) pen = box.x + box.width - l.width;
    pen = std::round(pen);
    for (std::size_t k = l.begin; k < l.end; ++k) {
      const Glyph& g = glyphs[k];
      if (g.present && g.width > 0) {
        GlyphQuad q;
        q.screen = {std::round(pen + g.xOffset * scale), baseline + std::round(g.yOffset * scale),
                    static_cast<float>(g.width) * scale, static_cast<float>(g.height) * scale};
        q.uv0 = atlas.Uv(static_cast<float>(g.x), static_cast<float>(g.y));
        q.uv1 = atlas.Uv(static_cast<float>(g.x + g.width), static_cast<float>(g.y + g.height));
        out.quads.push_back(q);
      }
      pen += advance[k];
    }
  }
}

} // namespace sp::ui
