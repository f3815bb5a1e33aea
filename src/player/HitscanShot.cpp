#include "player/HitscanShot.hpp"

#include <algorithm>

#include "core/GameObject.hpp"
#include "core/Message.hpp"
#include "core/Transform.hpp"
#include "fps/HitZone.hpp"
#include "fps/WeaponHolder.hpp"
#include "physics/PhysicsWorld.hpp"
#include "player/PlayerController.hpp"
#include "player/UpGrades.hpp"

namespace player {

namespace {
// How many owners up a hit collider looks for a name that tells its surface.
constexpr int kSurfaceDepth = 8;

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

HitscanShot::Surface HitscanShot::SurfaceNamed(std::string_view name, std::string_view tag) {
  if (name == "Enemy" || name == "genSWAT_Head") return Surface::Flesh;
  // Vehicles (their parts tagged "Tank", their roots "EnemyBody"), drums and steel props ring.
  if (tag == "Tank" || tag == "OilDrums" || tag == "EnemyBody") return Surface::Metal;
  for (std::string_view metal : {"Barrel", "Container", "Car", "OilDrum", "Jet", "TurretGun", "Submarine"})
    if (name == metal) return Surface::Metal;
  // Built and natural stone chips.
  for (std::string_view stone : {"Wall", "Rock", "Boulder", "Building"})
    if (name == stone) return Surface::Stone;
  return Surface::Soft;
}

HitscanShot::Surface HitscanShot::SurfaceOf(const sp::GameObject& target) {
  const sp::Transform* t = &target.transform();
  for (int k = 0; k <= kSurfaceDepth && t; ++k, t = t->Parent()) {
    const Surface s = SurfaceNamed(t->gameObject().name(), t->gameObject().tag());
    if (s != Surface::Soft) return s;
  }
  return Surface::Soft;
}

void HitscanShot::ImpactEffects(const sp::RaycastHit& hit) {
  const sp::GameObject* target = hit.gameObject.Get();
  switch (target ? SurfaceOf(*target) : Surface::Soft) {
    case Surface::Flesh:
      Spawn(BloodDust);
      Spawn(BloodDebris);
      return;
    case Surface::Metal:
      Spawn(sparkEffect);
      return;
    case Surface::Stone:
      HitscanBullet::ImpactEffects(hit); // dust, and sparks by chance
      return;
    case Surface::Soft:
      for (const auto& e : impactEffects) Spawn(e);
      return;
  }
}

sp::fps::Delivery HitscanShot::Deliver(const sp::RaycastHit& hit, float amount) {
  sp::GameObject* target = hit.gameObject.Get();
  if (!target) return {};
  // Read before delivery: the hit may remove the drum or the soldier.
  const sp::fps::HitZone* zone = target->GetComponent<sp::fps::HitZone>();
  const bool explodes = zone && zone->explodesWhenShot;
  sp::Handle<sp::GameObject> keep(target);
  sp::fps::Hit shot = ShotHit(hit, amount);
  sp::fps::Delivery done;
  if (zone && zone->head) {
    // Delivered from the soldier's root, so the bones between hear nothing.
    shot.amount = static_cast<float>(kHeadDamage);
    shot.head = true;
    sp::GameObject* owner = zone->owner.Get();
    done = DeliverFrom(owner ? *owner : *target, shot);
  } else {
    done = DeliverFrom(*target, shot);
  }
  if (explodes && keep) {
    sp::SendUpwards(*keep, sp::fps::kExplode);
    done.taken = std::max(done.taken, 1); // setting a drum off is a hit the player should feel
  }
  return done;
}

} // namespace player
