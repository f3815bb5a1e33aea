/*
 * Connects the engine's renderer, UI and input to the GL context of a window. The constructor
 * finds or adds the renderer, gives it the UI's draw list as a source and routes pointers to the
 * UI; the destructor undoes the links. Resize must run before ReadPixels can succeed, as the size
 * starts at 0. HasRenderer decides whether a frame comes from the renderer or from the plain
 * backdrop.
 */
#include "app/RenderLink.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>

#include "app/PointerLink.hpp"
#include "frontend/GameSettings.hpp"
#include "input/InputSystem.hpp"
#include "render/Gl.hpp"
#include "render/Renderer.hpp"
#include "ui/UiDrawList.hpp"
#include "ui/UiSystem.hpp"

namespace app {

namespace {
// Blending leaves arbitrary alpha in the frame; a picture of the screen is opaque.
void MakeOpaque(sp::Image& img) {
  for (std::size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
  ++img.version;
}

} // namespace

RenderLink::RenderLink(sp::Engine& engine, sp::InputSystem& input) : engine_(engine), input_(input) {
  renderer_ = engine_.System<sp::Renderer>();
  if (!renderer_) renderer_ = &static_cast<sp::Renderer&>(engine_.AddSystem(std::make_unique<sp::Renderer>(engine_)));
  // The new renderer takes the graphics quality from the settings (and --quality).
  if (auto* settings = frontend::GameSettings::Of(engine_)) settings->Apply();
  ui_ = engine_.System<sp::ui::UiSystem>();
  // Without a UI the renderer still works; there is just no draw list and no pointer routing.
  if (!ui_) return;
  uiList_ = std::make_shared<sp::ui::UiDrawList>();
  // The list is refilled at each call. The lambda shares its ownership, so the pointer it returns
  // does not depend on the link's own copy.
  renderer_->SetUiSource([ui = ui_, list = uiList_]() -> const sp::ui::UiDrawList* {
    ui->BuildDrawList(*list);
    return list.get();
  });
  LinkPointersToUi(input_, *ui_);
}

RenderLink::~RenderLink() {
  // The sink and the source hold plain pointers to the UI, so both are cleared here. ReleaseGpu
  // needs the context still current.
  input_.SetPointerSink({});
  if (renderer_) {
    renderer_->SetUiSource({});
    renderer_->ReleaseGpu();
  }
}

bool RenderLink::HasRenderer() const { return renderer_ && renderer_->HasGpu(); }

std::string RenderLink::DrawnSummary() const {
  if (!renderer_) return "nothing drawn";
  std::size_t meshes = 0, particles = 0;
  for (std::size_t i = 0; i < renderer_->PassCount() && i < renderer_->Passes().size(); ++i) {
    meshes += renderer_->Passes()[i].meshes.Instances().size();
    particles += renderer_->Passes()[i].particles.QuadCount();
  }
  return fmt::format("{} meshes, {} particles, {} UI batches", meshes, particles, renderer_->Ui().Batches().size());
}

void RenderLink::Resize(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
  // A negative viewport size is a GL error, hence the clamp; input gets the sizes as they came.
  width_ = std::max(0, drawableWidth);
  height_ = std::max(0, drawableHeight);
  input_.SetWindowSize(windowWidth, windowHeight, drawableWidth, drawableHeight);
  if (renderer_) renderer_->SetViewport(width_, height_);
  if (ui_) ui_->SetScreenSize(width_, height_);
  glViewport(0, 0, width_, height_);
}

void RenderLink::DrawFallback() {
  if (HasRenderer()) return;
  glViewport(0, 0, width_, height_);
  glClearColor(kBackdrop[0], kBackdrop[1], kBackdrop[2], kBackdrop[3]);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

bool RenderLink::ReadPixels(sp::Image& out) const {
  if (width_ <= 0 || height_ <= 0) return false;
  if (HasRenderer()) {
    if (!renderer_->ReadPixels(out)) return false;
    MakeOpaque(out);
    return true;
  }
  sp::Image img(width_, height_);
  // Drains older errors so that the check after the read reports only this read. The limit of 16
  // keeps a context that goes on reporting errors from hanging the loop.
  for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
  }
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
  if (glGetError() != GL_NO_ERROR) return false;
  // GL rows run bottom to top; pictures run top to bottom.
  const std::size_t row = static_cast<std::size_t>(width_) * 4;
  std::vector<std::uint8_t> swap(row);
  // Swaps rows from the outside in: with a height of 5, rows 0 and 4, then 1 and 3, while row 2
  // stays.
  for (int y = 0; y < height_ / 2; ++y) {
    std::uint8_t* a = img.At(0, y);
    std::uint8_t* b = img.At(0, height_ - 1 - y);
    std::memcpy(swap.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, swap.data(), row);
  }
  MakeOpaque(img);
  out = std::move(img);
  return true;
}

} // namespace app
