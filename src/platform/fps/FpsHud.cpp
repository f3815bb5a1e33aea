/*
 * Copies health and ammunition into text widgets and shows brief feedback for hits dealt and
 * taken. The numbers are polled: LateUpdate calls Refresh every time it runs. Hits dealt arrive as
 * calls to HitScored, while hits taken are noticed when the handler's lastDamageTime moves on.
 * Both set a deadline, hitUntil_ or flashUntil_, which LateUpdate compares with engine time to
 * hide the marker or flash, and which ShowWidgets consults when the HUD is switched back on.
 */
#include "fps/FpsHud.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "audio/AudioSource.hpp"
#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "fps/Crosshair.hpp"
#include "fps/DamageHandler.hpp"
#include "fps/Hit.hpp"
#include "fps/WeaponHolder.hpp"
#include "ui/Image.hpp"
#include "ui/RectTransform.hpp"
#include "ui/Text.hpp"

namespace sp::fps {

void FpsHud::Reflect(TypeBuilder<FpsHud>& t) {
  t.Field("health", &FpsHud::health)
      .Field("weapons", &FpsHud::weapons)
      .Field("healthText", &FpsHud::healthText)
      .Field("percentText", &FpsHud::percentText)
      .Field("ammoText", &FpsHud::ammoText)
      .Field("reserveText", &FpsHud::reserveText)
      .Field("crosshair", &FpsHud::crosshair)
      .Field("hitMarker", &FpsHud::hitMarker)
      .Field("damageFlash", &FpsHud::damageFlash)
      .Field("panels", &FpsHud::panels)
      .Field("hitFeedbackTime", &FpsHud::hitFeedbackTime)
      .Field("healthMultiplier", &FpsHud::healthMultiplier)
      .Field("hitSound", &FpsHud::hitSound)
      .Field("headSound", &FpsHud::headSound)
      .Field("killSound", &FpsHud::killSound)
      .Field("lastHitMark", &FpsHud::lastHitMark)
      .Field("hitsScored", &FpsHud::hitsScored)
      .Field("headsScored", &FpsHud::headsScored)
      .Field("killsScored", &FpsHud::killsScored)
      .Op(kHitConfirmed, &FpsHud::HitConfirmed)
      .Op(kHitScored, &FpsHud::HitScored)
      .Op("Refresh", &FpsHud::Refresh);
}

// An assigned handle wins; otherwise a handler on the HUD's own object serves. The result is null
// when neither exists, so callers test it.
DamageHandler* FpsHud::Health() const {
  if (DamageHandler* h = health.Get()) return h;
  return gameObject().GetComponent<DamageHandler>();
}

WeaponHolder* FpsHud::Weapons() const {
  if (WeaponHolder* w = weapons.Get()) return w;
  return gameObject().GetComponent<WeaponHolder>();
}

// Overkill leaves health below zero, which is shown as 0.
float FpsHud::DisplayedHealth(const DamageHandler& h) { return std::max(h.health * healthMultiplier, 0.0f); }

std::string FpsHud::HealthLabel(float displayed) {
  // Truncated toward zero: 99.9 shows 99, never rounding a wounded character up to full.
  if (!std::isfinite(displayed)) return "0";
  // Clamped before the cast, since converting a float too large for the integer type is undefined.
  return fmt::format("{}", static_cast<long long>(std::trunc(std::clamp(displayed, -1e9f, 1e9f))));
}

std::string FpsHud::AmmoLabel(int units) { return fmt::format("{}", units); }

void FpsHud::SetText(const Handle<ui::Text>& t, const std::string& s) {
  // Refresh runs every frame, so the text is written only when it differs.
  if (ui::Text* text = t.Get(); text && text->text != s) text->text = s;
}

void FpsHud::HitConfirmed() { HitScored(static_cast<int>(HitMark::Hit)); }

void FpsHud::HitScored(int mark) {
  // Marks out of range move to the nearest end: 0 becomes 1 and 7 becomes 3.
  const auto m = static_cast<HitMark>(std::clamp(mark, 1, 3));
  lastHitMark = static_cast<int>(m);
  ++hitsScored;
  if (m == HitMark::Head) ++headsScored;
  if (m == HitMark::Kill) ++killsScored;
  hitUntil_ = engine().time().time() + (m == HitMark::Kill ? killFeedbackTime : hitFeedbackTime);
  // Counters, deadline and sound go ahead with the HUD off; only the marker waits, and ShowWidgets
  // shows it if the HUD returns before hitUntil_.
  if (GameObject* marker = hitMarker.Get(); marker && isActiveAndEnabled()) {
    const glm::vec4 color = m == HitMark::Kill ? killColor : m == HitMark::Head ? headColor : hitColor;
    // Fully transparent images are left alone, as tinting them could make them visible.
    for (ui::Image* image : marker->GetComponentsInChildren<ui::Image>(true))
      if (image->color.a > 0.0f) image->color = color;
    if (auto* rect = marker->GetComponent<ui::RectTransform>()) {
      // The resting size is read once, a negative width meaning not yet read. Kill growth starts
      // from it each time, so repeated kills don't enlarge the marker further and the next plain
      // hit restores it.
      if (markerSize_.x < 0.0f) markerSize_ = rect->sizeDelta;
      rect->sizeDelta = m == HitMark::Kill ? markerSize_ * killGrowth : markerSize_;
    }
    marker->SetActive(true);
  }
  const std::string& clip = m == HitMark::Kill ? killSound : m == HitMark::Head ? headSound : hitSound;
  if (!clip.empty())
    if (auto* source = gameObject().GetComponent<AudioSource>()) source->PlayOneShot(clip, 1.0f);
}

void FpsHud::Refresh() {
  if (DamageHandler* h = Health()) SetText(healthText, HealthLabel(DisplayedHealth(*h)));
  SetText(percentText, "%");
  if (WeaponHolder* w = Weapons()) {
    SetText(ammoText, AmmoLabel(w->MagazineUnits()));
    SetText(reserveText, AmmoLabel(w->ReserveUnits()));
  }
}

void FpsHud::ShowWidgets(bool on) {
  for (const Handle<ui::Text>* t : {&healthText, &percentText, &ammoText, &reserveText})
    if (ui::Text* text = t->Get()) text->gameObject().SetActive(on);
  for (const Handle<GameObject>& p : panels)
    if (GameObject* panel = p.Get()) panel->SetActive(on);
  if (Crosshair* c = crosshair.Get()) c->SetEnabled(on);
  // Feedback only ever shows while it is due.
  const double now = engine().time().time();
  if (GameObject* m = hitMarker.Get()) m->SetActive(on && now < hitUntil_);
  if (GameObject* f = damageFlash.Get()) f->SetActive(on && now < flashUntil_);
}

void FpsHud::OnEnable() {
  ShowWidgets(true);
  Refresh();
}

void FpsHud::OnDisable() { ShowWidgets(false); }

void FpsHud::LateUpdate() {
  const double now = engine().time().time();
  // Only a later time stamp counts as a new hit, so two hits with the same stamp give one flash.
  if (DamageHandler* h = Health(); h && h->lastDamageTime > seenDamageTime_) {
    seenDamageTime_ = h->lastDamageTime;
    flashUntil_ = now + hitFeedbackTime;
    if (GameObject* f = damageFlash.Get()) f->SetActive(true);
  }
  if (GameObject* m = hitMarker.Get(); m && m->activeSelf() && now >= hitUntil_) m->SetActive(false);
  if (GameObject* f = damageFlash.Get(); f && f->activeSelf() && now >= flashUntil_) f->SetActive(false);
  Refresh();
}

} // namespace sp::fps
