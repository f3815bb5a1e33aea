#pragma once
// Builds the gameplay scene (scene 1), where every level is played.

#include "core/SceneBuilder.hpp"

namespace content {

class GameplaySceneBuilder final : public sp::SceneBuilder {
public:
  void Build(sp::Scene& scene) override;
};

} // namespace content
