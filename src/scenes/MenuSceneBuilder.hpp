#pragma once
// Builds the menu scene (scene 0).

#include "core/SceneBuilder.hpp"

namespace scenes {

class MenuSceneBuilder final : public sp::SceneBuilder {
public:
  void Build(sp::Scene& scene) override;
};

} // namespace scenes
