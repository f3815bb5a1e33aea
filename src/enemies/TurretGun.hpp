#pragma once
// A gun turret that keeps turning toward the player and falls apart when an explosion reaches
// it, going 2 s after the first hit. It reports no kill.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "core/Component.hpp"
#include "core/Handle.hpp"
#include "fps/Hit.hpp"

namespace sp {
class GameObject;
}

namespace enemies {

class TurretGun final : public sp::ComponentOf<TurretGun>, public sp::fps::Damageable {
public:
  // The name scenes and the console know it by.
  static constexpr const char* kTypeName = "TurretGun";
  // The player's body, the parts, the aim direction and Dg, for the console.
  static void Reflect(sp::TypeBuilder<TurretGun>& t);

  static constexpr float kTurnRate = 5.0f;    // turning factor per second
  static constexpr double kRemoveDelay = 2.0; // seconds from the first hit to the removal

  sp::Handle<sp::GameObject> Player_Body;             // "PlayerBody", found at start
  std::vector<sp::Handle<sp::GameObject>> EnemyParts; // become loose pieces when destroyed
  glm::quat LookRotation{1, 0, 0, 0};                 // working rotation toward the player
  glm::vec3 Direction{0.0f};                          // working direction toward the player

  // Finds the player's body.
  void Start() override;
  // Turns toward the player, until the turret is removed.
  void Update() override;
  // Any damage destroys the turret; a later hit before the removal changes nothing.
  void Dg(int num);
  // A blast destroys it; bullets and splash do not.
  sp::fps::HitResult TakeHit(const sp::fps::Hit& hit) override;

  // Whether the turret has fallen apart.
  [[nodiscard]] bool Destroyed() const { return destroyed_; }

private:
  bool destroyed_ = false; // the first hit has come: pieces loose, removal set
};

} // namespace enemies
