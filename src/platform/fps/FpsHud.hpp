#pragma once
// The character's heads-up display on the UI toolkit: the health number with a separate "%"
// label after it, the rounds in the magazine and in reserve for the weapon in hand, the
// crosshair, and hit feedback (a marker when our shot hurt something, a flash when we were
// hurt). Switching the component off hides every widget it drives; on shows them again.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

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
  Handle<GameObject> hitMarker;   // shown for hitFeedbackTime after a confirmed hit (longer for a kill)
  Handle<GameObject> damageFlash; // shown for hitFeedbackTime after we were hurt
  // More of the HUD that goes and comes with the figures (their plates, the game's own counts).
  std::vector<Handle<GameObject>> panels;
  float hitFeedbackTime = 0.25f;
  float killFeedbackTime = 0.5f;
  // The marker's colour for each mark, and its size for a kill (a hit and a head keep theirs).
  glm::vec4 hitColor{1.0f, 1.0f, 1.0f, 0.95f};
  glm::vec4 headColor{1.0f, 0.82f, 0.15f, 1.0f};
  glm::vec4 killColor{1.0f, 0.22f, 0.15f, 1.0f};
  float killGrowth = 1.5f;
  // Sounds played on this object's audio source for each mark (empty: none).
  std::string hitSound, headSound, killSound;
  int lastHitMark = 0;           // the last mark shown (HitMark as a number; 0 before any)
  int hitsScored = 0;            // marks shown since the HUD began (every kind)
  int headsScored = 0;           // of them for a head
  int killsScored = 0;           // of them for a kill
  float healthMultiplier = 1.0f; // health units to the displayed number

  // --- Hooks for the game ---
  // The number shown for the health (before truncation to a whole number); the default is the
  // health times the multiplier, never below 0.
  [[nodiscard]] virtual float DisplayedHealth(const DamageHandler& h);
  // The text of the health number.
  [[nodiscard]] virtual std::string HealthLabel(float displayed);
  // The texts of the ammunition counts.
  [[nodiscard]] virtual std::string AmmoLabel(int units);

  // Our shot hurt something: a plain hit mark.
  void HitConfirmed();
  // Our shot hurt something: the mark (HitMark as a number) picks the marker's look and sound.
  void HitScored(int mark);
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
  glm::vec2 markerSize_{-1.0f, -1.0f}; // the marker's own size, read at the first mark
  double flashUntil_ = -1.0;
  double seenDamageTime_ = -1.0;
};

} // namespace sp::fps
