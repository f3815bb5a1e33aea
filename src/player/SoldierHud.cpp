/*
 * Links saved armour and health packs to the player's health and its display. Awake must run
 * before Start, because it limits the stored armour and fills the count that Start turns into
 * extra health. The real health and the shown number are separate: the multiplier changes only
 * what DisplayedHealth returns.
 */
#include "player/SoldierHud.hpp"

#include <algorithm>
#include <cmath>

#include "core/GameObject.hpp"
#include "fps/DamageHandler.hpp"
#include "progress/ProgressKeys.hpp"
#include "ui/Text.hpp"

namespace player {

namespace {
sp::fps::DamageHandler* HealthOf(sp::GameObject& o) { return o.GetComponent<sp::fps::DamageHandler>(); }
} // namespace

void SoldierHud::Reflect(sp::TypeBuilder<SoldierHud>& t) {
  t.Field("ArmourCount", &SoldierHud::ArmourCount)
      .Field("HealthMultiplier", &SoldierHud::healthMultiplier)
      .Field("HealthPackValue", &SoldierHud::HealthPackValue)
      .Field("No_of_MK", &SoldierHud::No_of_MK)
      .Op(kUseHealthPack, &SoldierHud::HealthPack)
      .Instance(&SoldierHud::Instance);
}

void SoldierHud::Awake() {
  if (progress::Read(progress::Armour) > kMaxArmour) progress::Write(progress::Armour, kMaxArmour);
  ArmourCount = static_cast<float>(progress::Read(progress::Armour));
}

void SoldierHud::Start() {
  if (!Instance) Instance = this;
  const int armour = progress::Read(progress::Armour);
  if (armour >= 1) {
    // Armour 3 gives a multiplier of 3 * 2.5 + 10 = 17.5 and up to 7.5 more health, never beyond
    // the maximum.
    healthMultiplier = static_cast<float>(armour) * kArmourUnit + kBaseMultiplier;
    if (auto* h = HealthOf(gameObject())) h->health = std::min(h->maxHealth, h->health + ArmourCount * kArmourUnit);
  }
  if (No_of_MK) No_of_MK->text = std::to_string(progress::Read(progress::HealthPack));
}

void SoldierHud::OnDestroy() {
  if (Instance.Get() == this) Instance = nullptr;
}

void SoldierHud::HealthPack() {
  auto* h = HealthOf(gameObject());
  const int packs = progress::Read(progress::HealthPack);
  // All checks come before any change, so a refused press costs no pack.
  if (!h || packs < 1 || healthMultiplier <= 0 || h->health >= kPackThreshold) return;
  // The cap can waste part of a pack: at 9 health with a maximum of 10, only 1 of the 2.5 is
  // gained.
  h->health = std::min(h->maxHealth, h->health + kHealthPack);
  progress::Write(progress::HealthPack, packs - 1);
  if (No_of_MK) No_of_MK->text = std::to_string(packs - 1);
}

float SoldierHud::DisplayedHealth(const sp::fps::DamageHandler& h) {
  float value = (h.health + HealthPackValue) * healthMultiplier;
  // Rounding must not show a living player as dead: 0.03 health at multiplier 10 is 0.3 and shows
  // as 1. The next line covers a dead player whose scaled value is still positive, for instance
  // through HealthPackValue.
  if (value < 1) value = h.IsDead() ? std::min(value, 0.0f) : 1.0f;
  if (h.IsDead() && value > 0) value = 0;
  return value;
}

} // namespace player
