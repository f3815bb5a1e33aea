/*
 * Registers one factory per scene, each call making a fresh builder. The gameplay factory captures
 * the cache and content directories at registration, so later config changes do not reach it.
 */
#include "scenes/Scenes.hpp"

#include "core/Engine.hpp"
#include "scenes/GameplaySceneBuilder.hpp"
#include "scenes/MenuSceneBuilder.hpp"

namespace scenes {

void RegisterScenes(sp::Engine& engine) {
  engine.RegisterScene(kMenuScene, "Menu", [] { return std::make_unique<MenuSceneBuilder>(); });
  engine.RegisterScene(kGameplayScene, "Gameplay",
                       [cache = engine.config().cacheDir, content = engine.config().contentDir] {
                         return std::make_unique<GameplaySceneBuilder>(cache, content);
                       });
}

} // namespace scenes
