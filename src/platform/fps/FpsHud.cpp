#include "fps/FpsHud.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "fps/Crosshair.hpp"
#include "fps/DamageHandler.hpp"
#include "fps/Hit.hpp"
#include "fps/WeaponHolder.hpp"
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
      .Field("hitFeedbackTime", &FpsHud::hitFeedbackTime)
      .Field("healthMultiplier", &FpsHud::healthMultiplier)
      .Op(kHitConfirmed, &FpsHud::HitConfirmed)
      .Op("Refresh", &FpsHud::Refresh);
}

DamageHandler* FpsHud::Health() const {
  if (DamageHandler* h = health.Get()) return h;
  return gameObject().GetComponent<DamageHandler>();
}

WeaponHolder* FpsHud::Weapons() const {
  if (WeaponHolder* w = weapons.Get()) return w;
  return gameObject().GetComponent<WeaponHolder>();
}

float FpsHud::DisplayedHealth(const DamageHandler& h) { return std::max(h.health * healthMultiplier, 0.0f); }

std::string FpsHud::HealthLabel(float displayed) {
  // Truncated toward zero: 99.9 shows 99, never rounding a wounded character up to full.
  if (!std::isfinite(displayed)) return "0";
  return fmt::format("{}", static_cast<long long>(std::trunc(std::clamp(displayed, -1e9f, 1e9f))));
}

std::string FpsHud::AmmoLabel(int units) { return fmt::format("{}", units); }

void FpsHud::SetText(const Handle<ui::Text>& t, const std::string& s) {
  if (ui::Text* text = t.Get(); text && text->text != s) text->text = s;
}

void FpsHud::HitConfirmed() {
  hitUntil_ = engine().time().time() + hitFeedbackTime;
  if (GameObject* m = hitMarker.Get(); m && isActiveAndEnabled()) m->SetActive(true);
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
