// The playable window: SDL events to the input system, the real clock (clamped) to the
// engine, the drawable size to the renderer, the UI and input on every resize.

#include <SDL.h>

#include <algorithm>

#include "app/RenderLink.hpp"
#include "app/Runners.hpp"
#include "audio/AudioSystem.hpp"
#include "scenes/Scenes.hpp"
#include "core/DebugLog.hpp"
#include "input/InputSystem.hpp"

namespace app {

namespace {
// The longest frame the real clock may report; a stall (debugger, drag) is not replayed.
constexpr double kMaxFrame = 0.1;

bool IsFullscreenToggle(const SDL_Event& e) {
  if (e.type != SDL_KEYDOWN || e.key.repeat) return false;
  const SDL_Keycode k = e.key.keysym.sym;
  return k == SDLK_F11 || ((k == SDLK_RETURN || k == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT));
}

void SyncSize(const GlWindow& window, RenderLink& link) {
  int ww = 0, wh = 0, dw = 0, dh = 0;
  window.WindowSize(ww, wh);
  window.DrawableSize(dw, dh);
  link.Resize(ww, wh, dw, dh);
}

// The mouse looks around while a level is being played, and is a pointer otherwise (menus,
// a paused level, another window in front).
bool WantsMouseCapture(sp::Engine& engine, bool focused) {
  return focused && engine.scene().index() == scenes::kGameplayScene && engine.time().timeScale() > 0.0f;
}
} // namespace

int RunWindow(Game& game, const Options& options, std::unique_ptr<GlWindow>& window,
              const std::function<int(const FrameStep&)>& driver) {
  GlWindow::Settings settings;
  settings.width = options.width;
  settings.height = options.height;
  settings.fullscreen = options.fullscreen;
  auto opened = GlWindow::Open(settings);
  if (auto* error = std::get_if<std::string>(&opened)) {
    sp::Log("{}", *error);
    return -1;
  }
  window = std::move(std::get<std::unique_ptr<GlWindow>>(opened));
  sp::Log("window {}x{}, {}", options.width, options.height, window->GlVersion());

  sp::Engine& engine = game.engine();
  if (!engine.HasScene(options.scene) || !engine.LoadSceneNow(options.scene)) {
    sp::LogError("there is no scene {}", options.scene);
    return 1;
  }
  sp::InputSystem& input = GameInput(engine);
  RenderLink link(engine, input);
  SyncSize(*window, link);

  Uint64 last = SDL_GetPerformanceCounter();
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  bool focused = true;
  // One frame: the window's events, the real clock, the engine step, the picture. Answers
  // false once the window is closed or the game asks to quit.
  const FrameStep frame = [&]() -> bool {
    bool running = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      // Escape is the game's pause key; only closing the window quits.
      if (e.type == SDL_QUIT) running = false;
      if (IsFullscreenToggle(e)) {
        window->ToggleFullscreen();
        continue;
      }
      if (e.type == SDL_WINDOWEVENT) {
        switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          SyncSize(*window, link);
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          // A minimised game is in the background, as is one that lost the focus.
          engine.SetApplicationPaused(true);
          break;
        case SDL_WINDOWEVENT_RESTORED:
          if (focused) engine.SetApplicationPaused(false);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          focused = false;
          engine.SetApplicationPaused(true);
          // Key and button releases now go to another window; let go of everything here.
          input.ReleaseAll();
          // integration: audio mute -- a game in the background is silent; nothing else pauses.
          if (auto* audio = engine.System<sp::AudioSystem>()) audio->Mute(true);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          focused = true;
          if (!(SDL_GetWindowFlags(window->window()) & SDL_WINDOW_MINIMIZED)) engine.SetApplicationPaused(false);
          // integration: audio mute
          if (auto* audio = engine.System<sp::AudioSystem>()) audio->Mute(false);
          break;
        default:
          break;
        }
      }
      input.HandleEvent(e);
    }
    input.SetMouseCaptured(WantsMouseCapture(engine, focused));

    const Uint64 now = SDL_GetPerformanceCounter();
    const double dt = std::min(kMaxFrame, static_cast<double>(now - last) / freq);
    last = now;
    engine.Step(dt);
    if (engine.QuitRequested()) running = false;
    link.DrawFallback();
    window->Swap();
    if (engine.time().frameCount() == 1) sp::Log("renderer: {}", link.HasRenderer() ? "on" : "off");
    return running;
  };
  int code = 0;
  if (driver) code = driver(frame);
  else
    while (frame()) {
    }
  input.SetMouseCaptured(false);
  input.CloseGamepads();
  return code;
}

} // namespace app
