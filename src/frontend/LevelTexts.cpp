#include "frontend/LevelTexts.hpp"

#include <algorithm>

namespace frontend {

namespace {
// The gold column starts after this many characters.
constexpr std::size_t kGoldColumn = 24;
// These levels' texts were typeset one space tighter; players have seen them that way.
constexpr std::array kTightLevels{16, 20, 26};
} // namespace

const std::array<std::string, level::kLevelCount>& LevelDescriptions() {
  static const auto texts = [] {
    std::array<std::string, level::kLevelCount> out;
    for (int n = 0; n < level::kLevelCount; ++n) {
      const auto& row = level::PlayTable()[static_cast<std::size_t>(n)];
      std::string text = std::to_string(row.coins);
      const bool tight = std::find(kTightLevels.begin(), kTightLevels.end(), n) != kTightLevels.end();
      const std::size_t column = tight ? kGoldColumn - 1 : kGoldColumn;
      if (text.size() < column) text.append(column - text.size(), ' ');
      out[static_cast<std::size_t>(n)] = text + std::to_string(row.gold);
    }
    return out;
  }();
  return texts;
}

} // namespace frontend
