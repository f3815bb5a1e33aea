/*
 * Passes each button operation to the shared SoldierInput and keeps no state of its own. The calls
 * go around PlayerController, so a press here neither alerts enemies nor spends a stored missile.
 */
#include "player/NewPlayerController.hpp"

#include "player/SoldierInput.hpp"

namespace player {

namespace {
// Looks the shared input up afresh on every call; with no instance the press is dropped.
template <class F>
void Forward(F f) {
  if (SoldierInput* input = SoldierInput::Instance.Get()) f(*input);
}
} // namespace

void NewPlayerController::Reflect(sp::TypeBuilder<NewPlayerController>& t) {
  t.Op("Fire", &NewPlayerController::Fire)
      .Op("StopFire", &NewPlayerController::StopFire)
      .Op("Reload", &NewPlayerController::Reload)
      .Op("Crouch", &NewPlayerController::Crouch)
      .Op("StopCrouch", &NewPlayerController::StopCrouch)
      .Op("Run", &NewPlayerController::Run)
      .Op("StopRun", &NewPlayerController::StopRun)
      .Op("WeaponChange", &NewPlayerController::WeaponChange);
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
// Sets the held flag and leaves it set until StopCrouch, where PlayerController::Crouch toggles on
// each press.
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
