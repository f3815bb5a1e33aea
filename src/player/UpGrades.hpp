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
  static constexpr const char* kTypeName = "UpGrades";
  static void Reflect(sp::TypeBuilder<UpGrades>& t);

  // The shared instance: the first created.
  static inline sp::Handle<UpGrades> Instance;

  // One weapon's damage per hit, magazine and reserve rounds at their base values.
  struct Base {
    int damage, magazine, bullets;
  };
  static constexpr Base kPistol{10, 9, 54};
  static constexpr Base kAssaultRifle{10, 22, 98};
  static constexpr Base kShotgun{10, 6, 36};

  sp::Handle<sp::GameObject> Player;   // found by name at start
  int PrimaryWeaponDamage = kPistol.damage;
  int PriamryWeaponMagazine = kPistol.magazine;
  int PriamryWeaponBullets = kPistol.bullets;
  int SecondaryWeapon_M4A1_Damage = kAssaultRifle.damage;
  int SecondaryWeapon_M4A1_Magazine = kAssaultRifle.magazine;
  int SecondaryWeapon_M4A1_Bullets = kAssaultRifle.bullets;
  int SecondaryWeapon_ShotGun_Damage = kShotgun.damage;
  int SecondaryWeapon_ShotGun_Magazine = kShotgun.magazine;
  int SecondaryWeapon_ShotGun_Bullets = kShotgun.bullets;

  // Upgrade levels 1..6 of each value.
  std::array<int, 6> PBD{}, PMC{}, PB{}, SM4_BD{}, SM4_MC{}, SM4_B{}, SSG_BD{}, SSG_MC{}, SSG_B{}, PH{};

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Back to the base values of one weapon.
  void SetPrimaryWeapon();
  void SetSecondaryWeapon_M4A1();
  void SetSecondaryWeapon_SG();
};

} // namespace player
