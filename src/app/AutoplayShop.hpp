#pragma once
// Between two levels of the campaign the bot goes shopping as a careful player would: it reads
// its balances off the menu's top bar, remembers what it carried out of the last level, and
// taps its way through the store to top up health packs, grenades, rockets and armour while
// the money lasts. Like the bot in a level it acts only through a BotInput.

#include <functional>
#include <string>
#include <vector>

#include "app/BotInput.hpp"

namespace sp {
class Engine;
class GameObject;
} // namespace sp

namespace app {

// What the bot carried out of the last level, as its display showed it.
struct Kit {
  int packs = 0;    // health packs
  int grenades = 0; // hand grenades
  int missiles = 0; // rockets
};

// One purchase: the store's tab, the package (1, 2 or 3 for 1, 3 or 5 units) and its price.
struct ShopOrder {
  const char* tab;   // the tab button's object name ("MediKitsTabBtn", ...)
  const char* panel; // the tab's panel ("MediKitsTab", ...)
  int package;       // 1..3
  int coins, gold;   // what it costs
  const char* what;  // for the log line ("health pack", ...)
};

// The purchases a careful player makes with `coins` and `gold` before level `level`, carrying
// `kit`: the most needed first, each only while the money lasts.
[[nodiscard]] std::vector<ShopOrder> PlanShopping(int level, int coins, int gold, const Kit& kit);

// Loads the menu, taps through the store to make the planned purchases and answers one
// line per purchase made ("bought health pack x1"). `step` runs one frame.
class AutoplayShopper {
public:
  AutoplayShopper(sp::Engine& engine, BotInput& input) : engine_(engine), input_(input) {}
  // Shops before `level` carrying `kit`; false if the menu or the store could not be reached.
  bool Shop(int level, const Kit& kit, const std::function<bool()>& step, std::vector<std::string>& bought);

private:
  // The active, visible button named `name` under an active object named `under`, or null.
  [[nodiscard]] sp::GameObject* Button(const std::string& under, const std::string& name) const;
  // Taps it and lets the screen answer; false if it is not there to tap.
  bool TapButton(const std::string& under, const std::string& name, const std::function<bool()>& step);
  // A balance off the top bar (the menu's coin or gold line).
  [[nodiscard]] int Balance(bool gold) const;
  [[nodiscard]] bool Showing(const std::string& name) const;

  sp::Engine& engine_;
  BotInput& input_;
};

} // namespace app
