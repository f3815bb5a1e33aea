#pragma once
// Builds the menu scene (scene 0).

#include "core/SceneBuilder.hpp"

namespace scenes {

class MenuSceneBuilder final : public sp::SceneBuilder {
public:
  // Builds the menu scene: its screens, the shop, the services and the level-pack loader.
  void Build(sp::Scene& scene) override;
};

} // namespace scenes
