#pragma once
// A helicopter's machine-gun bullet: flies straight at 70 units per second, hurts the player
// it meets and leaves an impact effect; it flies on through tank parts and goes after 2.5 s.

#include "core/Component.hpp"
#include "core/Handle.hpp"

namespace sp {
class GameObject;
}

namespace enemies {

class HeliBullet final : public sp::ComponentOf<HeliBullet> {
public:
  // The name scenes and the console know it by.
  static constexpr const char* kTypeName = "HeliBullet";
  // The impact effect and the player, for the console.
  static void Reflect(sp::TypeBuilder<HeliBullet>& t);

  static constexpr float kSpeed = 70.0f;         // units per second
  static constexpr double kLifetime = 2.5;       // seconds
  static constexpr float kDamage = 0.5f;         // to the player's health
  static constexpr double kEffectLifetime = 1.0; // seconds the impact effect stays

  sp::Handle<sp::GameObject> Bullethit_Effect; // impact effect template
  sp::Handle<sp::GameObject> Player;           // "Player", found at start

  // Finds the player and sets the removal.
  void Start() override;
  // Flies on along its facing.
  void Update() override;
  // Hurts the player it meets; leaves the effect and goes unless it met a tank part.
  void OnCollisionEnter(const sp::Collision& collision) override;

private:
  bool spent_ = false; // removed by an earlier contact of the same step
};

} // namespace enemies
