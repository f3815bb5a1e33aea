/*
 * Each frame decides whether the aiming mark shows and turns shots and walking into two extra
 * gaps, shotOpen_ and moveOpen_, whose sum spreads the arms. Update gathers both, then hands over
 * to Lay, which rewrites the position, size, tint and active flag of the pieces. OnEnable runs a
 * whole Update so that the mark is right at once, and OnDisable hides it through the same Show.
 */
#include "fps/Crosshair.hpp"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "core/Transform.hpp"
#include "fps/Activities.hpp"
#include "fps/CharacterMotor.hpp"
#include "fps/Weapon.hpp"
#include "fps/WeaponHolder.hpp"
#include "ui/Image.hpp"
#include "ui/RectTransform.hpp"

namespace sp::fps {

void Crosshair::Reflect(TypeBuilder<Crosshair>& t) {
  t.Field("activities", &Crosshair::activities)
      .Field("hideWhileZoomed", &Crosshair::hideWhileZoomed)
      .Field("motor", &Crosshair::motor)
      .Field("weapons", &Crosshair::weapons)
      .Field("gap", &Crosshair::gap)
      .Field("size", &Crosshair::size)
      .Field("opacity", &Crosshair::opacity)
      .Field("shown", &Crosshair::shown_)
      .Field("opening", &Crosshair::shotOpen_);
}

void Crosshair::Show(bool on) {
  shown_ = on;
  // Every direct child is switched on whatever the style, so Lay has to follow to turn the
  // unwanted arms or dot off again.
  for (Transform* child : transform().Children()) child->gameObject().SetActive(on);
  if (on) Lay();
}

void Crosshair::OnEnable() { Update(); }

void Crosshair::OnDisable() { Show(false); }

void Crosshair::Update() {
  const Activities* acts = activities.Get();
  const bool zoomed = acts && acts->IsActive(Activity::Zoom);
  const bool want = !(hideWhileZoomed && zoomed);
  if (want != shown_ || !HasStarted()) Show(want);

  const float dt = static_cast<float>(engine().time().deltaTime());
  // Each new shot of the weapon in hand opens the gap; a change of weapon is no shot.
  if (const WeaponHolder* holder = weapons.Get())
    if (const Weapon* w = holder->CurrentWeapon()) {
      // Shots since the last frame count together: three add 15 at the default 5 each, and four
      // stop at the cap of 16. A newly held weapon only has its count recorded.
      if (w == seenWeapon_ && w->shotsFired > seenShots_)
        shotOpen_ = std::min(maxShotOpen, shotOpen_ + shotOpen * static_cast<float>(w->shotsFired - seenShots_));
      seenWeapon_ = w;
      seenShots_ = w->shotsFired;
    }
  // Decays by elapsed time, so the gap closes alike at any frame rate.
  shotOpen_ *= std::exp(-closeRate * dt);
  float moveTarget = 0.0f;
  if (const CharacterMotor* m = motor.Get()) {
    const float speed = std::hypot(m->velocity.x, m->velocity.z);
    // With the defaults, 2.5 m/s gives 4.5 units, and faster movement stops at 1.5 times moveOpen,
    // 13.5. The 0.1 floor keeps the division off zero.
    moveTarget = moveOpen * std::clamp(speed / std::max(walkSpeed, 0.1f), 0.0f, 1.5f);
  }
  moveOpen_ += (moveTarget - moveOpen_) * (1.0f - std::exp(-closeRate * dt));
  if (shown_) Lay();
}

void Crosshair::Lay() {
  const bool cross = style != CrosshairStyle::Dot;
  const bool withDot = style != CrosshairStyle::Cross;
  const float s = std::max(size, 0.1f);
  const float reach = (gap + Opening()) * s;
  const float length = armLength * s, width = armWidth * s, edge = edgeWidth * s;
  const glm::vec4 light{color.r, color.g, color.b, color.a * opacity};
  const glm::vec4 dark{0.0f, 0.0f, 0.0f, 0.6f * opacity};
  // Up, down, left, right: where each arm's centre sits and its size.
  const glm::vec2 dirs[4] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
  for (std::size_t k = 0; k < 4; ++k) {
    // Half an arm is added so that the inner end lies at reach: at rest and size 1, 5 + 4.5 = 9.5.
    const glm::vec2 at = dirs[k] * (reach + length * 0.5f);
    const glm::vec2 along = dirs[k].x != 0.0f ? glm::vec2{length, width} : glm::vec2{width, length};
    for (const auto& [rect, tint, grow] :
         {std::tuple{arms[k].Get(), light, 0.0f}, std::tuple{edges[k].Get(), dark, edge}}) {
      if (!rect) continue;
      rect->gameObject().SetActive(cross);
      rect->anchoredPosition = at;
      // The edge grows on both sides, so a 2 by 9 arm gets a 5 by 12 backing.
      rect->sizeDelta = along + glm::vec2{grow * 2.0f};
      if (auto* image = rect->gameObject().GetComponent<ui::Image>()) image->color = tint;
    }
  }
  for (const auto& [rect, tint, grow] : {std::tuple{dot.Get(), light, 0.0f}, std::tuple{dotEdge.Get(), dark, edge}}) {
    if (!rect) continue;
    rect->gameObject().SetActive(withDot);
    rect->anchoredPosition = {0.0f, 0.0f};
    rect->sizeDelta = glm::vec2{width * 1.5f + grow * 2.0f};
    if (auto* image = rect->gameObject().GetComponent<ui::Image>()) image->color = tint;
  }
}

} // namespace sp::fps
