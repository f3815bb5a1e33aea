#pragma once
// The store addresses the menu opens: this game's page (rating) and the pages of three other
// games of ours, and the studio's social pages. They are settings shipped in content/store_links.json; when the file is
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

  // The studio's social pages, in the order of the menu's page, share, like and invite buttons.
  std::array<std::string, 4> social{
      "https://www.facebook.com/strikepointgame",
      "https://www.facebook.com/sharer/"
      "sharer.php?u=https%3A%2F%2Fplay.google.com%2Fstore%2Fapps%2Fdetails%3Fid%3Dcom.strikepoint.game",
      "https://www.facebook.com/strikepointgame/reviews",
      "https://www.facebook.com/strikepointgame/invite",
  };

  // The links of the file, each missing or malformed entry keeping its built-in value.
  [[nodiscard]] static StoreLinks Load(const std::filesystem::path& file);
};

} // namespace frontend
