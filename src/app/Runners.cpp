#include "app/Runners.hpp"

#include <ostream>

#include <fmt/format.h>

#include "app/Console.hpp"
#include "content/Scenes.hpp"
#include "core/DebugLog.hpp"
#include "core/Scene.hpp"

namespace app {

int RunHeadless(Game& game, int frames, std::ostream& out) {
  sp::Engine& engine = game.engine();
  engine.LoadSceneNow(content::kMenuScene);
  for (int i = 0; i < frames; ++i) engine.Step(kVirtualFrame);
  const sp::Scene& scene = engine.scene();
  out << fmt::format("headless run: scene {} ({}), {} frames, {:.2f} s of game time, {} objects, seed {}\n",
                     scene.index(), scene.name(), frames, engine.time().unscaledTime(), scene.Objects().size(),
                     engine.random().seed());
  return 0;
}

int RunConsole(Game& game, std::istream& in, std::ostream& out) {
  Console console(game.engine());
  console.Run(in, out);
  return 0;
}

} // namespace app
