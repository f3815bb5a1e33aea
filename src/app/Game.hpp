#pragma once
// One run of the game: the engine set up from the options, with every scene registered.

#include <memory>

#include "app/Options.hpp"
#include "core/Engine.hpp"

namespace app {

// Headless runs step a virtual clock by this much each frame.
inline constexpr double kVirtualFrame = 1.0 / 60.0;

class Game {
public:
  // The engine with every system, the store and both scenes, as the options ask.
  explicit Game(const Options& options);
  // The game's engine.
  [[nodiscard]] sp::Engine& engine() { return *engine_; }

private:
  std::unique_ptr<sp::Engine> engine_;
};

} // namespace app
