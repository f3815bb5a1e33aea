/*
 * Turns a touch by the player's body into ammunition: the trigger handler checks who entered,
 * finds the bank through the player's controller, fills it and then deactivates the crate.
 */
#include "player/AmmoCrate.hpp"

#include "core/GameObject.hpp"
#include "level/Roster.hpp"
#include "physics/Collider.hpp"
#include "player/AmmoBank.hpp"
#include "player/PlayerController.hpp"

namespace player {

void AmmoCrate::Reflect(sp::TypeBuilder<AmmoCrate>& t) {
  t.Field("Rounds", &AmmoCrate::Rounds).Field("Grenades", &AmmoCrate::Grenades).Field("Missiles", &AmmoCrate::Missiles);
}

void AmmoCrate::OnTriggerEnter(sp::Collider& other) {
  if (const auto body = level::Roster::Of(&level::Roster::PlayerBody); !body || &other.gameObject() != body.Get())
    return;
  PlayerController* pc = PlayerController::Instance.Get();
  AmmoBank* bank = pc ? pc->PlayerInventory.Get() : nullptr;
  // Leaving here, before anything is given, keeps the crate active for a later touch.
  if (!bank) return;
  for (int gun : {AmmoBank::kAssaultRifle, AmmoBank::kShotgun})
    if (!bank->IsRemoved(gun)) bank->AddReserveUnits(gun, Rounds);
  // Whole-number division: 25 rounds give the pistol 12. Unlike the two guns above, it is not
  // checked for removal.
  bank->AddReserveUnits(AmmoBank::kPistol, Rounds / kPistolShareDivisor);
  // Found explosives belong to this level only: the saved stock is what the shop sold.
  if (Grenades > 0) bank->AddUnits(AmmoBank::kGrenades, Grenades);
  if (Missiles > 0) bank->AddUnits(AmmoBank::kRocketLauncher, Missiles);
  gameObject().SetActive(false);
}

} // namespace player
