#include "app/GlWindow.hpp"

#include <SDL.h>

#include <cstdlib>

#include "render/Gl.hpp"
#include "render/TextureFactory.hpp"

namespace app {

namespace {
// A desktop session names its display. Without one SDL would fall back to drivers that
// draw nowhere a person can see (offscreen, the console's framebuffer); an explicit
// SDL_VIDEODRIVER still chooses one on purpose.
bool HasDisplay() {
#if defined(__EMSCRIPTEN__)
  return true; // the page's canvas
#else
  auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
  };
  return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER");
#endif
}

// Side of the emblem handed to the window manager (it scales it for task bars and switchers).
constexpr int kWindowIconSize = 64;

void SetIcon(SDL_Window* window) {
  const sp::ImagePtr icon = sp::TextureFactory::GameIcon(kWindowIconSize);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon->rgba.data(), icon->width, icon->height, 32,
                                                            icon->width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return;
  SDL_SetWindowIcon(window, surface); // SDL copies the pixels
  SDL_FreeSurface(surface);
}
} // namespace

std::variant<std::unique_ptr<GlWindow>, std::string> GlWindow::Open(const Settings& settings) {
  if (!HasDisplay()) return std::string("no display: neither DISPLAY nor WAYLAND_DISPLAY is set");
  std::unique_ptr<GlWindow> w(new GlWindow());
  const Uint32 wanted = SDL_INIT_VIDEO | (settings.controllers ? SDL_INIT_GAMECONTROLLER : 0u);
  if (SDL_InitSubSystem(wanted) != 0) return std::string("no display: ") + SDL_GetError();
  w->subsystems_ = wanted;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  w->fullscreen_ = settings.fullscreen;
  w->window_ = SDL_CreateWindow("Strikepoint", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                                settings.height, flags);
  if (!w->window_) return std::string("cannot open a window: ") + SDL_GetError();
  SetIcon(w->window_);
  w->gl_ = SDL_GL_CreateContext(w->window_);
  if (!w->gl_) return std::string("cannot create an OpenGL ES 3.0 context: ") + SDL_GetError();
  // Vsync is a wish: some drivers refuse it, and the clamped real clock copes either way.
  SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
  return w;
}

GlWindow::~GlWindow() {
  if (gl_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(gl_));
  if (window_) SDL_DestroyWindow(window_);
  if (subsystems_) SDL_QuitSubSystem(subsystems_);
  // The last one out shuts SDL down, which also closes its session-bus connection.
  if (SDL_WasInit(0) == 0) SDL_Quit();
}

void GlWindow::WindowSize(int& width, int& height) const { SDL_GetWindowSize(window_, &width, &height); }

void GlWindow::DrawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window_, &width, &height); }

void GlWindow::Swap() { SDL_GL_SwapWindow(window_); }

void GlWindow::ToggleFullscreen() { SetFullscreen(!fullscreen_); }

void GlWindow::SetFullscreen(bool on) {
  if (on == fullscreen_) return;
  fullscreen_ = on;
  SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void GlWindow::SetSize(int width, int height) {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  if (w == width && h == height) return;
  SDL_SetWindowSize(window_, width, height);
  SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

void GlWindow::SetVsync(bool on) { SDL_GL_SetSwapInterval(on ? 1 : 0); }

std::string GlWindow::GlVersion() const {
  const auto* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return v ? v : "unknown";
}

} // namespace app
