#include "player/HitscanShot.hpp"

#include "core/GameObject.hpp"
#include "core/Transform.hpp"
#include "fps/WeaponHolder.hpp"
#include "physics/PhysicsWorld.hpp"
#include "player/PlayerController.hpp"
#include "player/UpGrades.hpp"

namespace player {

namespace {
bool IsSoldierPart(const sp::GameObject& o) { return o.name() == "Enemy" || o.name() == "genSWAT_Head"; }

// The weapon in hand of whoever fired: the shooter's own holder, else the player's.
std::string CurrentWeapon(const sp::Handle<sp::GameObject>& shooter) {
  const sp::fps::WeaponHolder* holder = shooter ? shooter->GetComponent<sp::fps::WeaponHolder>() : nullptr;
  if (!holder)
    if (PlayerController* pc = PlayerController::Instance.Get())
      holder = pc->gameObject().GetComponent<sp::fps::WeaponHolder>();
  return holder ? holder->CurrentWeaponName() : std::string();
}
} // namespace

void HitscanShot::Reflect(sp::TypeBuilder<HitscanShot>& t) {
  t.Field("BloodDust", &HitscanShot::BloodDust).Field("BloodDebris", &HitscanShot::BloodDebris);
}

float HitscanShot::DamageFor(const sp::RaycastHit& hit) {
  if (const UpGrades* up = UpGrades::Instance.Get()) {
    const std::string weapon = CurrentWeapon(ignoreRoot);
    if (weapon == "1Pistol") damage = static_cast<float>(up->PrimaryWeaponDamage);
    else if (weapon == "2AssaultRifle") damage = static_cast<float>(up->SecondaryWeapon_M4A1_Damage);
    else if (weapon == "3Shotgun") damage = static_cast<float>(up->SecondaryWeapon_ShotGun_Damage);
  }
  return damage;
}

void HitscanShot::ImpactEffects(const sp::RaycastHit& hit) {
  const sp::GameObject* target = hit.gameObject.Get();
  if (target && IsSoldierPart(*target)) {
    Spawn(BloodDust);
    Spawn(BloodDebris);
    return;
  }
  HitscanBullet::ImpactEffects(hit);
}

void HitscanShot::Deliver(const sp::RaycastHit& hit, float amount) {
  sp::GameObject* target = hit.gameObject.Get();
  if (!target) return;
  // Read before delivery: the hit may remove the drum or the soldier.
  const bool drum = target->tag() == "OilDrums";
  sp::Handle<sp::GameObject> keep(target);
  if (target->name() == "genSWAT_Head") {
    // Up to the soldier's root; a shallower tree stops at its top.
    sp::Transform* t = &target->transform();
    for (int k = 0; k < kHeadToRoot && t->Parent(); ++k) t = t->Parent();
    t->gameObject().SendMessageUpwards(damageMessage, sp::Value(kHeadDamage));
  } else {
    target->SendMessageUpwards(damageMessage, sp::Value(amount));
  }
  if (drum && keep) keep->SendMessageUpwards("Explode");
}

} // namespace player
