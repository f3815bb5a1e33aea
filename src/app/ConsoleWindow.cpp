// --console --windowed: the console's virtual-clock frames drawn in a window, so scripts can
// take pictures (`shot FILE`) at any point.

#include <SDL.h>

#include <ostream>

#include "app/Console.hpp"
#include "app/RenderLink.hpp"
#include "app/Runners.hpp"
#include "app/ScreenshotFiles.hpp"

namespace app {

int RunConsoleWindowed(Game& game, const Options& options, std::unique_ptr<GlWindow>& window, std::istream& in,
                       std::ostream& out, std::ostream& err) {
  auto opened = GlWindow::Open(GlWindow::Settings::VirtualClock(options.width, options.height));
  if (auto* error = std::get_if<std::string>(&opened)) {
    err << "strikepoint: --windowed: " << *error << '\n';
    return 1;
  }
  window = std::move(std::get<std::unique_ptr<GlWindow>>(opened));
  sp::Engine& engine = game.engine();
  sp::InputSystem& input = GameInput(engine);
  RenderLink link(engine, input);
  int ww = 0, wh = 0, dw = 0, dh = 0;
  window->WindowSize(ww, wh);
  window->DrawableSize(dw, dh);
  link.Resize(ww, wh, dw, dh);

  // The last frame stays in the back buffer until the next one begins, so `shot` reads
  // exactly what the last command left.
  bool drawn = false;
  Console console(engine);
  GlWindow& w = *window;
  console.SetDisplay({
      [&] {
        if (drawn) w.Swap();
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        engine.Step(kVirtualFrame);
        link.DrawFallback();
        drawn = true;
      },
      [&](const std::string& file) -> std::string {
        if (!drawn) return "no frame has been drawn yet (load a scene first)";
        sp::Image picture;
        if (!link.ReadPixels(picture)) return "the frame could not be read back";
        if (!WritePng(file, picture)) return "cannot write " + file;
        return {};
      },
  });
  console.Run(in, out);
  return 0;
}

} // namespace app
