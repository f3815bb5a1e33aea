/*
 * Passes button operations on to the shared SoldierInput and keeps no state itself. The held flags
 * therefore live in one place, whichever set of handlers a button is wired to. Crouch here only
 * sets the flag and needs StopCrouch to clear it, unlike PlayerController's Crouch, which toggles.
 */
#include "player/NewPlayerController.hpp"

#include "player/ControlOps.hpp"
#include "player/SoldierInput.hpp"

namespace player {

namespace {
// Looks the shared input up at each call instead of keeping it, so a press before that input has
// started, or after it is gone, is dropped quietly.
template <class F>
void Forward(F f) {
  if (SoldierInput* input = SoldierInput::Instance.Get()) f(*input);
}
} // namespace

void NewPlayerController::Reflect(sp::TypeBuilder<NewPlayerController>& t) {
  t.Op(kFire, &NewPlayerController::Fire)
      .Op(kStopFire, &NewPlayerController::StopFire)
      .Op(kReload, &NewPlayerController::Reload)
      .Op(kCrouch, &NewPlayerController::Crouch)
      .Op(kStopCrouch, &NewPlayerController::StopCrouch)
      .Op(kRun, &NewPlayerController::Run)
      .Op(kStopRun, &NewPlayerController::StopRun)
      .Op(kWeaponChange, &NewPlayerController::WeaponChange);
}

void NewPlayerController::Fire() {
  Forward([](SoldierInput& i) { i.Fire(); });
}
void NewPlayerController::StopFire() {
  Forward([](SoldierInput& i) { i.StopFire(); });
}
void NewPlayerController::Reload() {
  Forward([](SoldierInput& i) { i.Reload(); });
}
void NewPlayerController::Crouch() {
  Forward([](SoldierInput& i) { i.Crouch(); });
}
void NewPlayerController::StopCrouch() {
  Forward([](SoldierInput& i) { i.StopCrouch(); });
}
void NewPlayerController::Run() {
  Forward([](SoldierInput& i) { i.Run(); });
}
void NewPlayerController::StopRun() {
  Forward([](SoldierInput& i) { i.StopRun(); });
}
void NewPlayerController::WeaponChange() {
  Forward([](SoldierInput& i) { i.WeaponChange(); });
}

} // namespace player
