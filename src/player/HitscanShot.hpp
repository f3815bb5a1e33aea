#pragma once
// The player's instant-hit bullet with the game's rules: the damage of the weapon in hand,
// blood on soldiers, 100 points on a soldier's head, and oil drums told to explode.

#include "core/Handle.hpp"
#include "fps/HitscanBullet.hpp"

namespace player {

class HitscanShot final : public sp::ComponentOf<HitscanShot, sp::fps::HitscanBullet> {
public:
  // The name scenes and the console know it by.
  static constexpr const char* kTypeName = "HitscanShot";
  // The blood effects, for the console.
  static void Reflect(sp::TypeBuilder<HitscanShot>& t);

  // A head hit kills outright whatever gun fired it.
  static constexpr int kHeadDamage = 100;
  // The soldier's root is this many parents above its head collider.
  static constexpr int kHeadToRoot = 7;

  sp::Handle<sp::GameObject> BloodDust;   // created on hits on soldiers
  sp::Handle<sp::GameObject> BloodDebris; // created with the dust on hits on soldiers

  // The upgrades' damage of the gun in hand; other weapons keep the bullet's own.
  [[nodiscard]] float DamageFor(const sp::RaycastHit& hit) override;
  // Blood on soldiers; the usual dust and sparks elsewhere.
  void ImpactEffects(const sp::RaycastHit& hit) override;
  // The damage to the hit's owner (a head hit: the head damage to the soldier); a drum also explodes.
  void Deliver(const sp::RaycastHit& hit, float amount) override;
};

} // namespace player
