#pragma once
// The screens laid over a level: in-game controls, pause, game over, level complete, the
// first-play tutorial picture and the dark cover, wired to the in-level screen manager.

namespace sp {
class GameObject;
class Scene;
} // namespace sp

namespace level {
class Roster;
class UI_Manager;
} // namespace level

namespace scenes {

class GameplayScreens {
public:
  // Build the canvas "GameUI" and give the manager its screens; levelIndex names the mission.
  // The level's clock goes on the roster when there is one.
  static sp::GameObject& Build(sp::Scene& scene, level::UI_Manager& manager, sp::GameObject& managerObject,
                               int levelIndex, level::Roster* roster = nullptr);
};

} // namespace scenes
