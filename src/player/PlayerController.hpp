#pragma once
// The game's layer over the first-person player: the on-screen buttons' handlers, the loadout
// from saved progress at level start, the alert at the first shot, the missile spent per press
// on the launcher, and the next wave asked for whenever the field is clear.

#include <vector>

#include "core/Component.hpp"
#include "core/Handle.hpp"

namespace sp {
class GameObject;
}

namespace player {

class AmmoBank;

class PlayerController final : public sp::ComponentOf<PlayerController> {
public:
  static constexpr const char* kTypeName = "PlayerController";
  static void Reflect(sp::TypeBuilder<PlayerController>& t);

  // The shared instance: the first to start.
  static inline sp::Handle<PlayerController> Instance;

  // The weapon names of the framework the game tells apart.
  static constexpr const char* kRocketLauncher = "5RocketLauncher";

  sp::Handle<AmmoBank> PlayerInventory;            // on this object, taken at start
  std::vector<sp::Handle<sp::GameObject>> Enemies;  // objects tagged "EnemyBody", as last looked up
  bool FirstTime = false;     // the enemies have been alerted
  bool Fire_Check = true;     // the next press may spend a stored missile
  bool Crouch_Check = false;
  bool Zoom_Check = false;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // The level-start loadout (a delayed call 0.1 s after the start).
  void StartPlayer_WithUpgrades();

  void Fire();
  void StopFire();
  void Reload();
  void Crouch();
  void StopCrouch();
  void Run();
  void StopRun();
  void WeaponChange();
  void Zoom_In_Out();
};

} // namespace player
