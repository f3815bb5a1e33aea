#pragma once
// The player's instant-hit bullet with the game's rules: the damage of the weapon in hand,
// blood on soldiers, 100 points on a soldier's head, and oil drums told to explode.

#include "core/Handle.hpp"
#include "fps/HitscanBullet.hpp"

namespace player {

class HitscanShot final : public sp::ComponentOf<HitscanShot, sp::fps::HitscanBullet> {
public:
  static constexpr const char* kTypeName = "HitscanShot";
  static void Reflect(sp::TypeBuilder<HitscanShot>& t);

  // A head hit kills outright whatever gun fired it.
  static constexpr int kHeadDamage = 100;
  // The soldier's root is this many parents above its head collider.
  static constexpr int kHeadToRoot = 7;

  sp::Handle<sp::GameObject> BloodDust;     // created on hits on soldiers
  sp::Handle<sp::GameObject> BloodDebris;

  [[nodiscard]] float DamageFor(const sp::RaycastHit& hit) override;
  void ImpactEffects(const sp::RaycastHit& hit) override;
  void Deliver(const sp::RaycastHit& hit, float amount) override;
};

} // namespace player
