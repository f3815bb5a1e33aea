/*
 * Turns the growth of a weapon's shot counter into one kick amount and poses the model from it.
 * LateUpdate raises or decays kick_, and Pose works from the rest pose recorded in Start, so
 * offsets never pile up from frame to frame.
 */
#include "player/WeaponKick.hpp"

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>

#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "core/Transform.hpp"
#include "fps/Weapon.hpp"

namespace player {

void WeaponKick::Reflect(sp::TypeBuilder<WeaponKick>& t) {
  t.Field("Gun", &WeaponKick::Gun)
      .Field("Model", &WeaponKick::Model)
      .Field("Back", &WeaponKick::Back)
      .Field("Rise", &WeaponKick::Rise)
      .Field("Recovery", &WeaponKick::Recovery);
}

void WeaponKick::Start() {
  if (sp::Transform* m = Model.Get()) {
    restPosition_ = m->localPosition();
    restRotation_ = m->localRotation();
    rested_ = true;
  }
  if (sp::fps::Weapon* w = Gun.Get()) seenShots_ = w->shotsFired;
}

void WeaponKick::LateUpdate() {
  if (!rested_) return;
  if (sp::fps::Weapon* w = Gun.Get(); w && w->shotsFired != seenShots_) {
    // A reset counter (a new weapon state) is no shot.
    if (w->shotsFired > seenShots_) kick_ = std::min(kMaxKick, kick_ + static_cast<float>(w->shotsFired - seenShots_));
    seenShots_ = w->shotsFired;
  } else {
    // Exponential decay keeps the settling independent of frame rate: with Recovery 14 and a 0.05
    // s frame, 1 - e^-0.7 is about 0.5, so half the kick goes.
    kick_ -= kick_ * (1.0f - std::exp(-Recovery * engine().time().deltaTime()));
    if (kick_ < 1e-3f) kick_ = 0.0f;
  }
  Pose();
}

void WeaponKick::OnDisable() {
  // Put away mid-kick: it comes back at rest.
  kick_ = 0.0f;
  // Marks the shots so far as seen, so they cause no kick later.
  if (sp::fps::Weapon* w = Gun.Get()) seenShots_ = w->shotsFired;
  Pose();
}

void WeaponKick::Pose() {
  sp::Transform* m = Model.Get();
  if (!m || !rested_) return;
  m->SetLocalPosition(restPosition_ + glm::vec3(0.0f, Back * 0.25f * kick_, -Back * kick_));
  m->SetLocalRotation(restRotation_ * glm::angleAxis(glm::radians(-Rise * kick_), glm::vec3(1, 0, 0)));
}

} // namespace player
