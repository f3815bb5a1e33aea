#pragma once
// The explosive projectile of tanks, helicopters and jets: flies straight along its facing,
// explodes at its first contact and goes on its own after 5 s. One not named "Bomb" (not the
// enemies' own) also hurts the enemies within 8 units of the impact.

#include <vector>

#include "core/Component.hpp"
#include "core/Handle.hpp"
#include "fps/Hit.hpp"

namespace sp {
class GameObject;
}

namespace enemies {

class Tank_Bullet final : public sp::ComponentOf<Tank_Bullet> {
public:
  // The name scenes and the console know it by.
  static constexpr const char* kTypeName = "Tank_Bullet";
  // The explosion, the enemies, the exploded flag and the arming, for the console.
  static void Reflect(sp::TypeBuilder<Tank_Bullet>& t);

  static constexpr float kSpeed = 50.0f;         // units per second
  static constexpr double kLifetime = 5.0;       // seconds before it goes unexploded
  static constexpr double kArmDelay = 0.01;      // seconds before its box collider is on
  static constexpr float kReach = 8.0f;          // enemies nearer than this are hit
  static constexpr int kDamage = 50;             // to each tank or helicopter in reach
  static constexpr double kEffectLifetime = 4.0; // seconds the explosion copy stays

  sp::Handle<sp::GameObject> Explosion;            // template created at the impact
  std::vector<sp::Handle<sp::GameObject>> Enemies; // every "EnemyBody", each frame
  bool check = false;                              // has exploded

  // Sets the removal and arms the collider shortly after.
  void Start() override;
  // Flies on and refreshes the enemies.
  void Update() override;
  // The first contact: the enemies around (unless a "Bomb"), the explosion, the removal.
  void OnCollisionEnter(const sp::Collision& collision) override;
  // The shell's blast on a vehicle in reach.
  [[nodiscard]] sp::fps::Hit ShellHit(const sp::GameObject& target);
  // Switch the box collider on after the short delay.
  sp::Routine Arm();
};

} // namespace enemies
