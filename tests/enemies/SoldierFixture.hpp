#pragma once
// A small arena for the real soldier template: flat walkable ground with a navigation mesh,
// physics, animation and audio, the named player points soldiers look for (with probes that
// record what reaches the player), and the wave manager that counts kills.

#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "core/Component.hpp"
#include "support/EngineFixture.hpp"
#include "support/HitProbe.hpp"

namespace enemies {
class Enemy_Controller;
}
namespace sp {
class GameObject;
class MeshRenderer;
} // namespace sp

namespace enemiestest {

using sptest::HitProbe;

// Where the player stands in the arena; soldiers stand ahead of it along +z.
inline constexpr glm::vec3 kPlayerAt{0, 0, -20};

class SoldierFixture : public sptest::EngineFixture {
protected:
  void SetUp() override;

  // Load the arena; `extra` adds objects before the first frame.
  void LoadArena(const std::function<void(sp::Scene&)>& extra = {});
  // A real soldier from the game's template, placed as a level would place it; it starts on
  // the next frame. `combat` is used for destinations 1..3.
  enemies::Enemy_Controller& Soldier(int type, int destination, glm::vec3 at, glm::vec3 combat = {0, 0, 0},
                                     bool patrol = false);
  // Run frames until the predicate holds or the seconds run out; answers whether it held.
  bool RunUntil(const std::function<bool()>& done, double seconds);
  // Seconds of game time.
  [[nodiscard]] double Now();
  // Objects of the scene with this tag, active or not.
  [[nodiscard]] int CountTagged(const std::string& tag);
  // Kills counted by the wave manager.
  [[nodiscard]] int Kills();

  sp::GameObject* player_ = nullptr;
  HitProbe* playerProbe_ = nullptr;
};

} // namespace enemiestest
