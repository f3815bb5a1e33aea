#pragma once
// The level with the most enemies to kill: the one the frame and render benchmarks measure.

#include <cstddef>

#include "level/LevelTables.hpp"

namespace sp::bench {

inline int BusiestLevel() {
  int best = 0;
  for (int k = 0; k < level::kLevelCount; ++k)
    if (level::PlayTable()[static_cast<std::size_t>(k)].killTarget >
        level::PlayTable()[static_cast<std::size_t>(best)].killTarget)
      best = k;
  return best;
}

} // namespace sp::bench
