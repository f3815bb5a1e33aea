#pragma once
// A picture for UI images: a pixel rectangle of a texture and the pivot it was authored with.

#include <glm/vec2.hpp>
#include <memory>

#include "core/Image.hpp"

namespace sp::ui {

struct Sprite {
  ImagePtr texture;          // the whole picture the sprite is cut from
  int x = 0, y = 0;          // top left of the sprite in the texture, in pixels
  int width = 0, height = 0; // size in pixels; SetNativeSize gives the image this size
  glm::vec2 pivot{0.5f};     // authored pivot (0..1, y up), kept for the game to read

  // A sprite covering a whole texture.
  static std::shared_ptr<Sprite> Whole(ImagePtr texture) {
    auto s = std::make_shared<Sprite>();
    s->width = texture ? texture->width : 0;
    s->height = texture ? texture->height : 0;
    s->texture = std::move(texture);
    return s;
  }
};

using SpritePtr = std::shared_ptr<Sprite>;

} // namespace sp::ui
