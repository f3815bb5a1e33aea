#pragma once
// What being hit feels like: a hurt sound and a red glow along the edge of the screen on the
// side the shot came from, as strong as the hit was hard, fading out. Shots that say where
// they came from ("ShotFrom" with the bearing they travelled along, just before "Damage")
// light one edge; other harm (blasts, shells) lights all four, dimmer.

#include <array>

#include "core/Component.hpp"
#include "core/Handle.hpp"

namespace sp {
class GameObject;
namespace fps {
class DamageHandler;
}
} // namespace sp

namespace player {

class HurtIndicator final : public sp::ComponentOf<HurtIndicator> {
public:
  static constexpr const char* kTypeName = "HurtIndicator";
  static void Reflect(sp::TypeBuilder<HurtIndicator>& t);

  // Edge glow of the lightest hit and of a hit of kFullGlowShare of the maximum health or more.
  static constexpr float kMinGlow = 0.25f;
  static constexpr float kFullGlowShare = 0.2f;
  // Seconds a full glow takes to fade out.
  static constexpr float kFadeSeconds = 0.8f;
  // Opacity of the edge at full glow.
  static constexpr float kMaxAlpha = 0.7f;
  // Glow of each edge for harm without a direction, against a directed hit.
  static constexpr float kUndirectedShare = 0.6f;
  // Seconds within which a "ShotFrom" belongs to the damage that follows it.
  static constexpr double kShotMatchSeconds = 0.05;

  // The edges in the order front (top of the screen), right, back (bottom), left.
  std::array<sp::Handle<sp::GameObject>, 4> Edges;
  sp::Handle<sp::fps::DamageHandler> Health; // whose hits are shown

  // The next hit came along this compass bearing (degrees, 0 along +z, 90 along +x).
  void ShotFrom(float bearing);
  // The glow of an edge now, 0..1 (0 front, 1 right, 2 back, 3 left).
  [[nodiscard]] float Glow(int edge) const;

  void LateUpdate() override;

private:
  void Light(float strength, bool directed);
  void Apply();

  std::array<float, 4> glow_{};
  double seenDamageTime_ = -1.0;
  double shotTime_ = -1.0;
  float shotBearing_ = 0.0f;
};

} // namespace player
