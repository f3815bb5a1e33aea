#include "content/GameplaySceneBuilder.hpp"

#include "core/Scene.hpp"

namespace content {

void GameplaySceneBuilder::Build(sp::Scene& scene) {
  // The level's managers, world, player and enemies arrive with their own code.
  scene.CreateObject("World");
}

} // namespace content
