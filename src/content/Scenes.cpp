/*
 * Ties each scene index to a factory that makes a new builder whenever it is called. The paths are
 * copied into the lambda at registration, so later config changes do not reach it.
 */
#include "content/Scenes.hpp"

#include "content/GameplaySceneBuilder.hpp"
#include "content/MenuSceneBuilder.hpp"
#include "core/Engine.hpp"

namespace content {

void RegisterScenes(sp::Engine& engine) {
  engine.RegisterScene(kMenuScene, "Menu", [] { return std::make_unique<MenuSceneBuilder>(); });
  engine.RegisterScene(kGameplayScene, "Gameplay",
                       [cache = engine.config().cacheDir, content = engine.config().contentDir] {
                         return std::make_unique<GameplaySceneBuilder>(cache, content);
                       });
}

} // namespace content
