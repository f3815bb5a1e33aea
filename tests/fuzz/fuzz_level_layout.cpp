// The level layout loader on any text: it answers layouts and errors, never crashes, and
// never leaves more than a level may hold.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "scenes/LevelLayout.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const scenes::LevelLayouts layouts = scenes::ParseLevelLayouts(text, "levels.json");
  for (const scenes::LevelLayout& l : layouts.levels) {
    std::size_t enemies = l.firstGroup.enemies.size();
    for (const auto& w : l.waves) enemies += w.enemies.size();
    for (const auto& t : l.triggers) enemies += t.area.enemies.size();
    if (enemies > 256) std::abort();
  }
  return 0;
}
