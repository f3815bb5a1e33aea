#pragma once
// Joins a window's GL context to the engine: the renderer draws the frame and reads it back,
// the UI lays out for the drawable size and hands the renderer its draw list, and input hands
// its pointer events to the UI. Lives while the window's context is current.

#include <memory>
#include <string>

#include "core/Engine.hpp"
#include "core/Image.hpp"

namespace sp {
class InputSystem;
class Renderer;
namespace ui {
class UiSystem;
struct UiDrawList;
} // namespace ui
} // namespace sp

namespace app {

class RenderLink {
public:
  // The colour a frame shows when no renderer could draw it.
  static constexpr float kBackdrop[4] = {0.16f, 0.18f, 0.14f, 1.0f};

  // Needs the window's GL context current; adds the renderer to the engine when it has none.
  RenderLink(sp::Engine& engine, sp::InputSystem& input);
  // Frees the renderer's GL objects (the context goes soon after) and disconnects the UI.
  ~RenderLink();
  // One link per window.
  RenderLink(const RenderLink&) = delete;
  RenderLink& operator=(const RenderLink&) = delete; // as above

  // Whether the renderer drew the last frame on the GPU (screenshots say "renderer: on").
  [[nodiscard]] bool HasRenderer() const;
  // What the renderer put in the last frame, e.g. "12 meshes, 0 particles, 3 UI batches".
  [[nodiscard]] std::string DrawnSummary() const;
  // The window changed size: tell the renderer (viewport), the UI (screen size) and input.
  void Resize(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
  // After the engine's step: when no renderer drew, clear the frame to the backdrop.
  void DrawFallback();
  // The frame just drawn (before the swap), rows top to bottom, opaque.
  [[nodiscard]] bool ReadPixels(sp::Image& out) const;

private:
  sp::Engine& engine_;
  sp::InputSystem& input_;
  sp::Renderer* renderer_ = nullptr; // owned by the engine, which outlives the link
  sp::ui::UiSystem* ui_ = nullptr;   // likewise
  std::shared_ptr<sp::ui::UiDrawList> uiList_;
  int width_ = 0;
  int height_ = 0;
};

} // namespace app
