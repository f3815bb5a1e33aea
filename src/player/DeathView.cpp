/*
 * Plays the fall of a dead player's view as a function of game time. LateUpdate does nothing until
 * the watched health reports death. The first frame after that stores the start time and the poses
 * of eye and guns; from then on one progress value places eye, guns and shade.
 */
#include "player/DeathView.hpp"

#include <algorithm>
#include <glm/trigonometric.hpp>

#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "core/Transform.hpp"
#include "fps/DamageHandler.hpp"
#include "ui/Image.hpp"

namespace player {

void DeathView::Reflect(sp::TypeBuilder<DeathView>& t) {
  t.Field("Health", &DeathView::Health)
      .Field("Eye", &DeathView::Eye)
      .Field("Shade", &DeathView::Shade)
      .Field("Guns", &DeathView::Guns);
}

void DeathView::LateUpdate() {
  sp::fps::DamageHandler* health = Health.Get();
  sp::Transform* eye = Eye.Get();
  if (!health || !eye || !health->IsDead()) return;
  const double now = engine().time().time();
  if (!falling_) {
    falling_ = true;
    start_ = now;
    fromPosition_ = eye->localPosition();
    fromRotation_ = eye->localRotation();
    gunsFrom_.clear();
    gunsTurned_.clear();
    for (const auto& h : Guns) {
      const sp::Transform* gun = h.Get();
      // A missing gun still gets an entry, so index k below means the same gun in all three lists.
      gunsFrom_.push_back(gun ? gun->localPosition() : glm::vec3{0.0f});
      gunsTurned_.push_back(gun ? gun->localRotation() : glm::quat{1, 0, 0, 0});
    }
  }
  // At 0.6 s t is 0.5 and the progress 0.75: the eyes are about 1.01 m down and rolled 52.5
  // degrees. The clamp holds the final pose afterwards.
  const float t = std::clamp(static_cast<float>((now - start_) / kFallSeconds), 0.0f, 1.0f);
  // Quick at first, settling at the end, as a body drops.
  progress_ = 1.0f - (1.0f - t) * (1.0f - t);
  // Worked out from the stored start, not the current pose, so the drop does not add up over
  // frames.
  eye->SetLocalPosition(fromPosition_ - glm::vec3{0, kDrop * progress_, 0});
  const glm::quat over = glm::angleAxis(glm::radians(kRoll * progress_), glm::vec3{0, 0, 1}) *
                         glm::angleAxis(glm::radians(kTip * progress_), glm::vec3{1, 0, 0});
  eye->SetLocalRotation(fromRotation_ * over);
  // The guns fall faster than the body, so they are gone before it lands.
  const float gunFall = std::min(1.0f, progress_ * 1.6f);
  for (std::size_t k = 0; k < Guns.size() && k < gunsFrom_.size(); ++k)
    if (sp::Transform* gun = Guns[k].Get()) {
      gun->SetLocalPosition(gunsFrom_[k] - glm::vec3{0, kGunDrop * gunFall, 0});
      gun->SetLocalRotation(gunsTurned_[k] * glm::angleAxis(glm::radians(kGunTip * gunFall), glm::vec3{1, 0, 0}));
    }
  if (sp::ui::Image* shade = Shade.Get()) {
    if (!shade->gameObject().activeSelf()) shade->gameObject().SetActive(true);
    shade->color.a = kShade * progress_;
  }
}

} // namespace player
