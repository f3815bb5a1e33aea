#pragma once
// The consumables on the display: grenades and missiles left in the player's banks.

#include "core/Component.hpp"
#include "core/Handle.hpp"

namespace sp::fps {
class Inventory;
}

namespace scenes {

class LoadoutCounts final : public sp::ComponentOf<LoadoutCounts> {
public:
  // The name scenes and the console know it by.
  static constexpr const char* kTypeName = "LoadoutCounts";
  // The fields and operations the console reaches.
  static void Reflect(sp::TypeBuilder<LoadoutCounts>& t);

  sp::Handle<sp::fps::Inventory> Inventory; // the player's banks
  int GrenadeBank = 3;                      // bank index of the grenades
  int MissileBank = 4;                      // bank index of the missiles

  // Rewrites this object's text when either count changes.
  void LateUpdate() override;

private:
  int shownGrenades_ = -1, shownMissiles_ = -1;
};

} // namespace scenes
