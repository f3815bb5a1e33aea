#pragma once
// The browse arrows of the shop's slot-based weapon screen: step to the panel before or
// after the one shown (wrapping round), through the shop's own panel switch.

#include "core/Component.hpp"
#include "core/Handle.hpp"

namespace frontend {

class shop;

class WeaponSlotBrowser final : public sp::ComponentOf<WeaponSlotBrowser> {
public:
  static constexpr const char* kTypeName = "WeaponSlotBrowser";
  static void Reflect(sp::TypeBuilder<WeaponSlotBrowser>& t);

  sp::Handle<shop> Shop;   // the shop whose Weapons panels are browsed

  void Left();
  void Right();
  // The panel shown now (the first with its own flag set), or -1.
  [[nodiscard]] int Current() const;

private:
  void Step(int by);
};

} // namespace frontend
