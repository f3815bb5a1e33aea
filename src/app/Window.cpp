#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>

#include "app/Runners.hpp"
#include "content/Scenes.hpp"
#include "core/DebugLog.hpp"

namespace app {

namespace {
// The longest frame the real clock may report; a stall (debugger, drag) is not replayed.
constexpr double kMaxFrame = 0.1;

struct SdlSession {
  SDL_Window* window = nullptr;
  SDL_GLContext gl = nullptr;
  ~SdlSession() {
    if (gl) SDL_GL_DeleteContext(gl);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};
} // namespace

int RunWindow(Game& game, const Options& options) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    sp::Log("no display: {}", SDL_GetError());
    return -1;
  }
  SdlSession sdl;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  sdl.window = SDL_CreateWindow("Strikepoint", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                options.height, flags);
  if (!sdl.window) {
    sp::Log("cannot open a window: {}", SDL_GetError());
    return -1;
  }
  sdl.gl = SDL_GL_CreateContext(sdl.window);
  if (!sdl.gl) {
    sp::LogError("cannot create an OpenGL ES 3.0 context: {}", SDL_GetError());
    return -1;
  }
  SDL_GL_SetSwapInterval(1);
  sp::Log("window {}x{}, {}", options.width, options.height, reinterpret_cast<const char*>(glGetString(GL_VERSION)));

  sp::Engine& engine = game.engine();
  engine.LoadSceneNow(content::kMenuScene);
  Uint64 last = SDL_GetPerformanceCounter();
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  bool running = true;
  bool fullscreen = options.fullscreen;
  while (running) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) running = false;
      if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11) {
        fullscreen = !fullscreen;
        SDL_SetWindowFullscreen(sdl.window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
      }
    }
    const Uint64 now = SDL_GetPerformanceCounter();
    const double dt = std::min(kMaxFrame, static_cast<double>(now - last) / freq);
    last = now;
    engine.Step(dt);
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(sdl.window, &w, &h);
    glViewport(0, 0, w, h);
    glClearColor(0.16f, 0.18f, 0.14f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(sdl.window);
  }
  return 0;
}

} // namespace app
