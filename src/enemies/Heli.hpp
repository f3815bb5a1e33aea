#pragma once
// An enemy helicopter: flies straight to its hover point, turns to face the player there and
// fires a missile every 5.5 s (its machine gun, when started, ten bullets a second). Any
// explosion that reaches it destroys it at once: burning pieces, the kill report, and the
// helicopter goes 8 s later.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "core/Component.hpp"
#include "core/Handle.hpp"
#include "fps/Hit.hpp"

namespace sp {
class GameObject;
}

namespace enemies {

class Heli final : public sp::ComponentOf<Heli>, public sp::fps::Damageable {
public:
  // The name scenes and the console know it by.
  static constexpr const char* kTypeName = "Heli";
  // The player points, the weapons, the parts, the sounds and the cycles, for the console.
  static void Reflect(sp::TypeBuilder<Heli>& t);

  static constexpr float kSpeed = 10.0f;         // units per second toward the hover point
  static constexpr float kHoverReach = 2.0f;     // this near the hover point it stops
  static constexpr float kTurnRate = 1.5f;       // turning factor per second toward the player
  static constexpr int kFirstDelayMin = 2;       // whole seconds before the missile cycle, 2 or 3
  static constexpr int kFirstDelayMax = 3;       // the longest of those waits
  static constexpr double kMissilePeriod = 5.5;  // seconds between missiles
  static constexpr double kGunHalfPeriod = 0.05; // seconds flash on, then off: ten bullets a second
  static constexpr double kRemoveDelay = 8.0;    // seconds from the death to the removal
  static constexpr float kPieceMass = 600.0f;    // mass of each loose piece
  static constexpr float kPieceDrag = 2.5f;      // drag of each loose piece as it falls

  sp::Handle<sp::GameObject> Player;                  // "PlayerBody"; missiles and bullets aim at it
  sp::Handle<sp::GameObject> Player_Body;             // "PlayerBody_High"; the helicopter faces it
  sp::Handle<sp::GameObject> HeliBullet;              // machine-gun bullet template (carries HeliBullet)
  sp::Handle<sp::GameObject> HeliBulletPos;           // where bullets and missiles appear
  sp::Handle<sp::GameObject> HeliMuzzle;              // the gun's flash
  sp::Handle<sp::GameObject> HeliMissile;             // missile template (carries Tank_Bullet)
  sp::Handle<sp::GameObject> Destination;             // the hover point
  std::vector<sp::Handle<sp::GameObject>> EnemyParts; // become loose pieces at death
  std::vector<sp::Handle<sp::GameObject>> Fire;       // two fire effects shown at death
  bool Fire_Check = false;                            // hover point reached, weapons started
  std::string MG_Sound;                               // machine-gun shot
  std::string C_Sound;                                // missile launch
  glm::quat LookRotation{1, 0, 0, 0};                 // working rotation toward the player
  glm::vec3 Direction{0.0f};                          // working direction toward the player

  // Finds the two player points.
  void Start() override;
  // The approach, the arrival, then turning toward the player.
  void Update() override;

  // Any damage destroys it (once); the amount is not used.
  void Dg(int Damage);
  // A blast brings it down; bullets and splash do not.
  sp::fps::HitResult TakeHit(const sp::fps::Hit& hit) override;
  // Destroy the helicopter: pieces, fire, kill report, removal.
  void Die();
  // Turn the parts into loose physics pieces and light the fires.
  void DestroyThisHeli();
  // Wait 2 or 3 s, then start the missile cycle.
  sp::Routine LetThem_Fire();
  // A missile every 5.5 s, for good.
  sp::Routine Heli_MissileFire();
  // Ten machine-gun bullets a second, for good.
  sp::Routine Heli_Fire();

private:
  bool destroyed_ = false; // Die has run; later damage does nothing
};

} // namespace enemies
