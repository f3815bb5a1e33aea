/*
 * Merges on-screen buttons with the framework's devices. Fire, run and crouch are states: their
 * handlers set flags that the Wants methods report whenever asked, until the matching stop call
 * clears them. Reload and weapon change are single events, so they act at once on this object's
 * components and leave no flag behind.
 */
#include "player/SoldierInput.hpp"

#include "core/GameObject.hpp"
#include "fps/Activities.hpp"
#include "fps/WeaponHolder.hpp"
#include "player/ControlOps.hpp"

namespace player {

void SoldierInput::Reflect(sp::TypeBuilder<SoldierInput>& t) {
  t.Field("Fire_Held", &SoldierInput::Fire_Held)
      .Field("Run_Held", &SoldierInput::Run_Held)
      .Field("Crouch_Held", &SoldierInput::Crouch_Held)
      .Op(kFire, &SoldierInput::Fire)
      .Op(kStopFire, &SoldierInput::StopFire)
      .Op(kRun, &SoldierInput::Run)
      .Op(kStopRun, &SoldierInput::StopRun)
      .Op(kCrouch, &SoldierInput::Crouch)
      .Op(kStopCrouch, &SoldierInput::StopCrouch)
      .Op(kReload, &SoldierInput::Reload)
      .Op(kWeaponChange, &SoldierInput::WeaponChange)
      .Instance(&SoldierInput::Instance);
}

void SoldierInput::Start() {
  // A later instance does not replace the first, so the controllers' button calls keep reaching
  // the same input.
  if (!Instance) Instance = this;
}

void SoldierInput::OnDestroy() {
  if (Instance.Get() == this) Instance = nullptr;
}

void SoldierInput::Reload() {
  if (auto* acts = gameObject().GetComponent<sp::fps::Activities>()) acts->TryStart(sp::fps::Activity::Reload);
}

void SoldierInput::WeaponChange() {
  if (auto* weapons = gameObject().GetComponent<sp::fps::WeaponHolder>()) weapons->NextWeapon();
}

// The held flags join the keys and buttons of the devices.
bool SoldierInput::WantsAttack() { return Fire_Held || FpsInput::WantsAttack(); }
// Either source is enough: releasing the key does not stop the run while the button is held, and
// clearing the flag does not stop it while the key is down.
bool SoldierInput::WantsRun() { return Run_Held || FpsInput::WantsRun(); }
bool SoldierInput::WantsCrouch() { return Crouch_Held || FpsInput::WantsCrouch(); }

} // namespace player
