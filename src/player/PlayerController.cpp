/*
 * Sits between the buttons and SoldierInput, adding the game's own rules to the plain held flags.
 * Start finds the ammunition bank and schedules the loadout, which reads the upgrades and saved
 * progress a moment later. From then on Update watches for an empty field and holds the zoom,
 * while Fire and StopFire work as a pair around Fire_Check to count presses. Zoom_In_Out and
 * Update share Zoom_Check in the same way: one sets it, the other acts on it.
 */
#include "player/PlayerController.hpp"

#include "audio/AudioListener.hpp"
#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "enemies/Enemy_Controller.hpp"
#include "fps/Activities.hpp"
#include "fps/WeaponHolder.hpp"
#include "level/Game_Manager.hpp"
#include "level/LevelTables.hpp"
#include "player/AmmoBank.hpp"
#include "player/ControlOps.hpp"
#include "player/SoldierInput.hpp"
#include "player/UpGrades.hpp"
#include "progress/ProgressKeys.hpp"

namespace player {

namespace {
constexpr double kLoadoutDelay = 0.1; // after the upgrades have set their values

SoldierInput* Input() { return SoldierInput::Instance.Get(); }
} // namespace

void PlayerController::Reflect(sp::TypeBuilder<PlayerController>& t) {
  t.Field("PlayerInventory", &PlayerController::PlayerInventory)
      .Field("Enemies", &PlayerController::Enemies)
      .Field("FirstTime", &PlayerController::FirstTime)
      .Field("Fire_Check", &PlayerController::Fire_Check)
      .Field("Crouch_Check", &PlayerController::Crouch_Check)
      .Field("Zoom_Check", &PlayerController::Zoom_Check)
      .Op(kStartPlayer_WithUpgrades, &PlayerController::StartPlayer_WithUpgrades)
      .Op(kFire, &PlayerController::Fire)
      .Op(kStopFire, &PlayerController::StopFire)
      .Op(kReload, &PlayerController::Reload)
      .Op(kCrouch, &PlayerController::Crouch)
      .Op(kStopCrouch, &PlayerController::StopCrouch)
      .Op(kRun, &PlayerController::Run)
      .Op(kStopRun, &PlayerController::StopRun)
      .Op(kWeaponChange, &PlayerController::WeaponChange)
      .Op(kZoom_In_Out, &PlayerController::Zoom_In_Out)
      .Instance(&PlayerController::Instance);
}

void PlayerController::Start() {
  if (!Instance) Instance = this;
  PlayerInventory = gameObject().GetComponent<AmmoBank>();
  Fire_Check = true;
  // Delayed because StartPlayer_WithUpgrades reads values that UpGrades must have set first;
  // running it here could hand out a loadout without them.
  Invoke(kStartPlayer_WithUpgrades, kLoadoutDelay);
  Enemies.clear();
  scene().ForEachWithTag("EnemyBody", [this](sp::GameObject& e) { Enemies.emplace_back(&e); });
  // Only a stored 0 turns the listener off; nothing here turns it on again, so a later change of
  // the setting has no effect through this line.
  if (progress::Read(progress::Sound) == 0)
    if (auto* ears = gameObject().GetComponent<sp::AudioListener>()) ears->SetEnabled(false);
}

void PlayerController::OnDestroy() {
  // Only the holder clears the handle, so destroying a second controller leaves the shared one
  // reachable.
  if (Instance.Get() == this) Instance = nullptr;
}

void PlayerController::StartPlayer_WithUpgrades() {
  AmmoBank* inventory = PlayerInventory.Get();
  const UpGrades* up = UpGrades::Instance.Get();
  // If either is missing, the whole loadout is skipped, saved grenades and missiles included, and
  // this method schedules no second try.
  if (!inventory || !up) return;
  inventory->AddUnits(AmmoBank::kPistol, up->PriamryWeaponMagazine);
  inventory->AddUnits(AmmoBank::kAssaultRifle, up->SecondaryWeapon_M4A1_Magazine);
  inventory->AddUnits(AmmoBank::kShotgun, up->SecondaryWeapon_ShotGun_Magazine);
  inventory->AddReserveUnits(AmmoBank::kPistol, up->PriamryWeaponBullets);
  inventory->AddReserveUnits(AmmoBank::kAssaultRifle, up->SecondaryWeapon_M4A1_Bullets);
  inventory->AddReserveUnits(AmmoBank::kShotgun, up->SecondaryWeapon_ShotGun_Bullets);
  inventory->AddUnits(AmmoBank::kGrenades, progress::Read(progress::Grenades));
  inventory->AddUnits(AmmoBank::kRocketLauncher, progress::Read(progress::Missiles));
  const int secondary = progress::Read(progress::Secondary_Weapon);
  // The player carries one secondary weapon: 1 keeps the assault rifle, 2 keeps the shotgun. With
  // another stored value both banks stay.
  if (secondary == 1) inventory->RemoveBank(AmmoBank::kShotgun);
  else if (secondary == 2) inventory->RemoveBank(AmmoBank::kAssaultRifle);
}

void PlayerController::Update() {
  if (scene().CountWithTag("EnemyBody") == 0)
    if (level::Game_Manager* waves = level::Game_Manager::Instance.Get()) {
      const int n = level::CurrentLevel("PlayerController");
      // The request is repeated on each update while no tagged body is left, and ends once the
      // kills reach the level's total. With a total of 20 and 12 killed, an empty field asks for a
      // wave; at 20 it no longer does.
      if (waves->EnemyKilled < waves->TotalEnemies[static_cast<std::size_t>(n)]) waves->Call_Next_Wave();
    }
  // Set anew on each update, so the sight comes back up if something else ends the zoom while the
  // flag is on.
  if (Zoom_Check)
    if (auto* acts = gameObject().GetComponent<sp::fps::Activities>()) acts->SetActive(sp::fps::Activity::Zoom, true);
}

void PlayerController::Fire() {
  if (auto* input = Input()) input->Fire();
  // Despite its name, the flag is true once the alert has been given. The list is rebuilt here
  // because the one from Start may be out of date, and the flag stays false while the field is
  // empty, so a shot fired before enemies appear does not use up the alert.
  if (!FirstTime) {
    Enemies.clear();
    scene().ForEachWithTag("EnemyBody", [this](sp::GameObject& e) { Enemies.emplace_back(&e); });
    if (!Enemies.empty()) {
      // Every soldier wakes, each after its own short delay.
      for (const auto& e : Enemies)
        if (e && e->name() == "Enemy")
          if (auto* soldier = e->GetComponent<enemies::Enemy_Controller>()) soldier->TimetoAlert();
      FirstTime = true;
    }
  }
  // Limits spending to one missile per press, however often Fire is called before StopFire. With
  // the launcher out and 3 stored, Fire, Fire, StopFire, Fire leaves 1. The check is used up with
  // other weapons too, so switching to the launcher during a held press spends nothing.
  if (Fire_Check) {
    const auto* weapons = gameObject().GetComponent<sp::fps::WeaponHolder>();
    if (weapons && weapons->CurrentWeaponName() == kRocketLauncher) {
      const int missiles = progress::Read(progress::Missiles);
      if (missiles >= 1) progress::Write(progress::Missiles, missiles - 1);
    }
    Fire_Check = false;
  }
}

void PlayerController::StopFire() {
  if (auto* input = Input()) input->StopFire();
  Fire_Check = true;
}

// Works as a toggle, so the button needs no release event. The flag flips even when there is no
// input to tell.
void PlayerController::Crouch() {
  SoldierInput* input = Input();
  if (Crouch_Check) {
    if (input) input->StopCrouch();
    Crouch_Check = false;
  } else {
    if (input) input->Crouch();
    Crouch_Check = true;
  }
}

void PlayerController::StopCrouch() {
  if (auto* input = Input()) input->StopCrouch();
}
void PlayerController::Run() {
  if (auto* input = Input()) input->Run();
}
void PlayerController::StopRun() {
  if (auto* input = Input()) input->StopRun();
}
void PlayerController::Reload() {
  if (auto* input = Input()) input->Reload();
}
void PlayerController::WeaponChange() {
  if (auto* input = Input()) input->WeaponChange();
}

// Raising only sets the flag and leaves the activity to the next Update. Lowering must end the
// activity here, since Update never does, and must clear the flag, or Update would raise the sight
// again.
void PlayerController::Zoom_In_Out() {
  if (Zoom_Check) {
    if (auto* acts = gameObject().GetComponent<sp::fps::Activities>()) acts->SetActive(sp::fps::Activity::Zoom, false);
    Zoom_Check = false;
  } else {
    Zoom_Check = true;
  }
}

} // namespace player
