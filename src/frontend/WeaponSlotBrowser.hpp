#pragma once
// The browse arrows of the shop's slot-based weapon screen: step to the panel before or
// after the one shown (wrapping round), through the shop's own panel switch.

#include "core/Component.hpp"
#include "core/Handle.hpp"
#include "core/MessageName.hpp"

namespace frontend {

class shop;

class WeaponSlotBrowser final : public sp::ComponentOf<WeaponSlotBrowser> {
public:
  // The name scenes and the console know it by.
  static constexpr const char* kTypeName = "WeaponSlotBrowser";
  // Shop, Left and Right, for the console.
  static void Reflect(sp::TypeBuilder<WeaponSlotBrowser>& t);
  static constexpr sp::Message<> kLeft{"Left"};
  static constexpr sp::Message<> kRight{"Right"};

  sp::Handle<shop> Shop; // the shop whose Weapons panels are browsed

  void Left();  // the panel before, the first wrapping to the last
  void Right(); // the panel after, the last wrapping to the first
  // The panel shown now (the first with its own flag set), or -1.
  [[nodiscard]] int Current() const;

private:
  void Step(int by);
};

} // namespace frontend
