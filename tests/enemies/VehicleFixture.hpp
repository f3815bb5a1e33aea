#pragma once
// The soldiers' arena with what vehicles look for on the player ("PlayerBody" and
// "PlayerBody_High"), real vehicles placed as a level places them, and real blasts.

#include <glm/vec3.hpp>
#include <string>

#include "enemies/SoldierFixture.hpp"

namespace enemiestest {

// Height of "PlayerBody_High" above the player's feet in the arena.
inline constexpr float kHighPoint = 8.0f;

class VehicleFixture : public SoldierFixture {
protected:
  // The arena with the player's body points.
  void LoadVehicleArena();
  // A vehicle of the kind ("tank", "heli", "jet", "turret"), placed by the level's factory.
  sp::GameObject& Vehicle(const std::string& kind, const std::string& model, glm::vec3 at, glm::vec3 combat = {0, 0, 0},
                          float yaw = 180.0f);
  // The drums' explosion (with its blast push) at a point.
  void Blast(glm::vec3 at);
  // Live objects of that name.
  [[nodiscard]] int Named(const std::string& name);
  // Run this many seconds of game time.
  void Run(double seconds);
};

} // namespace enemiestest
