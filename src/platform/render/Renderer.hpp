#pragma once
// The renderer: draws every camera's view of the scene, then particles, then the UI on top,
// as the last step of the frame. The CPU half (gathering, culling, batching, particle quads,
// UI packing) always runs; the GL half runs only when a GL ES 3 context is current, so a
// headless engine can carry a renderer for tests and benchmarks.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/EngineSystem.hpp"
#include "core/Image.hpp"
#include "render/RenderPass.hpp"
#include "render/RenderQuality.hpp"
#include "render/RenderRegistry.hpp"
#include "render/RenderSettings.hpp"
#include "render/UiPacker.hpp"
#include "ui/UiDrawList.hpp"

namespace sp {

class Camera;
class Engine;
class Light;
class MeshRenderer;
class ParticleEmitter;
class RenderDevice;
class Scene;

class Renderer final : public EngineSystem {
public:
  explicit Renderer(Engine& engine);
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // The drawable size in pixels (the window passes it on every resize).
  void SetViewport(int width, int height);
  [[nodiscard]] int width() const { return width_; }
  [[nodiscard]] int height() const { return height_; }
  // Where the frame's UI comes from; the source may answer null (no UI this frame).
  void SetUiSource(std::function<const ui::UiDrawList*()> source) { uiSource_ = std::move(source); }
  // Ambient light, fog and sky of the current zone.
  [[nodiscard]] RenderSettings& settings() { return settings_; }

  // --- Quality ---
  // The player's choice (nothing: never chose, and the renderer picks: low on a software
  // rasteriser, high elsewhere).
  void SetQualityChoice(std::optional<RenderQuality> choice) { choice_ = choice; }
  // A level for this run that wins over the player's choice (the --quality flag).
  void SetQualityOverride(std::optional<RenderQuality> quality) { override_ = quality; }
  // The level frames are drawn at now.
  [[nodiscard]] RenderQuality Quality() const;
  // Whether the GL context is a software rasteriser (known once the GL half exists).
  [[nodiscard]] bool SoftwareGl() const { return softwareGl_; }
  // What the GPU reports itself as (empty before the GL half exists).
  [[nodiscard]] const std::string& GlRendererName() const { return glRenderer_; }
  // Whether the last frame was drawn into a floating-point target (false before the GL half
  // exists, at low quality and on devices without one, where it is tone mapped as it is drawn).
  [[nodiscard]] bool HdrTarget() const;
  // GL draw calls of the last frame drawn (0 without the GL half).
  [[nodiscard]] std::size_t DrawCalls() const;
  // The draw calls the last prepared frame asks for: every mesh batch of every pass and
  // shadow cascade, the sky, the particles and the UI (the full-screen steps not counted).
  [[nodiscard]] std::size_t PlannedDrawCalls() const;

  // Read the last drawn frame (before the swap) into the picture, rows top to bottom.
  // False without a GL context.
  bool ReadPixels(Image& out);
  // Free every GL object while the context is still current (before the window closes it).
  void ReleaseGpu();
  // Whether the GL half is drawing.
  [[nodiscard]] bool HasGpu() const { return device_ != nullptr; }

  // --- The frame ---
  // Particles advance in scaled time here (after LateUpdate).
  void Animate(double dt) override;
  // Prepare every pass on the CPU, then draw them when a context is current.
  void Render() override;
  // Pick up components that woke before the renderer joined.
  void SceneLoaded(Scene& scene) override;
  // The CPU half of Render: passes, light and the packed UI for this frame.
  void PrepareFrame();
  // The passes of the last prepared frame, in drawing order (cameras by depth).
  [[nodiscard]] const std::vector<RenderPass>& Passes() const { return passes_; }
  [[nodiscard]] std::size_t PassCount() const { return passCount_; }
  [[nodiscard]] const FrameLight& Sun() const { return light_; }
  [[nodiscard]] const UiPacker& Ui() const { return ui_; }

  // --- Registration, called by the components as they switch on and off ---
  void Track(MeshRenderer& r);
  void Untrack(MeshRenderer& r);
  void Track(Camera& c);
  void Untrack(Camera& c);
  void Track(Light& l);
  void Untrack(Light& l);
  void Track(ParticleEmitter& e);
  void Untrack(ParticleEmitter& e);
  [[nodiscard]] std::size_t TrackedRenderers() const { return renderers_.Size(); }

private:
  void Rescan(Scene& scene);
  void EnsureDevice();

  Engine& engine_;
  int width_ = 1280, height_ = 720;
  RenderSettings settings_;
  std::function<const ui::UiDrawList*()> uiSource_;
  RenderRegistry<MeshRenderer> renderers_;
  RenderRegistry<Camera> cameras_;
  RenderRegistry<Light> lights_;
  RenderRegistry<ParticleEmitter> emitters_;
  bool scanned_ = false;

  std::vector<RenderPass> passes_; // reused frame to frame; only the first passCount_ are live
  std::size_t passCount_ = 0;
  FrameLight light_;
  UiPacker ui_;
  std::vector<MeshRenderer*> rendererScratch_;
  std::vector<ParticleEmitter*> emitterScratch_;
  std::vector<Camera*> cameraScratch_;
  std::vector<Drawable> drawables_;
  std::optional<RenderQuality> choice_, override_;
  bool softwareGl_ = false;
  std::string glRenderer_;

  std::unique_ptr<RenderDevice> device_;
  void* context_ = nullptr; // the GL context the device was made in
  bool deviceFailed_ = false;
};

} // namespace sp
