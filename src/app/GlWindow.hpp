#pragma once
// The SDL window with its OpenGL ES 3.0 context. It must outlive the game's engine: the
// renderer frees its GL objects when the engine goes, and that needs the context still alive.

#include <memory>
#include <string>
#include <variant>

struct SDL_Window;

namespace app {

class GlWindow {
public:
  // How the window opens.
  struct Settings {
    int width = 1280;        // pixels
    int height = 720;        // pixels
    bool fullscreen = false; // the desktop's full screen
    bool resizable = true;   // the player may resize it
    bool vsync = true;       // frames wait for the display
    bool controllers = true; // also start SDL's game-controller support

    // A window of a fixed size for runs on the virtual clock (screenshots, scripted runs):
    // not resizable, no waiting for the display, no controllers.
    [[nodiscard]] static Settings VirtualClock(int width, int height) {
      return {.width = width, .height = height, .resizable = false, .vsync = false, .controllers = false};
    }
  };

  // Open the window and make its context current; answers why not when no display or no
  // GL ES 3.0 context can be had.
  [[nodiscard]] static std::variant<std::unique_ptr<GlWindow>, std::string> Open(const Settings& settings);
  // Destroys the context and the window.
  ~GlWindow();
  // One owner per window.
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete; // as above

  // The SDL window, for events and swaps.
  [[nodiscard]] SDL_Window* window() const { return window_; }
  // The window's size in screen points.
  void WindowSize(int& width, int& height) const;
  // The drawable's size in pixels (larger than the window on high-DPI screens).
  void DrawableSize(int& width, int& height) const;
  // Show the frame just drawn.
  void Swap();
  // Between a window and desktop fullscreen.
  void ToggleFullscreen();
  // Desktop fullscreen on or off.
  void SetFullscreen(bool on);
  [[nodiscard]] bool fullscreen() const { return fullscreen_; }
  // The window's size in screen points when not fullscreen.
  void SetSize(int width, int height);
  // Whether frames wait for the screen's refresh.
  void SetVsync(bool on);
  // The GL_VERSION text of the context.
  [[nodiscard]] std::string GlVersion() const;

private:
  GlWindow() = default;

  SDL_Window* window_ = nullptr;
  void* gl_ = nullptr; // SDL_GLContext
  unsigned subsystems_ = 0;
  bool fullscreen_ = false;
};

} // namespace app
