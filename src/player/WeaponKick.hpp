#pragma once
// The gun in hand kicks back and up at each shot and settles again, bobs and sways as the
// player walks, and dips and tilts through a reload: the model under the weapon object moves,
// the weapon object itself (muzzle, aim) stays where it is.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "core/Component.hpp"
#include "core/Handle.hpp"

namespace sp {
class Transform;
namespace fps {
class Activities;
class CharacterMotor;
class Weapon;
} // namespace fps
} // namespace sp

namespace player {

class WeaponKick final : public sp::ComponentOf<WeaponKick> {
public:
  static constexpr const char* kTypeName = "WeaponKick";
  static void Reflect(sp::TypeBuilder<WeaponKick>& t);

  // Most of a kick kept when shots come faster than it settles (automatic fire).
  static constexpr float kMaxKick = 1.6f;

  sp::Handle<sp::fps::Weapon> Gun;           // whose shots kick
  sp::Handle<sp::Transform> Model;           // what moves
  float Back = 0.04f;                        // metres the model comes back per shot
  float Rise = 4.0f;                         // degrees the muzzle climbs per shot
  float Recovery = 14.0f;                    // how fast it settles, per second
  sp::Handle<sp::fps::CharacterMotor> Motor; // whose walking bobs and sways the gun (optional)
  sp::Handle<sp::fps::Activities> Acts;      // whose reload dips it (optional)
  float BobHeight = 0.012f;                  // metres up and down at walking speed
  float BobWidth = 0.008f;                   // metres side to side
  float BobRate = 1.7f;                      // strides a second at walking speed
  float WalkSpeed = 5.0f;                    // metres a second counted as walking speed
  float Sway = 0.01f;                        // metres the gun lags against a sideways step
  float ReloadDip = 0.09f;                   // metres the gun drops through a reload
  float ReloadTilt = 28.0f;                  // degrees it rolls over to show its magazine
  float Ease = 9.0f;                         // how fast bob, sway and reload ease in and out, per second

  // The kick now: 0 at rest, 1 right after one shot.
  [[nodiscard]] float Kick() const { return kick_; }

  void Start() override;
  void LateUpdate() override;
  void OnDisable() override;

private:
  void Pose();

  int seenShots_ = 0;
  float stride_ = 0.0f; // the bob's phase, radians
  float walk_ = 0.0f;   // 0 standing .. 1 walking and beyond, eased
  float side_ = 0.0f;   // sideways speed share, eased, for the sway
  float reload_ = 0.0f; // 0 .. 1 through a reload, eased
  float kick_ = 0.0f;
  glm::vec3 restPosition_{0.0f};
  glm::quat restRotation_{1, 0, 0, 0};
  bool rested_ = false;
};

} // namespace player
