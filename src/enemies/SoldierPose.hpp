#pragma once
// Poses a soldier's live body from the state its animator plays: legs swinging on the walk,
// crouched behind cover, legs apart on a side-step, the gun raised and kicking while firing.
// The parts carry the uniform of the soldier's main renderer, so a new skin shows on them too.

#include <string>
#include <vector>

#include "core/Component.hpp"
#include "core/Handle.hpp"

namespace sp {
class Animator;
class GameObject;
class MeshRenderer;
} // namespace sp

namespace enemies {

class SoldierPose final : public sp::ComponentOf<SoldierPose> {
public:
  // The name scenes and the console know it by.
  static constexpr const char* kTypeName = "SoldierPose";
  // The fields and operations the console reaches.
  static void Reflect(sp::TypeBuilder<SoldierPose>& t);

  // Height of the hips above the feet when standing and when crouched.
  static constexpr float kHipHeight = 0.95f;
  static constexpr float kCrouchHipHeight = 0.55f; // crouched
  // How far ahead of the chest the hands hold the gun.
  static constexpr float kHandReach = 0.42f;

  // The posed parts of the model.
  sp::Handle<sp::GameObject> Pelvis, LeftLeg, RightLeg, Chest, Hand;
  sp::Handle<sp::MeshRenderer> Model;              // its materials 1 and 2 dress the legs
  std::vector<sp::Handle<sp::MeshRenderer>> Limbs; // renderers dressed from Model

  // Poses the parts from the animator's state and dresses them.
  void Update() override;

  // The pose of a state at a time into it, as local angles and heights.
  struct Pose {
    float hip = kHipHeight;          // pelvis height
    float leftLeg = 0, rightLeg = 0; // leg pitch, degrees (forward is negative)
    float legSpread = 0;             // leg roll, degrees, mirrored
    float chestPitch = 0;            // lean, degrees
    float handKick = 0;              // recoil, units back along the gun
  };
  // The pose of an animator state name at a time (seconds) into it.
  [[nodiscard]] static Pose PoseOf(const std::string& state, double time);

private:
  // Leg pitch, degrees, past which a stride counts as having a foot forward.
  static constexpr float kFootfallAngle = 8.0f;
  static constexpr float kFootfallVolume = 0.55f;
  // Play a footstep when a walking stride lands a foot.
  void Footfall(const Pose& p);
  int lastSide_ = 0; // which leg was last forward (1 left, -1 right, 0 none yet)
  // Copy the main renderer's uniform to the limbs when it changed.
  void Dress();
  const void* dressedUniform_ = nullptr; // the uniform picture the limbs wear now
};

} // namespace enemies
