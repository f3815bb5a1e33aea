#pragma once
// The player's input: the framework's devices plus the held flags that the on-screen buttons
// set, so a held fire, run or crouch button keeps its activity going as a held key does.

#include "core/Handle.hpp"
#include "fps/FpsInput.hpp"

namespace player {

class SoldierInput final : public sp::ComponentOf<SoldierInput, sp::fps::FpsInput> {
public:
  // The name scenes and the console know it by.
  static constexpr const char* kTypeName = "SoldierInput";
  // The held flags and the handlers, for the console.
  static void Reflect(sp::TypeBuilder<SoldierInput>& t);

  // The shared instance: the first to start.
  static inline sp::Handle<SoldierInput> Instance;

  bool Fire_Held = false;   // the fire button is held
  bool Run_Held = false;    // the run button is held
  bool Crouch_Held = false; // the crouch button is held

  // Takes the shared instance when it is free.
  void Start() override;
  // Gives up the shared instance.
  void OnDestroy() override;

  // The on-screen buttons' handlers: each sets or clears its held flag.
  void Fire() { Fire_Held = true; }
  void StopFire() { Fire_Held = false; }     // let the trigger go
  void Run() { Run_Held = true; }            // hold the run
  void StopRun() { Run_Held = false; }       // walk again
  void Crouch() { Crouch_Held = true; }      // hold the crouch
  void StopCrouch() { Crouch_Held = false; } // stand up
  // Start a reload now.
  void Reload();
  // The next weapon now.
  void WeaponChange();

  // A held fire button or the devices' attack.
  [[nodiscard]] bool WantsAttack() override;
  // A held run button or the devices' run.
  [[nodiscard]] bool WantsRun() override;
  // A held crouch button or the devices' crouch.
  [[nodiscard]] bool WantsCrouch() override;
};

} // namespace player
