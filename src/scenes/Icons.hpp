#pragma once
// Pictures for the balances and rewards, drawn by our own code: a gold coin with a milled rim
// and a star struck on it, and a gold ingot seen from above and in front. Made once, shared.

#include <glm/vec3.hpp>
#include <vector>

#include "render/MeshFactory.hpp"
#include "ui/Sprite.hpp"

namespace scenes {

class Icons {
public:
  [[nodiscard]] static const sp::ui::SpritePtr& Coin();
  [[nodiscard]] static const sp::ui::SpritePtr& Ingot();
  // The pictures' size in pixels (square).
  static constexpr int kSize = 64;
  // A model drawn from its right side (+x towards the viewer, +z to the right), lit from the
  // upper front, fitted into width x height with a margin, on a clear ground: a card's
  // picture of a gun made from the gun's own parts. Colours by material slot.
  [[nodiscard]] static sp::ui::SpritePtr SideView(const std::vector<sp::MeshPart>& parts,
                                                  const std::vector<glm::vec3>& slotColours, int width, int height);
};

} // namespace scenes
