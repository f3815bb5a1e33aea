#pragma once
// Pictures for the balances and rewards, drawn by our own code: a gold coin with a milled rim
// and a star struck on it, and a gold ingot seen from above and in front. Made once, shared.

#include "ui/Sprite.hpp"

namespace scenes {

class Icons {
public:
  [[nodiscard]] static const sp::ui::SpritePtr& Coin();
  [[nodiscard]] static const sp::ui::SpritePtr& Ingot();
  // The pictures' size in pixels (square).
  static constexpr int kSize = 64;
};

} // namespace scenes
