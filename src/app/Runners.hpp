#pragma once
// The ways a run proceeds once the game is set up.

#include <iosfwd>

#include "app/Game.hpp"
#include "app/Options.hpp"

namespace app {

// Headless frames of the virtual clock on the menu scene; writes what it did to `out`.
int RunHeadless(Game& game, int frames, std::ostream& out);
// Console commands from `in` until end of input or quit.
int RunConsole(Game& game, std::istream& in, std::ostream& out);
// A window driven by the real clock until it is closed. Answers -1 when no display can be
// opened, so the caller can fall back to a headless run.
int RunWindow(Game& game, const Options& options);

} // namespace app
