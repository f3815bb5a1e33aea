#pragma once
// A UI text: a UTF-8 string drawn in the UI font (regular or bold) at a size in canvas units,
// aligned in its rectangle, wrapped at its width unless wrapping is off. Glyphs the font does
// not have are skipped.

#include <cstdint>
#include <string>

#include "core/Component.hpp"
#include "ui/Graphic.hpp"
#include "ui/TextLayout.hpp"

namespace sp::ui {

class Text final : public ComponentOf<Text>, public Graphic {
public:
  static constexpr const char* kTypeName = "Text";
  static void Reflect(TypeBuilder<Text>& t);

  std::string text;
  float fontSize = 24.0f; // em size in canvas units
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  float lineSpacing = 1.0f;
  bool wrap = true; // false: lines run past the rectangle's width

  // Lay the text out now in a screen rectangle (window pixels) at a canvas scale; reuses the
  // previous layout when nothing it depends on has changed.
  const TextLayoutResult& Layout(FontAtlas& atlas, const Rect& screen, float scale);
  // The last layout made (by drawing or by Layout).
  [[nodiscard]] const TextLayoutResult& LastLayout() const { return layout_; }

  void Populate(UiMeshBuilder& mesh, const Rect& screen, glm::vec4 finalColor, DrawContext& context) override;

private:
  // What the cached layout was made from.
  struct Key {
    std::string text;
    TextSettings settings;
    Rect box;
    std::uint64_t atlasGeneration = 0;
    bool valid = false;
  };
  Key key_;
  TextLayoutResult layout_;
};

} // namespace sp::ui
