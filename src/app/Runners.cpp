/*
 * Runs a game for a fixed number of frames with a printed summary, or under commands read from a
 * stream, and supplies the input system that an engine may still lack. Both runners answer 0 when
 * they finish; the frame runner answers 1 when its scene cannot be loaded.
 */
#include "app/Runners.hpp"

#include <fmt/format.h>

#include <ostream>

#include "app/Console.hpp"
#include "core/DebugLog.hpp"
#include "core/Scene.hpp"
#include "input/InputSystem.hpp"

namespace app {

int RunHeadless(Game& game, int frames, std::ostream& out, int scene) {
  sp::Engine& engine = game.engine();
  if (!engine.HasScene(scene) || !engine.LoadSceneNow(scene)) {
    out << fmt::format("headless run: there is no scene {}\n", scene);
    return 1;
  }
  // Each step has the same length, so the time passed to the engine depends on the frame count and
  // not on the machine's speed.
  for (int i = 0; i < frames; ++i) engine.Step(kVirtualFrame);
  const sp::Scene& current = engine.scene();
  out << fmt::format("headless run: scene {} ({}), {} frames, {:.2f} s of game time, {} objects, seed {}\n",
                     current.index(), current.name(), frames, engine.time().unscaledTime(), current.Objects().size(),
                     engine.random().seed());
  return 0;
}

int RunConsole(Game& game, std::istream& in, std::ostream& out) {
  Console console(game.engine());
  console.Run(in, out);
  return 0;
}

// A new input system is added only when the engine has none; the engine keeps it, and the caller
// gets a reference.
sp::InputSystem& GameInput(sp::Engine& engine) {
  if (auto* input = engine.System<sp::InputSystem>()) return *input;
  return static_cast<sp::InputSystem&>(engine.AddSystem(std::make_unique<sp::InputSystem>(engine.config().dataDir)));
}

} // namespace app
