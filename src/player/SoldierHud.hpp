#pragma once
// The player's display with the game's additions: armour scales the shown health and raises
// the health at level start, health packs are used from a button, and the shown number never
// reads below 1 while alive nor above 0 once dead.

#include "core/Handle.hpp"
#include "fps/FpsHud.hpp"

namespace sp::ui {
class Text;
}

namespace player {

class SoldierHud final : public sp::ComponentOf<SoldierHud, sp::fps::FpsHud> {
public:
  static constexpr const char* kTypeName = "SoldierHud";
  static void Reflect(sp::TypeBuilder<SoldierHud>& t);

  // The shared instance: the first to start.
  static inline sp::Handle<SoldierHud> Instance;

  static constexpr int kMaxArmour = 5;
  static constexpr float kBaseMultiplier = 10.0f;
  static constexpr float kArmourUnit = 2.5f;      // health per armour unit, and multiplier per unit
  static constexpr float kHealthPack = 2.5f;      // health a pack restores
  static constexpr float kPackThreshold = 10.0f;  // packs work only below this health

  float ArmourCount = 0;
  float HealthPackValue = 0;          // added to the health for display only
  sp::Handle<sp::ui::Text> No_of_MK;  // the number of health packs held

  SoldierHud() { healthMultiplier = kBaseMultiplier; }
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Use one health pack when one is held and the health is low.
  void HealthPack();

  [[nodiscard]] float DisplayedHealth(const sp::fps::DamageHandler& h) override;
};

} // namespace player
