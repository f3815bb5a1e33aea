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
  // The name scenes and the console know it by.
  static constexpr const char* kTypeName = "PlayerController";
  // The inventory, the flags and the button handlers, for the console.
  static void Reflect(sp::TypeBuilder<PlayerController>& t);
  // Operations it calls on itself later, by their declared names.
  static constexpr sp::Message<> kStartPlayer_WithUpgrades{"StartPlayer_WithUpgrades"};

  // The shared instance: the first to start.
  static inline sp::Handle<PlayerController> Instance;

  // The weapon names of the framework the game tells apart.
  static constexpr const char* kRocketLauncher = "5RocketLauncher";

  sp::Handle<AmmoBank> PlayerInventory;            // on this object, taken at start
  std::vector<sp::Handle<sp::GameObject>> Enemies; // objects tagged "EnemyBody", as last looked up
  bool FirstTime = false;                          // the enemies have been alerted
  bool Fire_Check = true;                          // the next press may spend a stored missile
  bool Crouch_Check = false;                       // the crouch button has the player down
  bool Zoom_Check = false;                         // the zoom button has the sight raised

  // Takes the inventory, schedules the loadout, silences the ears while "Sound" is 0.
  void Start() override;
  // Asks for the next wave once no soldier is left, and keeps a raised sight raised.
  void Update() override;
  // Gives up the shared instance.
  void OnDestroy() override;

  // The level-start loadout (a delayed call 0.1 s after the start).
  void StartPlayer_WithUpgrades();

  // Pull the trigger; the first press alerts the soldiers, a launcher press spends a missile.
  void Fire();
  // Let the trigger go; the next press may spend a missile again.
  void StopFire();
  void Reload(); // start a reload
  // Down, or up again when already down.
  void Crouch();
  void StopCrouch();   // stand up
  void Run();          // hold the run
  void StopRun();      // walk again
  void WeaponChange(); // the next weapon
  // Raise the sight, or lower it when raised.
  void Zoom_In_Out();
};

} // namespace player
