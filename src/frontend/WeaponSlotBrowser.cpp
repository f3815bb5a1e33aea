/*
 * Moves the shop's visible weapon panel one place left or right, working out the position from the
 * panels' active flags instead of storing it.
 */
#include "frontend/WeaponSlotBrowser.hpp"

#include <algorithm>

#include "core/GameObject.hpp"
#include "frontend/shop.hpp"

namespace frontend {

void WeaponSlotBrowser::Reflect(sp::TypeBuilder<WeaponSlotBrowser>& t) {
  t.Field("Shop", &WeaponSlotBrowser::Shop);
  t.Op(kLeft, &WeaponSlotBrowser::Left).Op(kRight, &WeaponSlotBrowser::Right);
}

int WeaponSlotBrowser::Current() const {
  if (!Shop) return -1;
  for (int k = 0; k < shop::kWeaponPanels; ++k)
    if (const auto& w = Shop->Weapons[static_cast<std::size_t>(k)]; w && w->activeSelf()) return k;
  return -1;
}

void WeaponSlotBrowser::Step(int by) {
  if (!Shop) return;
  // With no panel shown, counting starts from 0, so Left goes to the last panel.
  const int from = std::max(Current(), 0);
  Shop->Weapons_ButtonCheck(((from + by) % shop::kWeaponPanels + shop::kWeaponPanels) % shop::kWeaponPanels);
}

void WeaponSlotBrowser::Left() { Step(-1); }
void WeaponSlotBrowser::Right() { Step(1); }

} // namespace frontend
