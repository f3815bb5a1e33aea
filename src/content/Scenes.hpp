#pragma once
// The game's scenes: index 0 is the menu, index 1 the gameplay scene.

namespace sp {
class Engine;
}

namespace content {

inline constexpr int kMenuScene = 0;
inline constexpr int kGameplayScene = 1;

// Register the builders of every scene of the game with the engine.
void RegisterScenes(sp::Engine& engine);

} // namespace content
