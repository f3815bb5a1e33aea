/*
 * Polls the controls once per frame and turns them into start and stop attempts on the Activities
 * component of the same object. Update asks the virtual queries, so an override feeds the same
 * path as the devices. Setting gameplayInput to false halts this polling, and SetGameplayInput
 * also keeps the motor and the look in step with it.
 */
#include "fps/FpsInput.hpp"

#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "fps/Activities.hpp"
#include "fps/CharacterMotor.hpp"
#include "fps/FirstPersonLook.hpp"
#include "fps/WeaponHolder.hpp"
#include "input/InputSystem.hpp"

namespace sp::fps {

void FpsInput::Reflect(TypeBuilder<FpsInput>& t) {
  t.Field("gameplayInput", &FpsInput::gameplayInput)
      .Field("grenadeWeapon", &FpsInput::grenadeWeapon)
      .Op("SetGameplayInput", &FpsInput::SetGameplayInputOp);
}

Activities* FpsInput::Acts() const { return gameObject().GetComponent<Activities>(); }

bool FpsInput::Down(const char* action) const {
  auto* input = engine().System<InputSystem>();
  // Without an input system nothing counts as held.
  return input && input->IsDown(action);
}

bool FpsInput::Pressed(const char* action) const {
  auto* input = engine().System<InputSystem>();
  return input && input->WasPressed(action);
}

bool FpsInput::WantsAttack() { return Down("Fire"); }
bool FpsInput::WantsRun() { return Down("Run"); }
bool FpsInput::WantsCrouch() { return Down("Crouch"); }
bool FpsInput::ZoomPressed() { return Pressed("Zoom"); }
bool FpsInput::ZoomReleased() {
  auto* input = engine().System<InputSystem>();
  return input && input->WasReleased("Zoom");
}
bool FpsInput::ReloadPressed() { return Pressed("Reload"); }
bool FpsInput::NextWeaponPressed() { return Pressed("NextWeapon"); }
bool FpsInput::GrenadePressed() { return Pressed("Grenade"); }
bool FpsInput::JumpPressed() { return Pressed("Jump"); }

void FpsInput::SetGameplayInput(bool on) {
  gameplayInput = on;
  if (auto* motor = gameObject().GetComponent<CharacterMotor>()) motor->SetControlsEnabled(on);
  if (auto* look = gameObject().GetComponentInChildren<FirstPersonLook>(true)) look->lookEnabled = on;
  // Once input is off, Update returns before its TryStop calls, so a held Attack or Run has to be
  // ended here.
  if (!on)
    if (Activities* acts = Acts()) {
      acts->TryStop(Activity::Attack);
      acts->TryStop(Activity::Run);
    }
}

void FpsInput::Update() {
  Activities* acts = Acts();
  if (!acts || !gameplayInput) return;
  // The start is tried again on each frame the control is held, so an attempt refused now can
  // succeed later without a new press.
  if (WantsAttack()) acts->TryStart(Activity::Attack);
  else acts->TryStop(Activity::Attack);
  if (WantsRun()) acts->TryStart(Activity::Run);
  else acts->TryStop(Activity::Run);
  if (WantsCrouch()) acts->TryStart(Activity::Crouch);
  else acts->TryStop(Activity::Crouch);
  // Zoom follows the press and release edges, so a start refused on the press is not retried while
  // the button stays down.
  if (ZoomPressed()) acts->TryStart(Activity::Zoom);
  else if (ZoomReleased()) acts->TryStop(Activity::Zoom);
  if (ReloadPressed()) acts->TryStart(Activity::Reload);
  // The motor refuses a jump in the air or on a ladder.
  if (JumpPressed()) acts->TryStart(Activity::Jump);
  auto* holder = gameObject().GetComponent<WeaponHolder>();
  if (holder && NextWeaponPressed()) holder->NextWeapon();
  // PrevWeapon is read straight from the input system; it has no virtual query of its own.
  if (holder && Pressed("PrevWeapon")) holder->PreviousWeapon();
  if (holder && !grenadeWeapon.empty() && GrenadePressed() && !acts->IsActive(Activity::Dead))
    holder->SelectWeaponByName(grenadeWeapon);
}

} // namespace sp::fps
