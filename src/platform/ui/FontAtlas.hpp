#pragma once
// The glyph atlas of the UI: glyphs of the regular and bold faces rasterised on first use at
// the pixel size they are drawn at (rounded to a size step), shelf-packed into one RGBA
// picture that also holds a white block, so plain quads share the text's texture and batch.

#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <unordered_map>

#include "core/Image.hpp"
#include "ui/FontFace.hpp"

namespace sp::ui {

// Which face a text is drawn in.
enum class FontStyle { Normal, Bold };

// Where one rasterised glyph sits and how it is placed on the baseline (pixels of its size step).
struct Glyph {
  bool present = false;           // the face has the glyph; absent ones are skipped
  int x = 0, y = 0;               // top left in the atlas
  int width = 0, height = 0;      // bitmap size; zero for blanks
  float xOffset = 0, yOffset = 0; // bitmap's top left from the pen position on the baseline (y down)
  float advance = 0;
};

// Vertical measures of a face at one size step, in pixels.
struct LineMetrics {
  float ascent = 0;  // above the baseline (positive)
  float descent = 0; // below the baseline (negative)
  float lineGap = 0;
};

class FontAtlas {
public:
  static constexpr int kInitialSize = 1024;
  static constexpr int kMaxSize = 2048;
  // Side of the white block in the top left corner.
  static constexpr int kWhiteBlock = 4;

  // The font files of the two styles; they are read when first needed.
  FontAtlas(std::string regularFile, std::string boldFile);

  [[nodiscard]] const ImagePtr& image() const { return image_; }
  // Changes whenever glyph placements move (growth or a rebuild): cached layouts must redo.
  [[nodiscard]] std::uint64_t generation() const { return generation_; }
  // The size step glyphs for a wanted pixel size are rasterised at.
  [[nodiscard]] static int SizeStep(float pixels);
  // The glyph of a code point at a size step, rasterised now if new (a copy: a rebuild drops
  // the table).
  Glyph GetGlyph(FontStyle style, char32_t codepoint, int sizeStep);
  // Kerning between two code points at a size step, in pixels.
  [[nodiscard]] float Kerning(FontStyle style, char32_t left, char32_t right, int sizeStep);
  // Line measures at a size step; without a face, a plain 0.8/-0.2 em split.
  [[nodiscard]] LineMetrics Metrics(FontStyle style, int sizeStep);
  // Texture coordinates of the middle of the white block.
  [[nodiscard]] glm::vec2 WhiteUv() const;
  // Texture coordinates of an atlas pixel position.
  [[nodiscard]] glm::vec2 Uv(float px, float py) const;
  // The face of a style, opened on first use; null (and one log line) when it cannot be read.
  FontFace* Face(FontStyle style);

private:
  // Room for a w x h bitmap; grows or rebuilds the atlas when it is full.
  bool Allocate(int w, int h, int& outX, int& outY);
  void Reset(int size);

  std::array<std::string, 2> files_;
  std::array<std::unique_ptr<FontFace>, 2> faces_;
  std::array<bool, 2> tried_{false, false};
  ImagePtr image_;
  std::uint64_t generation_ = 1;
  std::unordered_map<std::uint64_t, Glyph> glyphs_;
  // Shelf packing: the current row's top, its height and the next free x.
  int rowY_ = 0, rowHeight_ = 0, rowX_ = 0;
};

} // namespace sp::ui
