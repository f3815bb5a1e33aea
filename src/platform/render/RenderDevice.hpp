#pragma once
// The GL half of the renderer: turns prepared passes and the packed UI into draw calls.
// Exists only while a GL ES 3 context is current on this thread.

#include <cstdint>
#include <string>
#include <vector>

#include "core/Image.hpp"
#include "render/Gl.hpp"
#include "render/GpuMeshCache.hpp"
#include "render/PostChain.hpp"
#include "render/RenderPass.hpp"
#include "render/RenderQuality.hpp"
#include "render/RenderSettings.hpp"
#include "render/ShaderProgram.hpp"
#include "render/ShadowMap.hpp"
#include "render/TextureCache.hpp"
#include "render/UiPacker.hpp"

namespace sp {

// Counts of the last frame's GL work.
struct DeviceStats {
  std::size_t drawCalls = 0;
  std::size_t textureBinds = 0;
};

class RenderDevice {
public:
  RenderDevice() = default;
  ~RenderDevice();
  RenderDevice(const RenderDevice&) = delete;
  RenderDevice& operator=(const RenderDevice&) = delete;

  // Build the programs and buffers; on failure answers false with the reason.
  bool Init(std::string& error);
  // Start a frame of this drawable size: clear the scene's target to the fog colour.
  void BeginFrame(int width, int height, const RenderSettings& settings, const QualityProfile& profile);
  // Draw one camera's pass (its shadow maps first) into the scene's target.
  void DrawPass(const RenderPass& pass, const RenderSettings& settings, const FrameLight& light,
                const QualityProfile& profile);
  // After the last pass: glow, tone mapping and anti-aliasing onto the screen.
  void FinishScene(const QualityProfile& profile, const RenderSettings& settings);
  // Whether this device can draw the scene into a floating-point target.
  [[nodiscard]] bool HdrAvailable() const { return post_.Available(); }
  // Whether the last frame went through it (else it was drawn straight to the screen).
  [[nodiscard]] bool DrewHdr() const { return hdr_; }
  // Seconds for the drifting clouds.
  void SetTime(float seconds) { time_ = seconds; }
  // Draw the UI over everything, in one orthographic pass with alpha blending.
  void DrawUi(const UiPacker& ui, int width, int height);
  // Let go of GPU copies that nobody holds any more.
  void EndFrame();
  // Read the back buffer into the picture, rows top to bottom.
  bool ReadPixels(int width, int height, Image& out) const;
  // Free every GL object now (the context is about to go).
  void Release();
  // Forget every GL object without GL calls (the context is already gone).
  void Abandon();
  [[nodiscard]] const DeviceStats& Stats() const { return stats_; }
  [[nodiscard]] TextureCache& textures() { return textures_; }

private:
  void DrawSky(const CameraView& view, const RenderSettings& settings, const FrameLight& light);
  void DrawMeshes(const RenderPass& pass, const RenderSettings& settings, const FrameLight& light,
                  const QualityProfile& profile);
  void DrawParticles(const RenderPass& pass);
  void BindSceneTarget() const;
  void EnsureQuadIndices(std::size_t quads);

  ShaderProgram lit_, sky_, particle_, ui_;
  GpuMeshCache meshes_;
  TextureCache textures_;
  ShadowMap shadowMap_;
  PostChain post_;
  int width_ = 0, height_ = 0;
  float time_ = 0.0f;
  bool hdr_ = false;     // this frame goes through the floating-point target
  PostChain::Lens lens_; // of the last pass drawn
  GLuint instanceBuffer_ = 0;
  GLuint skyVao_ = 0;
  GLuint particleVao_ = 0, particleBuffer_ = 0, quadIndexBuffer_ = 0;
  std::size_t quadIndexCapacity_ = 0;
  GLuint uiVao_ = 0, uiVertexBuffer_ = 0, uiIndexBuffer_ = 0;
  ImagePtr softDot_, spark_, smoke_;
  DeviceStats stats_;
  std::uint64_t frames_ = 0;
};

} // namespace sp
