#pragma once
// A UI image: a colour over its rectangle, or a sprite tinted by that colour. A filled image
// shows only the left part of itself (horizontal fill from the left) by its fill amount.

#include "core/Component.hpp"
#include "ui/Graphic.hpp"
#include "ui/Sprite.hpp"

namespace sp::ui {

// How an image covers its rectangle.
enum class ImageType { Simple, Filled };

class Image final : public ComponentOf<Image>, public Graphic {
public:
  static constexpr const char* kTypeName = "Image";
  static void Reflect(TypeBuilder<Image>& t);

  // The picture; none draws plain colour.
  SpritePtr sprite;
  ImageType type = ImageType::Simple;

  // The shown fraction of a filled image, always within 0..1 (a stored NaN reads as 0).
  [[nodiscard]] float fillAmount() const;
  void SetFillAmount(float amount);
  // Size the object's rectangle to the sprite's pixel size (no sprite: nothing changes).
  void SetNativeSize();

  void Populate(UiMeshBuilder& mesh, const Rect& screen, glm::vec4 finalColor, DrawContext& context) override;

private:
  // Reflected as "fillAmount"; a value written from outside is clamped when read.
  float fillAmount_ = 1.0f;
};

} // namespace sp::ui
