#pragma once
// The sky, fog and ambient light of each zone of the world.

#include "render/RenderSettings.hpp"

namespace sp {
class Engine;
}

namespace content {

class ZoneLooks {
public:
  // Warm haze over sand: the desert den, and the menu's backdrop.
  [[nodiscard]] static sp::RenderSettings DesertDen();
  // Give the renderer this look (no renderer headless: nothing to do).
  static void Apply(sp::Engine& engine, const sp::RenderSettings& look);
};

} // namespace content
