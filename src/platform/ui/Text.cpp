/*
 * Draws a string as one quad for each glyph the layout placed. Populate asks Layout for the quads,
 * and Layout rebuilds them only when its key no longer matches the text, settings, screen
 * rectangle or atlas generation. Colour is not in the key, so tint changes reuse the layout.
 */
#include "ui/Text.hpp"

#include "ui/FontAtlas.hpp"
#include "ui/UiMeshBuilder.hpp"

namespace sp::ui {

void Text::Reflect(TypeBuilder<Text>& t) {
  t.Field("text", &Text::text)
      .Field("fontSize", &Text::fontSize)
      .Field("fontStyle", &Text::fontStyle)
      .Field("alignment", &Text::alignment)
      .Field("lineSpacing", &Text::lineSpacing)
      .Field("wrap", &Text::wrap)
      .Field("color", &Text::color)
      .Field("raycastTarget", &Text::raycastTarget);
}

const TextLayoutResult& Text::Layout(FontAtlas& atlas, const Rect& screen, float scale) {
  TextSettings s;
  s.style = fontStyle;
  s.pixelSize = fontSize * scale;
  s.alignment = alignment;
  s.lineSpacing = lineSpacing;
  s.wrap = wrap;
  // The box is compared with its position, since the quads hold screen coordinates: a text that
  // only moved is laid out again.
  const bool same = key_.valid && key_.atlasGeneration == atlas.generation() && key_.box == screen &&
                    key_.text == text && key_.settings.style == s.style && key_.settings.pixelSize == s.pixelSize &&
                    key_.settings.alignment == s.alignment && key_.settings.lineSpacing == s.lineSpacing &&
                    key_.settings.wrap == s.wrap;
  if (same) return layout_;
  TextLayout::Build(atlas, text, s, screen, layout_);
  key_.text = text;
  key_.settings = s;
  key_.box = screen;
  // Read after Build, which may itself rasterise glyphs and raise the generation; an earlier value
  // would force a needless rebuild next time.
  key_.atlasGeneration = atlas.generation();
  key_.valid = true;
  return layout_;
}

void Text::Populate(UiMeshBuilder& mesh, const Rect& screen, glm::vec4 finalColor, DrawContext& context) {
  const TextLayoutResult& l = Layout(context.atlas, screen, context.scale);
  for (const GlyphQuad& q : l.quads) mesh.AddQuad(context.atlas.image(), q.screen, q.uv0, q.uv1, finalColor);
}

} // namespace sp::ui
