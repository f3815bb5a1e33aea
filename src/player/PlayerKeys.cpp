/*
 * Polls the input system on each update and turns its actions into calls on the pause screen, the
 * player controller, the weapon holder and the HUD. Pause is handled first, then a stopped clock
 * ends the update, so the order of the blocks matters.
 */
#include "player/PlayerKeys.hpp"

#include <array>

#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "fps/Weapon.hpp"
#include "fps/WeaponHolder.hpp"
#include "input/InputSystem.hpp"
#include "level/UI_Manager.hpp"
#include "player/PlayerController.hpp"
#include "player/SoldierHud.hpp"

namespace player {

void PlayerKeys::Update() {
  sp::InputSystem* input = engine().System<sp::InputSystem>();
  if (!input) return;
  level::UI_Manager* ui = level::UI_Manager::Instance.Get();
  // Stands before the time scale check, because otherwise a paused game could not be resumed from
  // here. An open pause screen is closed; a new one opens only while the in-game display is
  // visible.
  if (input->WasPressed("Pause") && ui) {
    if (ui->Pause_GUI && ui->Pause_GUI->activeSelf()) ui->Resume_Btn();
    else if (ui->InGameGUI && ui->InGameGUI->activeInHierarchy()) ui->Pause_Btn();
  }
  if (engine().time().timeScale() <= 0) return; // paused or over: the level takes no input
  player::PlayerController* pc = player::PlayerController::Instance.Get();
  if (pc && pc->isActiveAndEnabled()) {
    if (input->WasPressed("Fire")) pc->Fire();
    if (input->WasReleased("Fire")) pc->StopFire();
    if (input->WasPressed("Zoom")) pc->Zoom_In_Out();
  }
  // Number keys pick the weapon whose name starts with that number ("1Pistol" ...
  // "5RocketLauncher"); a weapon the player does not carry is no switch.
  static constexpr std::array<const char*, 5> kWeaponKeys{"Weapon1", "Weapon2", "Weapon3", "Weapon4", "Weapon5"};
  // Weapon keys are ignored while the holder can't switch; the press isn't kept for later.
  if (pc && pc->isActiveAndEnabled())
    if (auto* holder = pc->gameObject().GetComponent<sp::fps::WeaponHolder>(); holder && holder->CanSwitch())
      for (std::size_t k = 0; k < kWeaponKeys.size(); ++k) {
        if (!input->WasPressed(kWeaponKeys[k])) continue;
        // Index 4 gives the digit '5', which matches "5RocketLauncher". The first carried weapon
        // with that digit is taken.
        const char digit = static_cast<char>('1' + k);
        for (const auto& weapon : holder->weapons)
          if (weapon && !weapon->weaponName.empty() && weapon->weaponName.front() == digit) {
            holder->SelectWeaponByName(weapon->weaponName);
            break;
          }
      }
  if (input->WasPressed("HealthPack"))
    if (player::SoldierHud* hud = player::SoldierHud::Instance.Get()) hud->HealthPack();
}

} // namespace player
