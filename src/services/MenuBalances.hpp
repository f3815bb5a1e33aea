#pragma once
// The main menu's balance texts as the services reach them: through the type registry, by
// the menu's type and field names, since the menu lives in a folder above the services.

#include <string_view>

namespace services {

class MenuBalances {
public:
  // Only static calls; never made.
  MenuBalances() = delete;

  // Whether a live main menu is registered.
  [[nodiscard]] static bool MenuLoaded();
  // Set the menu's coin text (Cash_Text) to the number; answers false when no menu is loaded
  // or the text is gone.
  static bool ShowCoins(int coins);
  // The same for the gold text (Gold_Text).
  static bool ShowGold(int gold);

private:
  static bool SetText(std::string_view field, int value);
};

} // namespace services
