#pragma once
// The game's scenes: index 0 is the menu, index 1 the gameplay scene.

#include "level/LevelTables.hpp"

namespace sp {
class Engine;
}

namespace scenes {

inline constexpr int kMenuScene = level::kMenuSceneIndex;         // registered as scene 0
inline constexpr int kGameplayScene = level::kGameplaySceneIndex; // registered as scene 1

// Register the builders of every scene of the game with the engine.
void RegisterScenes(sp::Engine& engine);

} // namespace scenes
