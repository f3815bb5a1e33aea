#pragma once
// The sun's shadow maps on the GPU: one depth texture holding every cascade side by side,
// drawn from the casters a pass prepared, and read by the lit shader with hardware depth
// comparison (each lookup a 2x2 filtered compare). Needs a current GL context.

#include <cstddef>
#include <string>

#include "render/Gl.hpp"
#include "render/GpuMeshCache.hpp"
#include "render/RenderPass.hpp"
#include "render/ShaderProgram.hpp"

namespace sp {

class ShadowMap {
public:
  // The texture unit the lit shader reads the map from.
  static constexpr GLint kUnit = 1;

  ShadowMap() = default;
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  // Build the depth program; false with the reason on failure.
  bool Init(std::string& error);
  // Draw the pass's cascades into the map (made or grown to fit). Answers the draw calls.
  // Leaves the framebuffer and viewport for the caller to set again.
  std::size_t Draw(const RenderPass& pass, int mapSize, GpuMeshCache& meshes, GLuint instanceBuffer);
  // Bind the map to kUnit.
  void Bind() const;
  // Texels across the whole map (every cascade) and down.
  [[nodiscard]] int AtlasWidth() const { return width_; }
  [[nodiscard]] int AtlasHeight() const { return height_; }
  void Release();
  void Abandon();

private:
  void Ensure(int width, int height);

  ShaderProgram depth_;
  GLuint texture_ = 0, framebuffer_ = 0;
  int width_ = 0, height_ = 0;
};

} // namespace sp
