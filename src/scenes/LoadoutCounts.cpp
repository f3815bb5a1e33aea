/*
 * Polls two banks of an inventory late in each update and rewrites the text on the same object
 * when either count differs from the last one recorded.
 */
#include "scenes/LoadoutCounts.hpp"

#include <fmt/format.h>

#include "core/GameObject.hpp"
#include "fps/Inventory.hpp"
#include "ui/Text.hpp"

namespace scenes {

void LoadoutCounts::Reflect(sp::TypeBuilder<LoadoutCounts>& t) {
  t.Field("Inventory", &LoadoutCounts::Inventory)
      .Field("GrenadeBank", &LoadoutCounts::GrenadeBank)
      .Field("MissileBank", &LoadoutCounts::MissileBank);
}

void LoadoutCounts::LateUpdate() {
  const sp::fps::Inventory* inv = Inventory.Get();
  // With no inventory behind the handle, the last text stays.
  if (!inv) return;
  const int grenades = inv->Units(GrenadeBank), missiles = inv->Units(MissileBank);
  // A first reading of 0 and 0 still differs from the initial -1, so it is written.
  if (grenades == shownGrenades_ && missiles == shownMissiles_) return; // no text rebuilt per frame
  shownGrenades_ = grenades;
  shownMissiles_ = missiles;
  if (auto* text = gameObject().GetComponent<sp::ui::Text>())
    text->text = fmt::format("Grenades {}   Missiles {}", grenades, missiles);
}

} // namespace scenes
