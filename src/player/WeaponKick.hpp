#pragma once
// The gun in hand kicks back and up at each shot and settles again: the model under the
// weapon object moves, the weapon object itself (muzzle, aim) stays where it is.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "core/Component.hpp"
#include "core/Handle.hpp"

namespace sp {
class Transform;
namespace fps {
class Weapon;
}
} // namespace sp

namespace player {

class WeaponKick final : public sp::ComponentOf<WeaponKick> {
public:
  static constexpr const char* kTypeName = "WeaponKick";
  static void Reflect(sp::TypeBuilder<WeaponKick>& t);

  // Most of a kick kept when shots come faster than it settles (automatic fire).
  static constexpr float kMaxKick = 1.6f;

  sp::Handle<sp::fps::Weapon> Gun; // whose shots kick
  sp::Handle<sp::Transform> Model; // what moves
  float Back = 0.04f;              // metres the model comes back per shot
  float Rise = 4.0f;               // degrees the muzzle climbs per shot
  float Recovery = 14.0f;          // how fast it settles, per second

  // The kick now: 0 at rest, 1 right after one shot.
  [[nodiscard]] float Kick() const { return kick_; }

  void Start() override;
  void LateUpdate() override;
  void OnDisable() override;

private:
  void Pose();

  int seenShots_ = 0;
  float kick_ = 0.0f;
  glm::vec3 restPosition_{0.0f};
  glm::quat restRotation_{1, 0, 0, 0};
  bool rested_ = false;
};

} // namespace player
