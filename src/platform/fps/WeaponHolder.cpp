/*
 * Decides when the weapon in hand may fire or reload, and which weapon that is. AllowStart vets an
 * activity, ActivityStarted sets up its state, and Update carries it on each frame through TryFire
 * or FinishReload. Rounds are taken from the Inventory before Weapon::Shoot is called. Changes of
 * selection end in Apply, which brings the shown objects and currentWeaponName in line with
 * current.
 */
#include "fps/WeaponHolder.hpp"

#include <algorithm>

#include "audio/AudioSource.hpp"
#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "core/Transform.hpp"
#include "fps/FirstPersonLook.hpp"
#include "fps/Inventory.hpp"
#include "fps/Weapon.hpp"

namespace sp::fps {

void WeaponHolder::Reflect(TypeBuilder<WeaponHolder>& t) {
  t.Field("weapons", &WeaponHolder::weapons)
      .Field("current", &WeaponHolder::current)
      .Field("currentWeaponName", &WeaponHolder::currentWeaponName)
      .Op("NextWeapon", &WeaponHolder::NextWeaponOp)
      .Op("SelectWeapon", &WeaponHolder::SelectWeaponOp)
      .Op(kSelectWeaponByName, &WeaponHolder::SelectWeaponByNameOp);
}

// Both lookups can answer null, so callers check before use.
Inventory* WeaponHolder::Inv() const { return gameObject().GetComponent<Inventory>(); }
Activities* WeaponHolder::Acts() const { return gameObject().GetComponent<Activities>(); }

Weapon* WeaponHolder::CurrentWeapon() const {
  if (current < 0 || current >= static_cast<int>(weapons.size())) return nullptr;
  return weapons[static_cast<std::size_t>(current)].Get();
}

int WeaponHolder::MagazineUnits() const {
  Weapon* w = CurrentWeapon();
  Inventory* inv = Inv();
  return w && inv ? inv->Units(w->bank) : 0;
}

int WeaponHolder::ReserveUnits() const {
  Weapon* w = CurrentWeapon();
  Inventory* inv = Inv();
  return w && inv && w->reserveBank >= 0 ? inv->ReserveUnits(w->reserveBank) : 0;
}

void WeaponHolder::Start() {
  // Weapons whose banks are gone before we start never join.
  if (Inventory* inv = Inv())
    std::erase_if(weapons, [inv](const Handle<Weapon>& h) { return h.Get() && inv->IsRemoved(h->bank); });
  // Pulls a stale index into the list: 7 with three weapons becomes 2.
  current = weapons.empty() ? -1 : std::clamp(current, 0, static_cast<int>(weapons.size()) - 1);
  Apply();
}

// Must run after each change to weapons or current, or the wrong object stays visible.
void WeaponHolder::Apply() {
  for (std::size_t i = 0; i < weapons.size(); ++i)
    if (Weapon* w = weapons[i].Get()) w->gameObject().SetActive(static_cast<int>(i) == current);
  Weapon* w = CurrentWeapon();
  currentWeaponName = w ? w->weaponName : std::string();
}

void WeaponHolder::Interrupt() {
  if (Activities* acts = Acts()) {
    acts->SetActive(Activity::Reload, false);
    acts->SetActive(Activity::Attack, false);
  }
}

bool WeaponHolder::CanSwitch() {
  Activities* acts = Acts();
  return !(acts && acts->IsActive(Activity::Dead));
}

bool WeaponHolder::NextWeapon() {
  if (weapons.empty() || !CanSwitch()) return false;
  return SelectWeapon((current + 1) % static_cast<int>(weapons.size()));
}

bool WeaponHolder::PreviousWeapon() {
  if (weapons.empty() || !CanSwitch()) return false;
  const int count = static_cast<int>(weapons.size());
  // Adding count first keeps the remainder from going negative: from 0 of three weapons, (0 + 3 -
  // 1) % 3 gives 2.
  return SelectWeapon((current + count - 1) % count);
}

bool WeaponHolder::SelectWeapon(int index) {
  if (index < 0 || index >= static_cast<int>(weapons.size())) return false;
  // Has to come before the switch takes effect: Update finishes a reload for whatever weapon is
  // current, so one left running would fill the new weapon. Reselecting the same index also
  // interrupts, but does not call OnWeaponChanged.
  Interrupt();
  const bool changed = index != current;
  current = index;
  Apply();
  if (changed) OnWeaponChanged();
  return true;
}

bool WeaponHolder::SelectWeaponByName(const std::string& name) {
  for (std::size_t i = 0; i < weapons.size(); ++i)
    if (Weapon* w = weapons[i].Get(); w && w->weaponName == name) return SelectWeapon(static_cast<int>(i));
  return false;
}

void WeaponHolder::BankRemoved(int bank) {
  // Remembered as a pointer because erasing shifts the indices: holding the third of three weapons
  // when the first leaves, current goes from 2 to 1.
  Weapon* held = CurrentWeapon();
  bool heldGone = false;
  for (auto it = weapons.begin(); it != weapons.end();) {
    Weapon* w = it->Get();
    if (w && w->bank == bank) {
      if (w == held) heldGone = true;
      // Apply walks only the list, so a weapon leaving it must be hidden here.
      w->gameObject().SetActive(false);
      it = weapons.erase(it);
    } else {
      ++it;
    }
  }
  if (heldGone) Interrupt();
  // Keep the same weapon in hand when another one left; otherwise the one that took its place.
  if (!heldGone && held)
    current = static_cast<int>(std::find(weapons.begin(), weapons.end(), Handle<Weapon>(held)) - weapons.begin());
  current = weapons.empty() ? -1 : std::clamp(current, 0, static_cast<int>(weapons.size()) - 1);
  Apply();
  // Also called when the list has become empty, so the hook can find CurrentWeapon null.
  if (heldGone) OnWeaponChanged();
}

// An empty magazine does not refuse an attack, since TryFire answers it with the click and the
// automatic reload. A reload needs a reserve bank, rounds in it and room in the magazine.
bool WeaponHolder::AllowStart(Activity a) {
  Weapon* w = CurrentWeapon();
  Activities* acts = Acts();
  if (a == Activity::Attack) {
    if (!w) return false;
    if (Inventory* inv = Inv(); inv && !inv->enabled()) return false;
    return !(acts && acts->IsActive(Activity::Reload));
  }
  if (a == Activity::Reload) {
    Inventory* inv = Inv();
    if (!w || !inv || w->reserveBank < 0) return false;
    return inv->ReserveUnits(w->reserveBank) > 0 && inv->Room(w->bank) > 0;
  }
  return true;
}

void WeaponHolder::ActivityStarted(Activity a) {
  if (a == Activity::Attack) {
    shotsThisPull_ = 0;
    clicked_ = false;
    // Fires on the pull itself rather than at the next Update. If the fire rate still blocks it,
    // shotsThisPull_ stays 0 and Update tries again.
    TryFire();
  } else if (a == Activity::Reload) {
    Weapon* w = CurrentWeapon();
    reloadDone_ = engine().time().time() + (w ? w->reloadTime : 0.0f);
    if (Activities* acts = Acts()) acts->SetActive(Activity::Attack, false);
    if (w && !w->reloadSound.empty())
      if (auto* source = gameObject().GetComponentInChildren<AudioSource>()) source->PlayOneShot(w->reloadSound, 1.0f);
  }
}

void WeaponHolder::ActivityStopped(Activity) {}

void WeaponHolder::FinishReload(Weapon& w) {
  Inventory* inv = Inv();
  if (!inv || w.reserveBank < 0) return;
  // Limited by both sides: room for 20 with 12 in reserve moves 12.
  const int wanted = std::min(inv->Room(w.bank), inv->ReserveUnits(w.reserveBank));
  const int taken = inv->TakeReserveUnits(w.reserveBank, wanted);
  const int loaded = inv->AddUnits(w.bank, taken);
  // Whatever did not fit goes back, so no round is lost to a capacity rule that changed.
  if (loaded < taken) inv->AddReserveUnits(w.reserveBank, taken - loaded);
}

void WeaponHolder::TryFire() {
  Weapon* w = CurrentWeapon();
  Inventory* inv = Inv();
  if (!w || !inv) return;
  const double now = engine().time().time();
  if (now + 1e-9 < nextShot_) return;
  // A shot costs at least one unit, even with unitsPerShot at 0.
  if (inv->Units(w->bank) < std::max(w->unitsPerShot, 1)) {
    // A held trigger comes back here each frame while the magazine is empty; clicked_ limits the
    // sound to once per pull.
    if (!clicked_) {
      clicked_ = true;
      if (!w->emptySound.empty())
        if (auto* source = gameObject().GetComponentInChildren<AudioSource>()) source->PlayOneShot(w->emptySound, 1.0f);
    }
    if (w->autoReload)
      if (Activities* acts = Acts()) acts->TryStart(Activity::Reload);
    return;
  }
  inv->TakeUnits(w->bank, std::max(w->unitsPerShot, 1));
  // At fireRate 10 the interval is 0.1: a shot due at 1.00 but made at 1.03 puts the next at 1.10,
  // not 1.13. After a long pause, a shot at 2.00 sets 2.10. A rate of 0 or less adds no wait.
  // nextShot_ belongs to the holder, so the wait carries over a weapon switch.
  const double interval = w->fireRate > 0.0f ? 1.0 / w->fireRate : 0.0;
  // Held fire keeps its rhythm across frames; a fresh pull waits a whole interval from now.
  nextShot_ = (now - nextShot_ < interval) ? nextShot_ + interval : now + interval;
  ++shotsThisPull_;
  // Passing the top of the hierarchy makes bullets ignore the whole character, not just this
  // object.
  w->Shoot(transform().root().gameObject());
  if (w->recoil != 0.0f)
    if (auto* look = gameObject().GetComponentInChildren<FirstPersonLook>()) look->AddRecoil(w->recoil);
}

void WeaponHolder::Update() {
  Activities* acts = Acts();
  if (!acts) return;
  if (acts->IsActive(Activity::Reload)) {
    if (engine().time().time() + 1e-9 >= reloadDone_) {
      // The refill comes before Reload is cleared, because AllowStart refuses attacks until then
      // and so none can start on the old count.
      if (Weapon* w = CurrentWeapon()) FinishReload(*w);
      acts->SetActive(Activity::Reload, false);
    }
    return;
  }
  if (acts->IsActive(Activity::Attack)) {
    Weapon* w = CurrentWeapon();
    // A single-shot weapon passes only until its first shot of this pull, so a pull made too early
    // still fires once the interval ends, if held.
    if (w && (w->automatic || shotsThisPull_ == 0)) TryFire();
  }
}

} // namespace sp::fps
