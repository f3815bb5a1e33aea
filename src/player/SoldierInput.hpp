#pragma once
// The player's input: the framework's devices plus the held flags that the on-screen buttons
// set, so a held fire, run or crouch button keeps its activity going as a held key does.

#include "core/Handle.hpp"
#include "fps/FpsInput.hpp"

namespace player {

class SoldierInput final : public sp::ComponentOf<SoldierInput, sp::fps::FpsInput> {
public:
  static constexpr const char* kTypeName = "SoldierInput";
  static void Reflect(sp::TypeBuilder<SoldierInput>& t);

  // The shared instance: the first to start.
  static inline sp::Handle<SoldierInput> Instance;

  bool Fire_Held = false;
  bool Run_Held = false;
  bool Crouch_Held = false;

  void Start() override;
  void OnDestroy() override;

  void Fire() { Fire_Held = true; }
  void StopFire() { Fire_Held = false; }
  void Run() { Run_Held = true; }
  void StopRun() { Run_Held = false; }
  void Crouch() { Crouch_Held = true; }
  void StopCrouch() { Crouch_Held = false; }
  // Start a reload now.
  void Reload();
  // The next weapon now.
  void WeaponChange();

  [[nodiscard]] bool WantsAttack() override;
  [[nodiscard]] bool WantsRun() override;
  [[nodiscard]] bool WantsCrouch() override;
};

} // namespace player
