#pragma once
// Each weapon's damage, magazine and reserve rounds in force for the level, and the upgrade
// tables kept beside them (no rule picks an upgrade level yet, so the base values hold).

#include <array>

#include "core/Component.hpp"
#include "core/Handle.hpp"

namespace sp {
class GameObject;
}

namespace player {

class UpGrades final : public sp::ComponentOf<UpGrades> {
public:
  // The name scenes and the console know it by.
  static constexpr const char* kTypeName = "UpGrades";
  // Every value and table, and the weapon resets, for the console.
  static void Reflect(sp::TypeBuilder<UpGrades>& t);

  // The shared instance: the first created.
  static inline sp::Handle<UpGrades> Instance;

  // One weapon's damage per hit, magazine and reserve rounds at their base values.
  struct Base {
    int damage, magazine, bullets; // hit damage, magazine rounds, reserve rounds
  };
  static constexpr Base kPistol{10, 9, 54};        // the primary weapon
  static constexpr Base kAssaultRifle{10, 22, 98}; // the first secondary weapon
  static constexpr Base kShotgun{10, 6, 36};       // the second secondary weapon

  sp::Handle<sp::GameObject> Player; // found by name at start
  // The pistol's values in force.
  int PrimaryWeaponDamage = kPistol.damage;
  int PriamryWeaponMagazine = kPistol.magazine; // rounds per magazine
  int PriamryWeaponBullets = kPistol.bullets;   // reserve rounds at level start
  // The assault rifle's values in force.
  int SecondaryWeapon_M4A1_Damage = kAssaultRifle.damage;
  int SecondaryWeapon_M4A1_Magazine = kAssaultRifle.magazine; // rounds per magazine
  int SecondaryWeapon_M4A1_Bullets = kAssaultRifle.bullets;   // reserve rounds at level start
  // The shotgun's values in force.
  int SecondaryWeapon_ShotGun_Damage = kShotgun.damage;
  int SecondaryWeapon_ShotGun_Magazine = kShotgun.magazine; // rounds per magazine
  int SecondaryWeapon_ShotGun_Bullets = kShotgun.bullets;   // reserve rounds at level start

  // Upgrade levels 1..6 of each value.
  std::array<int, 6> PBD{}, PMC{}, PB{}, SM4_BD{}, SM4_MC{}, SM4_B{}, SSG_BD{}, SSG_MC{}, SSG_B{}, PH{};

  // Takes the shared instance and fills the upgrade tables.
  void Awake() override;
  // Finds the player.
  void Start() override;
  // Gives up the shared instance.
  void OnDestroy() override;

  // Back to the base values of one weapon.
  void SetPrimaryWeapon();
  void SetSecondaryWeapon_M4A1(); // the assault rifle
  void SetSecondaryWeapon_SG();   // the shotgun
};

} // namespace player
