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

  sp::Handle<sp::GameObject> Player;   // found by name at start
  int PrimaryWeaponDamage = 10;
  int PriamryWeaponMagazine = 9;
  int PriamryWeaponBullets = 54;
  int SecondaryWeapon_M4A1_Damage = 10;
  int SecondaryWeapon_M4A1_Magazine = 22;
  int SecondaryWeapon_M4A1_Bullets = 98;
  int SecondaryWeapon_ShotGun_Damage = 10;
  int SecondaryWeapon_ShotGun_Magazine = 6;
  int SecondaryWeapon_ShotGun_Bullets = 36;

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
