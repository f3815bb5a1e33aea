/*
 * Turns shots fired, walking speed and reload state into small offsets of the gun's model. Start
 * records the rest pose, LateUpdate updates the kick, walk, side and reload amounts, and Pose
 * rebuilds the model's transform from the rest pose plus those amounts. Until a rest pose has been
 * recorded, nothing moves.
 */
#include "player/WeaponKick.hpp"

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>

#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "core/Transform.hpp"
#include "fps/Activities.hpp"
#include "fps/CharacterMotor.hpp"
#include "fps/Weapon.hpp"

namespace player {

void WeaponKick::Reflect(sp::TypeBuilder<WeaponKick>& t) {
  t.Field("Gun", &WeaponKick::Gun)
      .Field("Model", &WeaponKick::Model)
      .Field("Back", &WeaponKick::Back)
      .Field("Rise", &WeaponKick::Rise)
      .Field("Recovery", &WeaponKick::Recovery)
      .Field("Motor", &WeaponKick::Motor)
      .Field("Acts", &WeaponKick::Acts);
}

void WeaponKick::Start() {
  if (sp::Transform* m = Model.Get()) {
    restPosition_ = m->localPosition();
    restRotation_ = m->localRotation();
    rested_ = true;
  }
  // Shots counted before this point must not show up as a kick on the first frame.
  if (sp::fps::Weapon* w = Gun.Get()) seenShots_ = w->shotsFired;
}

void WeaponKick::LateUpdate() {
  if (!rested_) return;
  // Each new shot adds 1 up to the cap: a shot at kick 0.5 gives 1.5, the next one 1.6. A frame
  // with a shot skips the settling.
  if (sp::fps::Weapon* w = Gun.Get(); w && w->shotsFired != seenShots_) {
    // A reset counter (a new weapon state) is no shot.
    if (w->shotsFired > seenShots_) kick_ = std::min(kMaxKick, kick_ + static_cast<float>(w->shotsFired - seenShots_));
    seenShots_ = w->shotsFired;
  } else {
    // Exponential decay settles alike at different frame rates: with Recovery 14, a 1/60 s frame
    // removes about 21% of the kick.
    kick_ -= kick_ * (1.0f - std::exp(-Recovery * engine().time().deltaTime()));
    if (kick_ < 1e-3f) kick_ = 0.0f;
  }
  const float dt = static_cast<float>(engine().time().deltaTime());
  const float ease = 1.0f - std::exp(-Ease * dt);
  float walk = 0.0f, side = 0.0f;
  // In the air or without a motor both targets stay 0, so bob and sway fade out instead of
  // stopping dead.
  if (const sp::fps::CharacterMotor* motor = Motor.Get(); motor && motor->grounded) {
    const glm::vec3 v = motor->velocity;
    const float speed = std::hypot(v.x, v.z);
    walk = std::clamp(speed / std::max(WalkSpeed, 0.1f), 0.0f, 1.5f);
    const glm::vec3 right = motor->transform().right();
    side = std::clamp((v.x * right.x + v.z * right.z) / std::max(WalkSpeed, 0.1f), -1.0f, 1.0f);
  }
  walk_ += (walk - walk_) * ease;
  side_ += (side - side_) * ease;
  // Wraps at two full turns, not one, because Pose takes the sine of half the phase; wrapping at
  // one turn would make the sideways bob jump.
  stride_ = std::fmod(stride_ + dt * BobRate * 6.2831853f * std::max(walk_, 0.0f), 6.2831853f * 2.0f);
  const sp::fps::Activities* acts = Acts.Get();
  const float reloading = acts && acts->IsActive(sp::fps::Activity::Reload) ? 1.0f : 0.0f;
  reload_ += (reloading - reload_) * ease;
  Pose();
}

void WeaponKick::OnDisable() {
  // Put away mid-kick: it comes back at rest.
  kick_ = 0.0f;
  if (sp::fps::Weapon* w = Gun.Get()) seenShots_ = w->shotsFired;
  Pose();
}

void WeaponKick::Pose() {
  sp::Transform* m = Model.Get();
  if (!m || !rested_) return;
  // A figure-eight of the hands as the feet land, a lag against a sideways step, the kick, and
  // the dip of a reload.
  const glm::vec3 bob{std::sin(stride_ * 0.5f) * BobWidth * walk_, -std::fabs(std::sin(stride_)) * BobHeight * walk_,
                      0.0f};
  const glm::vec3 sway{-side_ * Sway, 0.0f, 0.0f};
  const glm::vec3 kick{0.0f, Back * 0.25f * kick_, -Back * kick_};
  const glm::vec3 dip{0.0f, -ReloadDip * reload_, 0.0f};
  // Built from the rest pose each time, so offsets never pile up. One shot at the defaults moves
  // the model 0.04 back and 0.01 up, and pitches it 4 degrees.
  m->SetLocalPosition(restPosition_ + bob + sway + kick + dip);
  m->SetLocalRotation(restRotation_ * glm::angleAxis(glm::radians(-Rise * kick_), glm::vec3(1, 0, 0)) *
                      glm::angleAxis(glm::radians(ReloadTilt * reload_), glm::vec3(0, 0, 1)));
}

} // namespace player
