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
  static constexpr const char* kTypeName = "LoadoutCounts";
  static void Reflect(sp::TypeBuilder<LoadoutCounts>& t);

  sp::Handle<sp::fps::Inventory> Inventory;
  int GrenadeBank = 3;
  int MissileBank = 4;

  void LateUpdate() override;

private:
  int shownGrenades_ = -1, shownMissiles_ = -1;
};

} // namespace scenes
