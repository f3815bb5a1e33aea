#pragma once
// A second, stateless set of button handlers: each one forwards to the player's input.

#include "core/Component.hpp"

namespace player {

class NewPlayerController final : public sp::ComponentOf<NewPlayerController> {
public:
  // The name scenes and the console know it by.
  static constexpr const char* kTypeName = "NewPlayerController";
  // The button handlers, as operations.
  static void Reflect(sp::TypeBuilder<NewPlayerController>& t);

  void Fire();         // hold the trigger
  void StopFire();     // let the trigger go
  void Reload();       // start a reload
  void Crouch();       // hold the crouch
  void StopCrouch();   // stand up
  void Run();          // hold the run
  void StopRun();      // walk again
  void WeaponChange(); // the next weapon
};

} // namespace player
