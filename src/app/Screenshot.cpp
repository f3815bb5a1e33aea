// --screenshot: a fixed number of virtual-clock frames rendered in a window, the last one
// written as PNG. Under Xvfb this works without a screen (see README).

#include <SDL.h>
#include <fmt/format.h>
#include <stb_image_write.h>

#include <filesystem>
#include <fstream>
#include <ostream>

#include "app/Autoplay.hpp"
#include "app/Console.hpp"
#include "app/RenderLink.hpp"
#include "app/Runners.hpp"
#include "core/DebugLog.hpp"
#include "core/Scene.hpp"
#include "input/InputSystem.hpp"
#include "progress/ProgressKeys.hpp"

namespace app {

int RunScreenshot(Game& game, const Options& options, std::unique_ptr<GlWindow>& window, std::ostream& out,
                  std::ostream& err) {
  auto opened = GlWindow::Open(GlWindow::Settings::VirtualClock(options.width, options.height));
  if (auto* error = std::get_if<std::string>(&opened)) {
    err << "strikepoint: cannot take a screenshot: " << *error
        << " (without a screen, run under xvfb-run -a -s \"-screen 0 1280x720x24\")\n";
    return 1;
  }
  window = std::move(std::get<std::unique_ptr<GlWindow>>(opened));

  sp::Engine& engine = game.engine();
  if (!engine.HasScene(options.scene) || !engine.LoadSceneNow(options.scene)) {
    err << "strikepoint: cannot take a screenshot: there is no scene " << options.scene << '\n';
    return 1;
  }
  sp::InputSystem& input = GameInput(engine);
  RenderLink link(engine, input);
  if (!options.script.empty()) {
    // The script's commands set the scene up (screens pressed, frames run) before the
    // rendered frames; their answers go to `out` as a console's would.
    std::ifstream script(options.script);
    if (!script) {
      err << "strikepoint: cannot read the script " << options.script << '\n';
      return 1;
    }
    Console console(engine);
    console.Run(script, out);
  }
  int ww = 0, wh = 0, dw = 0, dh = 0;
  window->WindowSize(ww, wh);
  window->DrawableSize(dw, dh);
  link.Resize(ww, wh, dw, dh);

  if (!options.prepare.empty()) {
    // The commands steer the same game the window shows; their answers go with the report.
    std::ifstream script(options.prepare);
    if (!script) {
      err << "strikepoint: cannot read the commands " << options.prepare.string() << '\n';
      return 1;
    }
    Console console(engine);
    console.Run(script, out);
  }

  const int frames = options.frames.value_or(1);
  sp::Image picture;
  // Frame rate over every frame but the first, which uploads the scene's meshes and textures.
  Uint64 warm = 0;
  for (int i = 0; i < frames; ++i) {
    if (i == 1) warm = SDL_GetPerformanceCounter();
    // Keep the window responsive; what the events say does not steer a screenshot.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    engine.Step(kVirtualFrame);
    link.DrawFallback();
    if (i + 1 == frames) break;
    window->Swap();
  }
  if (frames > 1) {
    const double seconds =
        static_cast<double>(SDL_GetPerformanceCounter() - warm) / static_cast<double>(SDL_GetPerformanceFrequency());
    sp::Log("screenshot: {} frames in {:.3f} s, {:.1f} frames per second", frames - 1, seconds,
            seconds > 0 ? (frames - 1) / seconds : 0.0);
  }
  // Known only once a frame has been drawn: the renderer makes its GL objects on first use.
  out << "renderer: " << (link.HasRenderer() ? "on" : "off") << " (" << link.DrawnSummary() << ")\n";
  if (!link.ReadPixels(picture)) {
    err << "strikepoint: cannot take a screenshot: the frame could not be read back\n";
    return 1;
  }
  const std::string file = options.screenshot.string();
  if (stbi_write_png(file.c_str(), picture.width, picture.height, 4, picture.rgba.data(), picture.width * 4) == 0) {
    err << "strikepoint: cannot write the screenshot " << file << '\n';
    return 1;
  }
  out << fmt::format("screenshot: {} ({}x{}), scene {} ({}), {} frames\n", file, picture.width, picture.height,
                     engine.scene().index(), engine.scene().name(), frames);
  return 0;
}

int RunAutoplayShots(Game& game, const Options& options, std::unique_ptr<GlWindow>& window, std::ostream& out,
                     std::ostream& err) {
  auto opened = GlWindow::Open(GlWindow::Settings::VirtualClock(options.width, options.height));
  if (auto* error = std::get_if<std::string>(&opened)) {
    err << "strikepoint: cannot picture the play: " << *error
        << " (without a screen, run under xvfb-run -a -s \"-screen 0 1280x720x24\")\n";
    return 1;
  }
  window = std::move(std::get<std::unique_ptr<GlWindow>>(opened));
  std::error_code ec;
  std::filesystem::create_directories(options.shots, ec);
  if (ec) {
    err << "strikepoint: cannot make the folder " << options.shots.string() << ": " << ec.message() << '\n';
    return 1;
  }
  sp::Engine& engine = game.engine();
  RenderLink link(engine, GameInput(engine));
  int ww = 0, wh = 0, dw = 0, dh = 0;
  window->WindowSize(ww, wh);
  window->DrawableSize(dw, dh);
  link.Resize(ww, wh, dw, dh);
  long frame = 0;
  int lastScene = -1;
  return RunAutoplay(game, options, out, [&] {
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    engine.Step(kVirtualFrame);
    link.DrawFallback();
    // Counted from each level's (or the store's) start, so the names say how far into it.
    const int place = engine.scene().index() * 100 + progress::Read(progress::LevelNo);
    if (place != lastScene) frame = 0;
    lastScene = place;
    if (++frame % kShotEvery == 0) {
      sp::Image picture;
      if (link.ReadPixels(picture)) {
        const std::string file =
            (options.shots / fmt::format("{}-{:02}-{:03}s.png", engine.scene().index() == 0 ? "store" : "level",
                                         progress::Read(progress::LevelNo), static_cast<int>(frame * kVirtualFrame)))
                .string();
        if (stbi_write_png(file.c_str(), picture.width, picture.height, 4, picture.rgba.data(), picture.width * 4) == 0)
          err << "strikepoint: cannot write " << file << '\n';
      }
    }
    window->Swap();
    return true;
  });
}

} // namespace app
