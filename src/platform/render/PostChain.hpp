#pragma once
// The steps between the lit scene and the screen: the scene is drawn into a floating-point
// (RGBA16F) target, creases and contacts are darkened by ambient occlusion found from its
// depth, its bright parts are blurred into a glow over a chain of ever smaller
// targets, and the sum is tone mapped, encoded to sRGB and anti-aliased onto the screen.
// Where no floating-point target can be made (a GL ES 3.0 device without colour-buffer-float)
// the chain says so, and the scene draws straight to the screen, tone mapped in its shaders.
// Needs a current GL context.

#include <array>
#include <cstddef>
#include <glm/mat4x4.hpp>
#include <string>

#include "render/Gl.hpp"
#include "render/ShaderProgram.hpp"

namespace sp {

class PostChain {
public:
  PostChain() = default;
  ~PostChain();
  PostChain(const PostChain&) = delete;
  PostChain& operator=(const PostChain&) = delete;

  // Build the programs and try a floating-point target; false (with the reason) only when a
  // program does not build. Whether the chain can be used at all is Available().
  bool Init(std::string& error);
  // Whether the scene can be drawn into a floating-point target on this device.
  [[nodiscard]] bool Available() const { return available_; }
  // Make the targets fit a picture of this size (cheap when it already does).
  void Resize(int width, int height);
  // Bind the scene target: the passes draw into it.
  void BindScene() const;
  // What the last pass drawn into the scene saw through: its projection and clip planes (for
  // ambient occlusion, which reads view depth back from the depth buffer).
  struct Lens {
    glm::mat4 projection{1.0f};
    float nearClip = 0.1f, farClip = 1000.0f;
  };
  // Tone map the scene (darkened by ambient occlusion when `occlusion`, with its glow when
  // `bloom`) onto the screen, anti-aliased when `antiAlias`. Answers the draw calls made.
  std::size_t Present(bool bloom, bool antiAlias, bool occlusion, float exposure, const Lens& lens);
  // Free every GL object now (the context is about to go).
  void Release();
  // Forget every GL object without GL calls (the context is already gone).
  void Abandon();

private:
  static constexpr int kBloomLevels = 5; // 1/2 .. 1/32 of the picture
  struct Target {
    GLuint framebuffer = 0, texture = 0;
    int width = 0, height = 0;
  };
  bool MakeTarget(Target& t, int width, int height, GLenum format, GLenum type, bool depth);
  void FreeTarget(Target& t);
  void FreeTargets();

  ShaderProgram down_, up_, composite_, fxaa_, occlusion_, blur_;
  GLuint vao_ = 0;
  GLuint depthTexture_ = 0;
  Target scene_, ldr_;
  Target occlusionRaw_, occlusionBlurred_; // half size
  std::array<Target, kBloomLevels> bloom_{};
  int width_ = 0, height_ = 0;
  bool available_ = false;
};

} // namespace sp
