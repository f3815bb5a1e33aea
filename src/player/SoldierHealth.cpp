/*
 * Adds the game's consequences to the framework's damage handling: a flinch for a hit, and an
 * ordered shutdown of the player for death. Die runs the base death first, then works through the
 * components on the same object, skipping those that are absent, and reports the lost level to the
 * wave manager.
 */
#include "player/SoldierHealth.hpp"

#include "core/GameObject.hpp"
#include "fps/Activities.hpp"
#include "fps/FirstPersonLook.hpp"
#include "fps/WeaponHolder.hpp"
#include "level/Game_Manager.hpp"
#include "physics/Collider.hpp"
#include "player/AmmoBank.hpp"
#include "player/SoldierInput.hpp"
#include "player/TouchCharacter.hpp"

namespace player {

// The amount is ignored, so a graze and a heavy hit flinch alike.
void SoldierHealth::OnDamaged(float) {
  if (auto* look = gameObject().GetComponent<sp::fps::FirstPersonLook>()) look->AddShake(kFlinch);
}

void SoldierHealth::Die() {
  // Must come before the base call; without it a repeated call would run the death and the game
  // over again.
  if (IsDead()) return;
  // The base plays the death sound (pitched by the time scale), creates the death spawns at
  // the player's pose and starts the dead activity.
  DamageHandler::Die();
  sp::GameObject& self = gameObject();
  for (sp::Collider* c : self.GetComponentsInChildren<sp::Collider>(true)) c->SetEnabled(false);
  if (auto* inventory = self.GetComponent<AmmoBank>(); inventory && inventory->enabled()) inventory->SetEnabled(false);
  if (auto* weapons = self.GetComponent<sp::fps::WeaponHolder>()) weapons->SelectWeapon(0);
  if (auto* acts = self.GetComponent<sp::fps::Activities>()) {
    acts->SetActive(sp::fps::Activity::Dead, true);
    using A = sp::fps::Activity;
    // Dead is not in this list, so the activity set just above is left running while the others
    // are asked to stop.
    for (A a : {A::Run, A::Jump, A::Crouch, A::Zoom, A::Attack, A::Reload, A::Climb, A::Interact}) acts->TryStop(a);
  }
  if (level::Game_Manager* manager = level::Game_Manager::Instance.Get()) manager->GameOver();
  if (auto* touch = self.GetComponent<TouchCharacter>()) touch->SetEnabled(false);
  if (auto* input = self.GetComponent<SoldierInput>()) input->SetGameplayInput(false);
}

} // namespace player
