#pragma once
// The character's heads-up display on the UI toolkit: the health number with a separate "%"
// label after it, the rounds in the magazine and in reserve for the weapon in hand, the
// crosshair, and hit feedback (a marker when our shot hurt something, a flash when we were
// hurt). Switching the component off hides every widget it drives; on shows them again.

#include <string>

#include "core/Component.hpp"

namespace sp {
class GameObject;
}
namespace sp::ui {
class Text;
}

namespace sp::fps {

class Crosshair;
class DamageHandler;
class WeaponHolder;

class FpsHud : public ComponentOf<FpsHud> {
public:
  static constexpr const char* kTypeName = "FpsHud";
  static void Reflect(TypeBuilder<FpsHud>& t);

  Handle<DamageHandler> health; // whose health is shown; the one on this object when unset
  Handle<WeaponHolder> weapons; // whose ammunition is shown; the one on this object when unset
  Handle<ui::Text> healthText;
  Handle<ui::Text> percentText; // shows "%"
  Handle<ui::Text> ammoText;    // rounds in the magazine
  Handle<ui::Text> reserveText; // rounds in reserve
  Handle<Crosshair> crosshair;
  Handle<GameObject> hitMarker;   // shown for hitFeedbackTime after a confirmed hit
  Handle<GameObject> damageFlash; // shown for hitFeedbackTime after we were hurt
  float hitFeedbackTime = 0.25f;
  float healthMultiplier = 1.0f; // health units to the displayed number

  // --- Hooks for the game ---
  // The number shown for the health (before truncation to a whole number); the default is the
  // health times the multiplier, never below 0.
  [[nodiscard]] virtual float DisplayedHealth(const DamageHandler& h);
  // The text of the health number.
  [[nodiscard]] virtual std::string HealthLabel(float displayed);
  // The texts of the ammunition counts.
  [[nodiscard]] virtual std::string AmmoLabel(int units);

  // Our shot hurt something (the bullets send this to the shooter).
  void HitConfirmed();
  // Refresh every text now (also done each frame).
  void Refresh();

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

private:
  [[nodiscard]] DamageHandler* Health() const;
  [[nodiscard]] WeaponHolder* Weapons() const;
  void ShowWidgets(bool on);
  static void SetText(const Handle<ui::Text>& t, const std::string& s);

  double hitUntil_ = -1.0;
  double flashUntil_ = -1.0;
  double seenDamageTime_ = -1.0;
};

} // namespace sp::fps
