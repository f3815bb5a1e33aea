#pragma once
// A jet bomber: flies straight past the player at 30 units per second, launches one missile
// the first time it is within 58 units and goes 8 s after it appeared. It reports no kill.

#include <string>

#include "core/Component.hpp"
#include "core/Handle.hpp"

namespace sp {
class GameObject;
}

namespace enemies {

class JetBomber final : public sp::ComponentOf<JetBomber> {
public:
  // The name scenes and the console know it by.
  static constexpr const char* kTypeName = "JetBomber";
  // The player points, the missile, the launch point, the sound and the armed flag, for the console.
  static void Reflect(sp::TypeBuilder<JetBomber>& t);

  static constexpr float kSpeed = 30.0f;       // units per second
  static constexpr float kLaunchRange = 58.0f; // launches once nearer than this
  static constexpr double kLifetime = 8.0;     // seconds from its start to its removal

  sp::Handle<sp::GameObject> Player;    // "PlayerBody_High": approach target and range reference
  sp::Handle<sp::GameObject> Missile;   // missile template (carries Tank_Bullet)
  sp::Handle<sp::GameObject> Fire_Pos;  // the launch point
  sp::Handle<sp::GameObject> PlayerPos; // "Player"; the missile is aimed at it
  sp::Handle<sp::GameObject> M;         // the launched missile, once there is one
  std::string JetSound;                 // played at the launch
  bool Stop = false;                    // armed: set at start, cleared at the launch

  // Finds the player points, arms, faces the player and sets the removal.
  void Start() override;
  // The launch when in range, then the flight.
  void Update() override;
};

} // namespace enemies
