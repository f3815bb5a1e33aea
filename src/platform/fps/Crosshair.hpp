#pragma once
// The aiming mark: the pieces are the children of its object (UI images). Switching the
// component off hides them; while the character zooms they hide too, unless told otherwise.
// With arms given, it is a four-armed cross with a gap that opens while the character moves
// and with each shot, then closes again; each arm has a dark edge behind it so it reads on snow
// and bright sky alike. Style, size, colour and opacity come from the settings.

#include <array>
#include <glm/vec4.hpp>

#include "core/Component.hpp"

namespace sp::ui {
class Image;
class RectTransform;
} // namespace sp::ui

namespace sp::fps {

class Activities;
class CharacterMotor;
class WeaponHolder;

// How the mark looks.
enum class CrosshairStyle { Cross = 0, Dot = 1, CrossAndDot = 2 };

class Crosshair : public ComponentOf<Crosshair> {
public:
  static constexpr const char* kTypeName = "FpsCrosshair";
  static void Reflect(TypeBuilder<Crosshair>& t);

  Handle<Activities> activities; // the character whose zoom hides the mark
  bool hideWhileZoomed = true;

  // --- The opening cross (all optional; without arms the pieces simply show) ---
  // Arms up, down, left and right, and the dark edge behind each, in that order.
  std::array<Handle<ui::RectTransform>, 4> arms;
  std::array<Handle<ui::RectTransform>, 4> edges;
  Handle<ui::RectTransform> dot;     // the centre dot
  Handle<ui::RectTransform> dotEdge; // and its edge
  Handle<CharacterMotor> motor;      // whose walking opens the gap
  Handle<WeaponHolder> weapons;      // whose shots open the gap
  float armLength = 9.0f;            // canvas units at size 1
  float armWidth = 2.0f;
  float edgeWidth = 1.5f; // the dark edge around each piece
  float gap = 5.0f;       // from the centre to each arm at rest
  float moveOpen = 9.0f;  // extra gap at full walking speed
  float walkSpeed = 5.0f; // metres a second counted as full speed
  float shotOpen = 5.0f;  // extra gap per shot, up to maxShotOpen
  float maxShotOpen = 16.0f;
  float closeRate = 12.0f; // how fast the gap closes, per second (exponential)
  // From the settings.
  CrosshairStyle style = CrosshairStyle::Cross;
  float size = 1.0f; // scale of every piece and gap
  glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
  float opacity = 0.9f;

  // Whether the pieces are shown now.
  [[nodiscard]] bool Shown() const { return shown_; }
  // The current extra gap (canvas units at size 1) from movement and fire.
  [[nodiscard]] float Opening() const { return shotOpen_ + moveOpen_; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

private:
  void Show(bool on);
  // Lay the arms, dot and edges out for the current opening and look.
  void Lay();

  bool shown_ = false;
  float shotOpen_ = 0.0f;
  float moveOpen_ = 0.0f;
  int seenShots_ = -1;
  const void* seenWeapon_ = nullptr;
};

} // namespace sp::fps
