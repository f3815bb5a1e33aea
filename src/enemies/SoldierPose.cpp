#include "enemies/SoldierPose.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "anim/Animator.hpp"
#include "audio/AudioSource.hpp"
#include "audio/Synth.hpp"
#include "core/GameObject.hpp"
#include "core/Transform.hpp"
#include "progress/ProgressKeys.hpp"
#include "render/MeshRenderer.hpp"

namespace enemies {

namespace {
constexpr double kTau = 6.283185307179586;
constexpr float kDuck = 0.35f; // seconds to go down into cover
// Rates of the repeating poses, per second.
constexpr double kStepRate = 1.5;    // leg swings of a side-step
constexpr double kWalkRate = 1.6;    // strides when walking to the combat position
constexpr double kPatrolRate = 1.0;  // strides on patrol
constexpr double kShotRate = 4.0;    // the gun's kicks while firing
constexpr double kBreathRate = 0.25; // breaths while standing by
// The share of a shot's cycle the kick lasts, and how far back it throws the hand.
constexpr double kKickShare = 0.25;
constexpr double kKickBack = 0.06;

bool Has(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }
} // namespace

void SoldierPose::Reflect(sp::TypeBuilder<SoldierPose>& t) {
  t.Field("Pelvis", &SoldierPose::Pelvis)
      .Field("LeftLeg", &SoldierPose::LeftLeg)
      .Field("RightLeg", &SoldierPose::RightLeg)
      .Field("Chest", &SoldierPose::Chest)
      .Field("Hand", &SoldierPose::Hand)
      .Field("Model", &SoldierPose::Model)
      .Field("Limbs", &SoldierPose::Limbs);
}

SoldierPose::Pose SoldierPose::PoseOf(const std::string& state, double time) {
  Pose p;
  if (Has(state, "Cover")) {
    // Down into a crouch, knees forward, the body leaning over them.
    const float k = static_cast<float>(std::min(1.0, time / kDuck));
    p.hip = kHipHeight + (kCrouchHipHeight - kHipHeight) * k;
    p.leftLeg = p.rightLeg = -75.0f * k;
    p.chestPitch = 20.0f * k;
  } else if (Has(state, "Step")) {
    const float s = static_cast<float>(std::sin(time * kTau * kStepRate));
    p.legSpread = 12.0f * std::fabs(s);
    p.leftLeg = 10.0f * s;
    p.rightLeg = -10.0f * s;
  } else if (Has(state, "Walk") || Has(state, "Patrol")) {
    const double rate = Has(state, "Walk") ? kWalkRate : kPatrolRate;
    const float s = static_cast<float>(std::sin(time * kTau * rate));
    p.leftLeg = 28.0f * s;
    p.rightLeg = -28.0f * s;
    p.hip = kHipHeight - 0.03f * std::fabs(s);
  } else if (Has(state, "Attack")) {
    // Feet apart, leaning into the gun, which kicks back at every shot.
    p.leftLeg = -12.0f;
    p.rightLeg = 10.0f;
    p.chestPitch = 6.0f;
    const double phase = std::fmod(time * kShotRate, 1.0);
    p.handKick = phase < kKickShare ? static_cast<float>(kKickBack * (1.0 - phase / kKickShare)) : 0.0f;
  } else {
    // Standing by: a slow breath.
    p.chestPitch = 1.5f * static_cast<float>(std::sin(time * kTau * kBreathRate));
  }
  return p;
}

void SoldierPose::Update() {
  Dress();
  auto* anim = gameObject().GetComponent<sp::Animator>();
  if (!anim) return;
  const Pose p = PoseOf(anim->currentState(), anim->stateTime());
  Footfall(p);
  if (Pelvis) {
    glm::vec3 at = Pelvis->transform().localPosition();
    at.y = p.hip;
    Pelvis->transform().SetLocalPosition(at);
  }
  if (LeftLeg) LeftLeg->transform().SetLocalEulerAngles({p.leftLeg, 0, -p.legSpread});
  if (RightLeg) RightLeg->transform().SetLocalEulerAngles({p.rightLeg, 0, p.legSpread});
  if (Chest) Chest->transform().SetLocalEulerAngles({p.chestPitch, 0, 0});
  if (Hand) {
    glm::vec3 at = Hand->transform().localPosition();
    at.z = kHandReach - p.handKick;
    Hand->transform().SetLocalPosition(at);
  }
}

void SoldierPose::Footfall(const Pose& p) {
  // A foot lands each time the legs pass each other in a stride.
  const int side = p.leftLeg > kFootfallAngle ? 1 : p.leftLeg < -kFootfallAngle ? -1 : 0;
  if (side == 0) return;
  const bool landed = lastSide_ != 0 && side != lastSide_;
  lastSide_ = side;
  if (!landed || progress::Read(progress::Sound) != 1) return;
  if (auto* voice = gameObject().GetComponent<sp::AudioSource>())
    voice->PlayOneShot(sp::Synth::kFootstep, kFootfallVolume);
}

void SoldierPose::Dress() {
  sp::MeshRenderer* model = Model.Get();
  if (!model || model->materials.size() < 3) return;
  const void* uniform = model->materials[2].mainTexture.get();
  if (uniform == dressedUniform_) return;
  dressedUniform_ = uniform;
  for (const auto& h : Limbs)
    if (sp::MeshRenderer* r = h.Get(); r && r->materials.size() >= 2) {
      r->materials[0] = model->materials[2];
      r->materials[1] = model->materials[1];
    }
}

} // namespace enemies
