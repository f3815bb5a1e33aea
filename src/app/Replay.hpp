#pragma once
// --replay FILE: a demo played back on the engine, each frame's state hash checked against
// the recorded one; the first frame that differs stops it and names the systems that differ.

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "app/Autoplay.hpp"
#include "app/DemoFile.hpp"
#include "app/Game.hpp"
#include "app/GlWindow.hpp"
#include "app/Options.hpp"

namespace app {

// How a replay went.
struct ReplayReport {
  long frames = 0;                  // frames played
  long checked = 0;                 // frames whose hash matched the recorded one
  long firstDiff = 0;               // the first frame (from 1) whose hash differs, 0 when none did
  long namedAt = 0;                 // the frame whose per-system hashes name the systems below
  std::vector<std::string> systems; // the systems whose hashes differ there
  bool stopped = false;             // the window was closed before the end
  std::string error;                // the level could not be loaded
  AutoplayResult result;            // how the level stood at the end
};

// Plays the demo's level from a fresh load of the gameplay scene, feeding the recorded inputs
// before each frame; `step` runs one frame of the given time and answers false to stop.
[[nodiscard]] ReplayReport ReplayLevel(Game& game, const Demo& demo, const std::function<bool(double)>& step);
// What the report says, as the lines a replay prints.
[[nodiscard]] std::string ReplaySummary(const ReplayReport& report);
// The whole --replay run: headless, or in a window with Space (pause), + and - (faster,
// slower). Answers 0 when every hash matched, 3 at a difference, 1 when the level would not load.
int RunReplay(Game& game, const Options& options, const Demo& demo, std::unique_ptr<GlWindow>& window,
              std::ostream& out, std::ostream& err);

} // namespace app
