/*
 * Turns fresh damage on the watched health handler into four glow levels, which fade and are shown
 * on the edge objects. ShotFrom only records a bearing and its time; LateUpdate pairs them with
 * the damage by time, has Light raise the levels, and ends with Apply. The bearing must arrive
 * before LateUpdate sees the damage, or the hit counts as undirected.
 */
#include "player/HurtIndicator.hpp"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "audio/AudioSource.hpp"
#include "audio/Synth.hpp"
#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "core/Transform.hpp"
#include "enemies/Bullet.hpp"
#include "fps/DamageHandler.hpp"
#include "ui/Image.hpp"

namespace player {

void HurtIndicator::Reflect(sp::TypeBuilder<HurtIndicator>& t) {
  t.Field("Edges", &HurtIndicator::Edges).Field("Health", &HurtIndicator::Health);
  t.Op(enemies::Bullet::kShotFrom, &HurtIndicator::ShotFrom);
}

void HurtIndicator::ShotFrom(float bearing) {
  shotBearing_ = bearing;
  shotTime_ = engine().time().time();
}

float HurtIndicator::Glow(int edge) const {
  return edge >= 0 && edge < static_cast<int>(glow_.size()) ? glow_[static_cast<std::size_t>(edge)] : 0.0f;
}

void HurtIndicator::Light(float strength, bool directed) {
  if (!directed) {
    // Taking the larger value keeps a weak hit from dimming a stronger glow that is still fading.
    for (float& g : glow_) g = std::max(g, strength * kUndirectedShare);
    return;
  }
  // The shot came from the opposite of where it travelled; which side of the player is that?
  const float rad = glm::radians(shotBearing_);
  const glm::vec3 from{-std::sin(rad), 0.0f, -std::cos(rad)};
  const float ahead = glm::dot(from, transform().forward());
  const float aside = glm::dot(from, transform().right());
  std::size_t edge = 0;
  // The larger of the two projections picks the axis, its sign the side. A shot travelling at
  // bearing 90 comes from (-1, 0, 0); a player facing +x gets ahead = -1, so edge 2, the back,
  // lights.
  if (std::abs(ahead) >= std::abs(aside)) edge = ahead >= 0 ? 0 : 2;
  else edge = aside >= 0 ? 1 : 3;
  glow_[edge] = std::max(glow_[edge], strength);
}

void HurtIndicator::LateUpdate() {
  sp::fps::DamageHandler* health = Health.Get();
  if (health && health->lastDamageTime > seenDamageTime_) {
    seenDamageTime_ = health->lastDamageTime;
    const float share = health->maxHealth > 0 ? health->lastDamage / health->maxHealth : 1.0f;
    // Losing 10 of 100 health gives a share of 0.1 and a glow of 0.25 + 0.75 * 0.1 / 0.2 = 0.625;
    // from 20 upward it is 1.
    const float strength = std::clamp(kMinGlow + (1.0f - kMinGlow) * share / kFullGlowShare, kMinGlow, 1.0f);
    Light(strength, shotTime_ >= 0 && seenDamageTime_ - shotTime_ <= kShotMatchSeconds);
    // A bearing serves one hit only; left in place, it could give its direction to a blast that
    // follows at once.
    shotTime_ = -1.0;
    if (auto* source = gameObject().GetComponent<sp::AudioSource>()) source->PlayOneShot(sp::Synth::kPlayerHurt, 0.9f);
  }
  const float fade = engine().time().deltaTime() / kFadeSeconds;
  for (float& g : glow_) g = std::max(0.0f, g - fade);
  Apply();
}

void HurtIndicator::Apply() {
  for (std::size_t k = 0; k < Edges.size(); ++k) {
    sp::GameObject* edge = Edges[k].Get();
    if (!edge) continue;
    const bool on = glow_[k] > 0;
    if (edge->activeSelf() != on) edge->SetActive(on);
    if (auto* image = edge->GetComponent<sp::ui::Image>(); image && on) image->color.a = glow_[k] * kMaxAlpha;
  }
}

} // namespace player
