#include "enemies/DeadBody_Force.hpp"

#include <string>

#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "core/Transform.hpp"
#include "enemies/Enemy_Controller.hpp"
#include "fps/WeaponHolder.hpp"
#include "level/Roster.hpp"
#include "physics/Rigidbody.hpp"

namespace enemies {

void DeadBody_Force::Reflect(sp::TypeBuilder<DeadBody_Force>& t) {
  t.Field("Player", &DeadBody_Force::Player).Field("Enemy", &DeadBody_Force::Enemy);
}

namespace {
// Strength and radius of a push; a strength of 0 is no push.
struct Push {
  float strength = 0;
  float radius = 0;
};

// The push for a part: the dropped weapon, a blast, or the weapon in the player's hand.
Push PushFor(bool isWeapon, bool exploded, const std::string& playerWeapon) {
  if (isWeapon) return {2000, 10};
  if (exploded) return {2000, 25};
  if (playerWeapon == "1Pistol") return {3000, 25};
  if (playerWeapon == "2AssaultRifle") return {4500, 22};
  if (playerWeapon == "3Shotgun") return {6000, 25};
  return {};
}
} // namespace

void DeadBody_Force::Start() {
  Player = level::Roster::Of(&level::Roster::Player);
  const auto* soldier = Enemy ? Enemy->GetComponent<Enemy_Controller>() : nullptr;
  std::string weapon;
  if (Player)
    if (const auto* holder = Player->GetComponentInChildren<sp::fps::WeaponHolder>())
      weapon = holder->CurrentWeaponName();
  const Push push = PushFor(gameObject().tag() == "EnemyWeapon", soldier && soldier->Exploded, weapon);
  if (Player && push.strength > 0)
    if (auto* body = gameObject().GetComponent<sp::Rigidbody>())
      body->AddExplosionForce(push.strength, Player->transform().position(), push.radius, 0.0f, sp::ForceMode::Force);
  if (Enemy) scene().Destroy(*Enemy, kRemoveDelay);
}

} // namespace enemies
