#pragma once
// Turns the InputSystem's actions into attempts on the character's activities each frame:
// Fire, Run and Crouch held start their activity and letting go stops it; Zoom starts on press
// and stops on release; Reload, NextWeapon, Grenade and Jump act on press. The Wants* hooks let a game
// add its own sources (on-screen buttons) to the devices. Gameplay input can be forbidden, which
// also stops the motor's throttle and the look.

#include <string>

#include "core/Component.hpp"

namespace sp::fps {

class Activities;

class FpsInput : public ComponentOf<FpsInput> {
public:
  static constexpr const char* kTypeName = "FpsInput";
  static void Reflect(TypeBuilder<FpsInput>& t);

  bool gameplayInput = true;
  // Name of the weapon the Grenade action selects ("" does nothing).
  std::string grenadeWeapon;

  // Allow or forbid gameplay input; forbidding also lets go of the held activities.
  void SetGameplayInput(bool on);

  // --- Hooks for the game (the defaults read the InputSystem) ---
  [[nodiscard]] virtual bool WantsAttack();
  [[nodiscard]] virtual bool WantsRun();
  [[nodiscard]] virtual bool WantsCrouch();
  [[nodiscard]] virtual bool ZoomPressed();
  [[nodiscard]] virtual bool ZoomReleased();
  [[nodiscard]] virtual bool ReloadPressed();
  [[nodiscard]] virtual bool NextWeaponPressed();
  [[nodiscard]] virtual bool GrenadePressed();
  [[nodiscard]] virtual bool JumpPressed();

  void Update() override;

  void SetGameplayInputOp(bool on) { SetGameplayInput(on); }

private:
  [[nodiscard]] Activities* Acts() const;
  [[nodiscard]] bool Down(const char* action) const;
  [[nodiscard]] bool Pressed(const char* action) const;
};

} // namespace sp::fps
