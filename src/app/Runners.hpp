#pragma once
// The ways a run proceeds once the game is set up.

#include <functional>
#include <iosfwd>
#include <memory>

#include "app/Game.hpp"
#include "app/GlWindow.hpp"
#include "app/Options.hpp"

namespace sp {
class InputSystem;
}

namespace app {

// Steps the engine by one frame (the virtual clock headless, the real one in a window);
// answers false when the run should stop (the window was closed).
using FrameStep = std::function<bool()>;

// Headless frames of the virtual clock on `scene`; writes what it did to `out`. Answers 1
// when the scene does not exist.
int RunHeadless(Game& game, int frames, std::ostream& out, int scene = 0);
// Console commands from `in` until end of input or quit.
int RunConsole(Game& game, std::istream& in, std::ostream& out);
// Console commands as RunConsole, with every frame drawn in a window so that `shot` can write
// it. Answers 1 with the reason on `err` when no window opens.
int RunConsoleWindowed(Game& game, const Options& options, std::unique_ptr<GlWindow>& window, std::istream& in,
                       std::ostream& out, std::ostream& err);
// A window driven by the real clock until it is closed. Answers -1 when no display can be
// opened, so the caller can fall back to a headless run. `window` receives the window so
// that it outlives the game (see GlWindow). With a `driver`, the driver runs the frames
// through the step it is given (false once the window closes) and its answer is the result.
int RunWindow(Game& game, const Options& options, std::unique_ptr<GlWindow>& window,
              const std::function<int(const FrameStep&)>& driver = {});
// --autoplay --shots DIR: the bot plays in a window on the virtual clock, every frame drawn,
// and a picture of the play goes to DIR every kShotEvery frames (level-NN-SSSs.png). Answers
// the autoplay's status, or 1 with the reason on `err` without a display.
inline constexpr int kShotEvery = 300;
int RunAutoplayShots(Game& game, const Options& options, std::unique_ptr<GlWindow>& window, std::ostream& out,
                     std::ostream& err);
// Render options.frames frames of the virtual clock in a window on options.scene and write
// the last one to options.screenshot as PNG. Answers 0, or 1 with the reason on `err` when
// there is no display, no GL ES 3.0, no such scene or the file cannot be written.
int RunScreenshot(Game& game, const Options& options, std::unique_ptr<GlWindow>& window, std::ostream& out,
                  std::ostream& err);
// The game's input system, added to the engine when the game has none yet.
sp::InputSystem& GameInput(sp::Engine& engine);

} // namespace app
