/*
 * Holds a weapon's shot back for a wind-up: Shoot keeps the shooter and schedules Release, which
 * passes it to Weapon::Shoot. The kept handle also marks the thrower as busy until Release runs.
 */
#include "fps/GrenadeThrower.hpp"

#include "core/GameObject.hpp"
#include "fps/Inventory.hpp"

namespace sp::fps {

void GrenadeThrower::Reflect(TypeBuilder<GrenadeThrower>& t) {
  t.Field("throwDelay", &GrenadeThrower::throwDelay).Op(kRelease, &GrenadeThrower::Release);
}

GrenadeThrower::GrenadeThrower() {
  reserveBank = -1;
  autoReload = false;
  launchSpeed = 12.0f;
  launchUpAngle = 15.0f;
  fireRate = 1.0f;
}

void GrenadeThrower::Shoot(GameObject& shooter) {
  if (throwDelay <= 0.0f) {
    Weapon::Shoot(shooter);
    return;
  }
  if (pendingShooter_) {
    // One throw at a time: the second trigger's unit goes back.
    if (auto* inv = shooter.GetComponent<Inventory>()) inv->AddUnits(bank, std::max(unitsPerShot, 1));
    return;
  }
  pendingShooter_ = Handle<GameObject>(&shooter);
  Invoke(kRelease, throwDelay);
}

void GrenadeThrower::Release() {
  GameObject* shooter = pendingShooter_.Get();
  // Cleared ahead of the early returns, so every path out of here leaves the thrower ready for
  // another trigger.
  pendingShooter_.Reset();
  if (!shooter) return;
  if (!isActiveAndEnabled()) {
    if (auto* inv = shooter->GetComponent<Inventory>()) inv->AddUnits(bank, std::max(unitsPerShot, 1));
    return;
  }
  Weapon::Shoot(*shooter);
}

} // namespace sp::fps
