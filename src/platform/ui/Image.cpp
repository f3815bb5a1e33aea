/*
 * Turns an image into a single quad: the sprite's part of its texture, or the atlas's white block
 * when there is no usable texture, so plain colour takes the same path. A filled image trims that
 * quad from the right.
 */
#include "ui/Image.hpp"

#include <algorithm>

#include "core/GameObject.hpp"
#include "ui/FontAtlas.hpp"
#include "ui/RectTransform.hpp"
#include "ui/UiMeshBuilder.hpp"

namespace sp::ui {

void Image::Reflect(TypeBuilder<Image>& t) {
  t.Field("type", &Image::type)
      .Field("fillAmount", &Image::fillAmount_)
      .Field("color", &Image::color)
      .Field("raycastTarget", &Image::raycastTarget)
      .Op("SetNativeSize", &Image::SetNativeSize);
}

float Image::fillAmount() const {
  // The negated test sends NaN to 0, since every ordered comparison with NaN is false.
  if (!(fillAmount_ > 0.0f)) return 0.0f;
  return std::min(fillAmount_, 1.0f);
}

void Image::SetFillAmount(float amount) {
  fillAmount_ = amount;
  fillAmount_ = fillAmount();
}

void Image::SetNativeSize() {
  RectTransform* rt = gameObject().GetComponent<RectTransform>();
  if (!sprite || !rt) return;
  // Keep the anchor box as it is; the rectangle's own size becomes the sprite's.
  const glm::vec2 parentSpan = rt->Size() - rt->sizeDelta;
  // parentSpan is the anchor box's size: a size of 300 with sizeDelta 100 gives 200, so a 64 pixel
  // sprite needs sizeDelta -136.
  rt->sizeDelta = glm::vec2(static_cast<float>(sprite->width), static_cast<float>(sprite->height)) - parentSpan;
}

void Image::Populate(UiMeshBuilder& mesh, const Rect& screen, glm::vec4 finalColor, DrawContext& context) {
  const bool textured = sprite && sprite->texture && sprite->texture->width > 0 && sprite->texture->height > 0;
  glm::vec2 uv0 = context.atlas.WhiteUv(), uv1 = uv0;
  if (textured) {
    const auto w = static_cast<float>(sprite->texture->width), h = static_cast<float>(sprite->texture->height);
    uv0 = {static_cast<float>(sprite->x) / w, static_cast<float>(sprite->y) / h};
    uv1 = {static_cast<float>(sprite->x + sprite->width) / w, static_cast<float>(sprite->y + sprite->height) / h};
  }
  Rect r = screen;
  if (type == ImageType::Filled) {
    const float f = fillAmount();
    r.width *= f;
    // Cut the texture range by the same fraction, so the sprite is cropped and not squeezed. Plain
    // colour has equal ends and is unaffected.
    uv1.x = uv0.x + (uv1.x - uv0.x) * f;
  }
  mesh.AddQuad(textured ? sprite->texture : context.atlas.image(), r, uv0, uv1, finalColor);
}

} // namespace sp::ui
