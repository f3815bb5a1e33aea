#pragma once
// The store addresses the menu opens: this game's page (rating) and the pages of three other
// games of ours. They are settings shipped in content/store_links.json; when the file is
// missing or unreadable the built-in addresses below are used and the reason is logged.

#include <array>
#include <filesystem>
#include <string>

namespace frontend {

struct StoreLinks {
  // This game's store page.
  std::string game = "https://play.google.com/store/apps/details?id=com.strikepoint.game";
  // The other games' pages, in the order of the menu's three link buttons.
  std::array<std::string, 3> others{
      "https://play.google.com/store/apps/details?id=com.strikepoint.desertstorm",
      "https://play.google.com/store/apps/details?id=com.strikepoint.sniperridge",
      "https://play.google.com/store/apps/details?id=com.strikepoint.tankfront",
  };

  // The links of the file, each missing or malformed entry keeping its built-in value.
  [[nodiscard]] static StoreLinks Load(const std::filesystem::path& file);
};

} // namespace frontend
