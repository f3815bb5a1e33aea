#pragma once
// The screens laid over a level: in-game controls, pause, game over, level complete, the
// first-play tutorial picture and the dark cover, wired to the in-level screen manager.

namespace sp {
class GameObject;
class Scene;
} // namespace sp

namespace level {
class UI_Manager;
}

namespace scenes {

class GameplayScreens {
public:
  // Build the canvas "GameUI" and give the manager its screens; levelIndex names the mission.
  static sp::GameObject& Build(sp::Scene& scene, level::UI_Manager& manager, sp::GameObject& managerObject,
                               int levelIndex);
};

} // namespace scenes
