/*
 * Holds the combat numbers of three weapons in one shared component, set up in stages. The
 * header's initialisers give the base values, Awake claims the shared handle and fills the upgrade
 * tables, and Start looks up the player through the level's roster. The three Set functions copy a
 * weapon's constants back over its own fields and leave the tables alone.
 */
#include "player/UpGrades.hpp"

#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "level/Roster.hpp"

namespace player {

// The console finds members by these strings, so respelling one here breaks commands that use the
// old name.
void UpGrades::Reflect(sp::TypeBuilder<UpGrades>& t) {
  t.Field("Player", &UpGrades::Player)
      .Field("PrimaryWeaponDamage", &UpGrades::PrimaryWeaponDamage)
      .Field("PriamryWeaponMagazine", &UpGrades::PriamryWeaponMagazine)
      .Field("PriamryWeaponBullets", &UpGrades::PriamryWeaponBullets)
      .Field("SecondaryWeapon_M4A1_Damage", &UpGrades::SecondaryWeapon_M4A1_Damage)
      .Field("SecondaryWeapon_M4A1_Magazine", &UpGrades::SecondaryWeapon_M4A1_Magazine)
      .Field("SecondaryWeapon_M4A1_Bullets", &UpGrades::SecondaryWeapon_M4A1_Bullets)
      .Field("SecondaryWeapon_ShotGun_Damage", &UpGrades::SecondaryWeapon_ShotGun_Damage)
      .Field("SecondaryWeapon_ShotGun_Magazine", &UpGrades::SecondaryWeapon_ShotGun_Magazine)
      .Field("SecondaryWeapon_ShotGun_Bullets", &UpGrades::SecondaryWeapon_ShotGun_Bullets)
      .Field("PBD", &UpGrades::PBD)
      .Field("PMC", &UpGrades::PMC)
      .Field("PB", &UpGrades::PB)
      .Field("SM4_BD", &UpGrades::SM4_BD)
      .Field("SM4_MC", &UpGrades::SM4_MC)
      .Field("SM4_B", &UpGrades::SM4_B)
      .Field("SSG_BD", &UpGrades::SSG_BD)
      .Field("SSG_MC", &UpGrades::SSG_MC)
      .Field("SSG_B", &UpGrades::SSG_B)
      .Field("PH", &UpGrades::PH)
      .Op("SetPrimaryWeapon", &UpGrades::SetPrimaryWeapon)
      .Op("SetSecondaryWeapon_M4A1", &UpGrades::SetSecondaryWeapon_M4A1)
      .Op("SetSecondaryWeapon_SG", &UpGrades::SetSecondaryWeapon_SG)
      .Instance(&UpGrades::Instance);
}

void UpGrades::Awake() {
  // Only the first instance claims the handle; a later one still fills its own tables below.
  if (!Instance) Instance = this;
  // Index i holds upgrade level i + 1, so level 4 is index 3: 30 in PBD, 18 in PMC. Values put in
  // the tables before Awake are overwritten.
  PBD = {15, 20, 25, 30, 35, 40};
  PMC = {6, 9, 12, 18, 20, 22};
  PB = {15, 20, 25, 30, 45, 65};
  SM4_BD = {20, 25, 30, 35, 40, 45};
  SM4_MC = {15, 16, 22, 24, 28, 30};
  SM4_B = {45, 65, 85, 110, 150, 200};
  SSG_BD = {25, 30, 35, 40, 45, 50};
  SSG_MC = {6, 8, 10, 12, 14, 16};
  SSG_B = {6, 12, 18, 24, 30, 36};
  PH = {120, 150, 180, 200, 225, 250};
}

void UpGrades::Start() { Player = level::Roster::Of(&level::Roster::Player); }

void UpGrades::OnDestroy() {
  // A duplicate going away must not clear the handle while the first instance still holds it.
  if (Instance.Get() == this) Instance = nullptr;
}

void UpGrades::SetPrimaryWeapon() {
  PrimaryWeaponDamage = kPistol.damage;
  PriamryWeaponMagazine = kPistol.magazine;
  PriamryWeaponBullets = kPistol.bullets;
}

void UpGrades::SetSecondaryWeapon_M4A1() {
  SecondaryWeapon_M4A1_Damage = kAssaultRifle.damage;
  SecondaryWeapon_M4A1_Magazine = kAssaultRifle.magazine;
  SecondaryWeapon_M4A1_Bullets = kAssaultRifle.bullets;
}

void UpGrades::SetSecondaryWeapon_SG() {
  SecondaryWeapon_ShotGun_Damage = kShotgun.damage;
  SecondaryWeapon_ShotGun_Magazine = kShotgun.magazine;
  SecondaryWeapon_ShotGun_Bullets = kShotgun.bullets;
}

} // namespace player
