#pragma once
// Lays a UTF-8 string out in a box: line breaks, word wrap, alignment, line spacing, and one
// textured quad per visible glyph, in window pixels.

#include <glm/vec2.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "ui/FontAtlas.hpp"
#include "ui/Rect.hpp"

namespace sp::ui {

// Where text sits in its box: vertical position first, then horizontal.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// One glyph to draw: its screen rectangle and atlas coordinates.
struct GlyphQuad {
  Rect screen;        // window pixels, y down
  glm::vec2 uv0, uv1; // top left and bottom right in the atlas
};

// What to lay out.
struct TextSettings {
  FontStyle style = FontStyle::Normal;
  float pixelSize = 0; // em size in window pixels
  TextAnchor alignment = TextAnchor::UpperLeft;
  float lineSpacing = 1; // multiple of the face's line height
  bool wrap = true;      // break lines at the box's width (else they run past it)
};

// The laid-out text.
struct TextLayoutResult {
  std::vector<GlyphQuad> quads;
  int lineCount = 0;
  float width = 0;  // widest line, pixels
  float height = 0; // from the first line's top to the last line's bottom, pixels
};

class TextLayout {
public:
  // Decode UTF-8; malformed bytes are dropped.
  static void Decode(std::string_view utf8, std::vector<char32_t>& out);
  // Lay text out in a screen box (window pixels, y down).
  static void Build(FontAtlas& atlas, std::string_view text, const TextSettings& settings, const Rect& box,
                    TextLayoutResult& out);
};

} // namespace sp::ui
