#pragma once
// The player's instant-hit bullet with the game's rules: the damage of the weapon in hand,
// blood on soldiers, sparks off metal, dust off the ground and stone, 100 points on a
// soldier's head (known by its hit zone), and what explodes when shot (drums) told to explode.

#include <string_view>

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

  // What a bullet meets, by the look of its hit.
  enum class Surface { Flesh, Metal, Stone, Soft };
  // The surface of a hit object: its own name or tag, else its nearest owner's that says.
  [[nodiscard]] static Surface SurfaceOf(const sp::GameObject& target);
  // The surface an object's name or tag stands for alone; Soft when it says nothing.
  [[nodiscard]] static Surface SurfaceNamed(std::string_view name, std::string_view tag);

  sp::Handle<sp::GameObject> BloodDust;   // created on hits on soldiers
  sp::Handle<sp::GameObject> BloodDebris; // created with the dust on hits on soldiers

  // The upgrades' damage of the gun in hand; other weapons keep the bullet's own.
  [[nodiscard]] float DamageFor(const sp::RaycastHit& hit) override;
  // Blood on soldiers, sparks off metal, dust and now and then a spark
  // off stone, dust alone off the ground and everything soft.
  void ImpactEffects(const sp::RaycastHit& hit) override;
  // The damage to the hit's owner (a head hit: the head damage to the soldier); a drum also explodes.
  sp::fps::Delivery Deliver(const sp::RaycastHit& hit, float amount) override;
};

} // namespace player
