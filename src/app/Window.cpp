// The playable window: SDL events to the input system, the real clock (clamped) to the
// engine, the drawable size to the renderer, the UI and input on every resize.

#include <SDL.h>

#include <algorithm>
#include <ctime>
#include <memory>

#include "app/RenderLink.hpp"
#include "app/Runners.hpp"
#include "app/ScreenshotFiles.hpp"
#include "app/Toast.hpp"
#include "audio/AudioSystem.hpp"
#include "core/DebugLog.hpp"
#include "frontend/GameSettings.hpp"
#include "input/InputSystem.hpp"
#include "scenes/Scenes.hpp"

namespace app {

namespace {
// The longest frame the real clock may report; a stall (debugger, drag) is not replayed.
constexpr double kMaxFrame = 0.1;

bool IsFullscreenToggle(const SDL_Event& e) {
  if (e.type != SDL_KEYDOWN || e.key.repeat) return false;
  const SDL_Keycode k = e.key.keysym.sym;
  return k == SDLK_F11 || ((k == SDLK_RETURN || k == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT));
}

bool IsScreenshotKey(const SDL_Event& e) {
  return e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_F12;
}

// The frame just drawn (before the swap) as a PNG in the pictures folder, named in a notice.
void SaveScreenshot(sp::Engine& engine, const RenderLink& link) {
  sp::Image picture;
  const std::filesystem::path file = NextScreenshotPath(PicturesDir() / "Strikepoint", std::time(nullptr));
  if (!link.ReadPixels(picture) || !WritePng(file, picture)) {
    sp::LogError("screenshot: cannot write {}", file.string());
    ShowToast(engine, "Screenshot failed: cannot write " + file.string());
    return;
  }
  sp::Log("screenshot: {} ({}x{})", file.string(), picture.width, picture.height);
  ShowToast(engine, "Screenshot saved: " + file.string());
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
  // The saved display settings, unless the command line says otherwise.
  const frontend::GameSettings::Display saved = frontend::GameSettings::StoredDisplay();
  GlWindow::Settings settings;
  settings.width = options.sizeGiven ? options.width : saved.width;
  settings.height = options.sizeGiven ? options.height : saved.height;
  settings.fullscreen = options.fullscreen || saved.fullscreen;
  settings.vsync = saved.vsync;
  auto opened = GlWindow::Open(settings);
  if (auto* error = std::get_if<std::string>(&opened)) {
    sp::Log("{}", *error);
    return -1;
  }
  window = std::move(std::get<std::unique_ptr<GlWindow>>(opened));
  sp::Log("window {}x{}, {}", settings.width, settings.height, window->GlVersion());

  sp::Engine& engine = game.engine();
  if (!engine.HasScene(options.scene) || !engine.LoadSceneNow(options.scene)) {
    sp::LogError("there is no scene {}", options.scene);
    return 1;
  }
  sp::InputSystem& input = GameInput(engine);
  // What the frames share lives on the heap with the frame itself: the browser drives the
  // frames after this function's own stack is gone (app/WebMain.cpp).
  struct FrameState {
    FrameState(sp::Engine& engine, sp::InputSystem& input) : link(engine, input) {}
    RenderLink link;
    Uint64 last = SDL_GetPerformanceCounter();
    double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    bool focused = true;
    bool wantShot = false;
  };
  const auto state = std::make_shared<FrameState>(engine, input);
  RenderLink& link = state->link;
  SyncSize(*window, link);
  frontend::GameSettings* gameSettings = frontend::GameSettings::Of(engine);
  GlWindow& w = *window;
  if (gameSettings)
    gameSettings->SetDisplaySink([&w](const frontend::GameSettings::Display& d) {
      w.SetFullscreen(d.fullscreen);
      if (!d.fullscreen) w.SetSize(d.width, d.height);
      w.SetVsync(d.vsync);
    });

  // One frame: the window's events, the real clock, the engine step, the picture. Answers
  // false once the window is closed or the game asks to quit.
  const FrameStep frame = [state, gameSettings, &engine, &input, &window]() -> bool {
    RenderLink& link = state->link;
    Uint64& last = state->last;
    const double freq = state->freq;
    bool& focused = state->focused;
    bool& wantShot = state->wantShot;
    bool running = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      // Escape is the game's pause key; only closing the window quits.
      if (e.type == SDL_QUIT) running = false;
      if (IsScreenshotKey(e)) {
        wantShot = true;
        continue;
      }
      if (IsFullscreenToggle(e)) {
        // Kept as the fullscreen setting, so the next start opens the same way.
        if (gameSettings) gameSettings->Set(progress::Fullscreen.name, window->fullscreen() ? 0.0f : 1.0f);
        else window->ToggleFullscreen();
        continue;
      }
      if (e.type == SDL_WINDOWEVENT) {
        switch (e.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            SyncSize(*window, link);
            break;
          case SDL_WINDOWEVENT_RESTORED:
            // Back from the task bar; the game returns to the foreground once it has the focus too.
            if (focused) {
              if (auto* audio = engine.System<sp::AudioSystem>()) audio->Mute(false);
              engine.SetApplicationPaused(false);
            }
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
          case SDL_WINDOWEVENT_MINIMIZED:
            // A minimised game is in the background, as is one that lost the focus.
            focused = false;
            // Key and button releases now go to another window; let go of everything here.
            input.ReleaseAll();
            // A game in the background is silent, and a level in play pauses (a setting).
            if (auto* audio = engine.System<sp::AudioSystem>()) audio->Mute(true);
            engine.SetApplicationPaused(true);
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            focused = true;
            if (!(SDL_GetWindowFlags(window->window()) & SDL_WINDOW_MINIMIZED)) {
              if (auto* audio = engine.System<sp::AudioSystem>()) audio->Mute(false);
              engine.SetApplicationPaused(false);
            }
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
    if (wantShot) {
      wantShot = false;
      SaveScreenshot(engine, link);
    }
    window->Swap();
    if (engine.time().frameCount() == 1) sp::Log("renderer: {}", link.HasRenderer() ? "on" : "off");
    return running;
  };
  int code = 0;
  if (driver) code = driver(frame);
  else
    while (frame()) {
    }
  if (gameSettings) gameSettings->SetDisplaySink(nullptr);
  input.SetMouseCaptured(false);
  input.CloseGamepads();
  return code;
}

} // namespace app
