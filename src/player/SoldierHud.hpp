#pragma once
// The player's display with the game's additions: armour scales the shown health and raises
// the health at level start, health packs are used from a button, and the shown number never
// reads below 1 while alive nor above 0 once dead.

#include "core/Handle.hpp"
#include "core/MessageName.hpp"
#include "fps/FpsHud.hpp"

namespace sp::ui {
class Text;
}

namespace player {

class SoldierHud final : public sp::ComponentOf<SoldierHud, sp::fps::FpsHud> {
public:
  // The name scenes and the console know it by.
  static constexpr const char* kTypeName = "SoldierHud";
  // The armour, pack value, pack count text and HealthPack, for the console.
  static void Reflect(sp::TypeBuilder<SoldierHud>& t);
  static constexpr sp::Message<> kUseHealthPack{"HealthPack"};

  // The shared instance: the first to start.
  static inline sp::Handle<SoldierHud> Instance;

  // The stored armour is cut to this at level start.
  static constexpr int kMaxArmour = 5;
  // Shown health per hit point without armour.
  static constexpr float kBaseMultiplier = 10.0f;
  static constexpr float kArmourUnit = 2.5f;     // health per armour unit, and multiplier per unit
  static constexpr float kHealthPack = 2.5f;     // health a pack restores
  static constexpr float kPackThreshold = 10.0f; // packs work only below this health

  float ArmourCount = 0;             // armour units held at level start
  float HealthPackValue = 0;         // added to the health for display only
  sp::Handle<sp::ui::Text> No_of_MK; // the number of health packs held

  // Starts with the multiplier of no armour.
  SoldierHud() { healthMultiplier = kBaseMultiplier; }
  // Cuts the stored armour to the largest and reads it.
  void Awake() override;
  // Applies the armour to the multiplier and the health, and shows the pack count.
  void Start() override;
  // Gives up the shared instance.
  void OnDestroy() override;

  // Use one health pack when one is held and the health is low.
  void HealthPack();

  // The health as shown: scaled, at least 1 while alive, at most 0 once dead.
  [[nodiscard]] float DisplayedHealth(const sp::fps::DamageHandler& h) override;
};

} // namespace player
