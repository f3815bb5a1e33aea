#include "player/PlayerKeys.hpp"

#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "input/InputSystem.hpp"
#include "level/UI_Manager.hpp"
#include "player/PlayerController.hpp"
#include "player/SoldierHud.hpp"

namespace player {

void PlayerKeys::Update() {
  sp::InputSystem* input = engine().System<sp::InputSystem>();
  if (!input) return;
  level::UI_Manager* ui = level::UI_Manager::Instance.Get();
  if (input->WasPressed("Pause") && ui) {
    if (ui->Pause_GUI && ui->Pause_GUI->activeSelf()) ui->Resume_Btn();
    else if (ui->InGameGUI && ui->InGameGUI->activeInHierarchy()) ui->Pause_Btn();
  }
  if (engine().time().timeScale() <= 0) return;   // paused or over: the level takes no input
  player::PlayerController* pc = player::PlayerController::Instance.Get();
  if (pc && pc->isActiveAndEnabled()) {
    if (input->WasPressed("Fire")) pc->Fire();
    if (input->WasReleased("Fire")) pc->StopFire();
    if (input->WasPressed("Zoom")) pc->Zoom_In_Out();
  }
  if (input->WasPressed("HealthPack"))
    if (player::SoldierHud* hud = player::SoldierHud::Instance.Get()) hud->HealthPack();
}

} // namespace player
