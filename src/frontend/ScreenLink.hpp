#pragma once
// A menu button's way from one screen to another where no handler of the menu does it (the
// main menu's mission list, the shop's slot-based weapon screen): hide one object, show
// another, with the menu's click.

#include "core/Component.hpp"
#include "core/Handle.hpp"
#include "core/MessageName.hpp"

namespace sp {
class GameObject;
}

namespace frontend {

class ScreenLink final : public sp::ComponentOf<ScreenLink> {
public:
  // The name scenes and the console know it by.
  static constexpr const char* kTypeName = "ScreenLink";
  // Show, Hide and Open, for the console.
  static void Reflect(sp::TypeBuilder<ScreenLink>& t);
  static constexpr sp::Message<> kOpen{"Open"};

  sp::Handle<sp::GameObject> Show; // shown by Open (none: nothing shown)
  sp::Handle<sp::GameObject> Hide; // hidden by Open (none: nothing hidden)
  bool Click = true;               // whether Open plays the menu's click (off where the button's own handler does)

  // Hide, then show, then click (when Click is set).
  void Open();
};

} // namespace frontend
