/*
 * Carries a lit scene from a half-float target to the screen through a run of full-screen triangle
 * draws. Init builds the programs and tests the device, Resize makes the textures and
 * framebuffers, the scene's passes draw after BindScene, and Present reads the result, so they
 * must run in that order. Inside Present each step reads what an earlier one wrote: depth feeds
 * occlusion, the scene feeds the bloom levels, and the composite joins them, with an optional
 * edge-smoothing step last. When a target cannot be made, available_ goes false and the caller has
 * to draw without the chain.
 */
#include "render/PostChain.hpp"

#include <algorithm>

#include "render/ShaderSources.hpp"

namespace sp {

namespace {
// Linear brightness above which things start to glow (white paper in the sun sits near 0.8).
constexpr float kBloomThreshold = 1.1f;
constexpr float kBloomStrength = 0.5f;
// Each smaller level adds a wider, fainter halo.
constexpr float kBloomUpWeight = 0.85f;
// Metres around a point that can shade it, and how much of the light a fully shaded point keeps out.
constexpr float kOcclusionRadius = 0.6f;
// A fully shaded point reads 0 from the occlusion texture, so the composite keeps mix(1, 0, 0.55)
// = 0.45 of its light.
constexpr float kOcclusionStrength = 0.55f;
} // namespace

// Deleting GL objects needs a current context; after Abandon the target and vertex array names are
// zero, so no delete is issued for them.
PostChain::~PostChain() { Release(); }

// Stops at the first program that fails to build. A device without half-float targets is not a
// failure here: it returns true with available_ false.
bool PostChain::Init(std::string& error) {
  if (!down_.Build("bloom down", shaders::kScreenVertex, shaders::kBloomDownFragment, error)) return false;
  if (!up_.Build("bloom up", shaders::kScreenVertex, shaders::kBloomUpFragment, error)) return false;
  if (!composite_.Build("composite", shaders::kScreenVertex, shaders::kCompositeFragment, error)) return false;
  if (!fxaa_.Build("fxaa", shaders::kScreenVertex, shaders::kFxaaFragment, error)) return false;
  if (!occlusion_.Build("occlusion", shaders::kScreenVertex, shaders::kAmbientOcclusionFragment, error)) return false;
  if (!blur_.Build("blur", shaders::kScreenVertex, shaders::kBlurFragment, error)) return false;
  // Holds no attributes, as the vertex shader derives its corners from gl_VertexID, but a core
  // profile context refuses to draw without a vertex array bound.
  glGenVertexArrays(1, &vao_);
  // Sampler units are stored in the program, so setting them once is enough. The composite is
  // handled apart because it reads three textures.
  for (ShaderProgram* p : {&down_, &up_, &fxaa_, &blur_}) {
    p->Use();
    glUniform1i(p->Uniform("uSource"), 0);
  }
  occlusion_.Use();
  glUniform1i(occlusion_.Uniform("uDepth"), 0);
  composite_.Use();
  glUniform1i(composite_.Uniform("uScene"), 0);
  glUniform1i(composite_.Uniform("uBloom"), 1);
  glUniform1i(composite_.Uniform("uOcclusion"), 2);
  // A small trial target says whether half floats can be drawn into here.
  Target trial;
  available_ = MakeTarget(trial, 4, 4, GL_RGBA16F, GL_HALF_FLOAT, false);
  FreeTarget(trial);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // A refused format can leave errors queued, and a later glGetError would blame them on an
  // innocent call.
  while (glGetError() != GL_NO_ERROR) {
  }
  return true;
}

// Fills t even when the framebuffer turns out incomplete, so the caller must still free it. t must
// be empty on entry, since its names are overwritten, and the new framebuffer stays bound. With
// depth set, depthTexture_ must already exist.
bool PostChain::MakeTarget(Target& t, int width, int height, GLenum format, GLenum type, bool depth) {
  t.width = std::max(width, 1);
  t.height = std::max(height, 1);
  glGenTextures(1, &t.texture);
  glBindTexture(GL_TEXTURE_2D, t.texture);
  glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), t.width, t.height, 0, GL_RGBA, type, nullptr);
  // The default minifying filter expects mipmaps; with only level 0 present the texture would be
  // incomplete and could not be sampled properly.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // The blur and bloom taps reach past the border, where the default repeat mode would bring in
  // the opposite edge.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenFramebuffers(1, &t.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture, 0);
  if (depth) glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTexture_, 0);
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void PostChain::FreeTarget(Target& t) {
  if (t.framebuffer) glDeleteFramebuffers(1, &t.framebuffer);
  if (t.texture) glDeleteTextures(1, &t.texture);
  t = {};
}

// Zeroing the stored size makes the next Resize rebuild even for the same picture size.
void PostChain::FreeTargets() {
  FreeTarget(scene_);
  FreeTarget(ldr_);
  for (Target& t : bloom_) FreeTarget(t);
  FreeTarget(occlusionRaw_);
  FreeTarget(occlusionBlurred_);
  if (depthTexture_) glDeleteTextures(1, &depthTexture_);
  depthTexture_ = 0;
  width_ = height_ = 0;
}

void PostChain::Resize(int width, int height) {
  if (!available_ || (width == width_ && height == height_)) return;
  FreeTargets();
  // The scene's depth is a texture, so ambient occlusion can read it.
  glGenTextures(1, &depthTexture_);
  glBindTexture(GL_TEXTURE_2D, depthTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, std::max(width, 1), std::max(height, 1), 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  // Depth is read unfiltered: a blend of two depths across an edge would describe a surface that
  // is not there, and ES 3.0 does not filter plain depth textures.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  bool ok = MakeTarget(scene_, width, height, GL_RGBA16F, GL_HALF_FLOAT, true);
  // The call stands left of the && so it runs even after an earlier failure, while ok stays false
  // once it has been.
  ok = MakeTarget(occlusionRaw_, std::max(width / 2, 1), std::max(height / 2, 1), GL_RGBA8, GL_UNSIGNED_BYTE, false) &&
       ok;
  ok = MakeTarget(occlusionBlurred_, std::max(width / 2, 1), std::max(height / 2, 1), GL_RGBA8, GL_UNSIGNED_BYTE,
                  false) &&
       ok;
  ok = MakeTarget(ldr_, width, height, GL_RGBA8, GL_UNSIGNED_BYTE, false) && ok;
  int w = width, h = height;
  // Halves rounding down, never below one pixel: 1280x720 gives 640x360, 320x180, 160x90, 80x45
  // and 40x22.
  for (Target& t : bloom_) {
    w = std::max(w / 2, 1);
    h = std::max(h / 2, 1);
    ok = MakeTarget(t, w, h, GL_RGBA16F, GL_HALF_FLOAT, false) && ok;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!ok) {
    // The trial target passed but a full-size one did not (out of memory): draw directly.
    FreeTargets();
    // Stays false until Init runs again, so a failed size is not retried every frame.
    available_ = false;
    return;
  }
  width_ = width;
  height_ = height;
}

void PostChain::BindScene() const {
  glBindFramebuffer(GL_FRAMEBUFFER, scene_.framebuffer);
  glViewport(0, 0, scene_.width, scene_.height);
}

// Needs a successful Resize first, as it divides by the stored size. With everything on it makes
// 13 draws: 2 for occlusion, 5 down, 4 up, the composite and the anti-aliasing; with everything
// off, just the composite.
std::size_t PostChain::Present(bool bloom, bool antiAlias, bool occlusion, float exposure, const Lens& lens) {
  std::size_t draws = 0;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDepthMask(GL_FALSE);
  glBindVertexArray(vao_);
  glActiveTexture(GL_TEXTURE0);
  // A sampler object left on a unit would override the filter and wrap modes set in MakeTarget.
  glBindSampler(0, 0);
  glBindSampler(1, 0);
  auto draw = [&draws] {
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++draws;
  };

  if (occlusion) {
    const Target& raw = occlusionRaw_;
    glBindFramebuffer(GL_FRAMEBUFFER, raw.framebuffer);
    glViewport(0, 0, raw.width, raw.height);
    occlusion_.Use();
    glBindTexture(GL_TEXTURE_2D, depthTexture_);
    // The step is a texel of the full-size depth texture, not of the half-size target, because the
    // shader snaps to depth texels.
    glUniform2f(occlusion_.Uniform("uTexel"), 1.0f / static_cast<float>(width_), 1.0f / static_cast<float>(height_));
    // The two scales let the shader go from screen to view space and back; the clip planes undo
    // the depth curve. With near 0.1 and far 1000, a stored depth of 0.5 is only about 0.2 from
    // the camera.
    glUniform4f(occlusion_.Uniform("uProjection"), lens.projection[0][0], lens.projection[1][1], lens.nearClip,
                lens.farClip);
    glUniform1f(occlusion_.Uniform("uRadius"), kOcclusionRadius);
    draw();
    const Target& blurred = occlusionBlurred_;
    glBindFramebuffer(GL_FRAMEBUFFER, blurred.framebuffer);
    // The viewport carries over, since both occlusion targets have the same size.
    blur_.Use();
    glBindTexture(GL_TEXTURE_2D, raw.texture);
    glUniform2f(blur_.Uniform("uTexel"), 1.0f / static_cast<float>(raw.width), 1.0f / static_cast<float>(raw.height));
    draw();
  }

  if (bloom) {
    // Down the chain, each level from the one before (the first from the scene)...
    down_.Use();
    // The knee is half the threshold, so light starts to pass at 0.55, and a peak of exactly 1.1
    // passes 0.55 * 0.55 / 2.2 = 0.1375.
    glUniform1f(down_.Uniform("uThreshold"), kBloomThreshold);
    const Target* source = &scene_;
    for (std::size_t i = 0; i < bloom_.size(); ++i) {
      const Target& t = bloom_[i];
      glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
      glViewport(0, 0, t.width, t.height);
      glBindTexture(GL_TEXTURE_2D, source->texture);
      glUniform2f(down_.Uniform("uTexel"), 1.0f / static_cast<float>(source->width),
                  1.0f / static_cast<float>(source->height));
      // Thresholding again on later levels would eat into the glow already picked out.
      glUniform1i(down_.Uniform("uFirst"), i == 0 ? 1 : 0);
      draw();
      source = &t;
    }
    // ...then back up, each smaller level added onto the next larger one.
    up_.Use();
    glUniform1f(up_.Uniform("uWeight"), kBloomUpWeight);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    // Ends with level 1 added onto level 0, which then holds the sum of the chain. Weights
    // multiply on the way, so the smallest level arrives at 0.85^4, about 0.52.
    for (std::size_t i = bloom_.size() - 1; i > 0; --i) {
      const Target& small = bloom_[i];
      const Target& large = bloom_[i - 1];
      glBindFramebuffer(GL_FRAMEBUFFER, large.framebuffer);
      glViewport(0, 0, large.width, large.height);
      glBindTexture(GL_TEXTURE_2D, small.texture);
      glUniform2f(up_.Uniform("uTexel"), 1.0f / static_cast<float>(small.width),
                  1.0f / static_cast<float>(small.height));
      draw();
    }
    glDisable(GL_BLEND);
  }

  composite_.Use();
  // A zero strength makes the shader skip the texture, so a glow left from an earlier frame does
  // not show.
  glUniform1f(composite_.Uniform("uBloomStrength"), bloom ? kBloomStrength : 0.0f);
  glUniform1f(composite_.Uniform("uExposure"), exposure);
  glUniform1f(composite_.Uniform("uOcclusionStrength"), occlusion ? kOcclusionStrength : 0.0f);
  // Unit 0 comes last so that it is the active one for the anti-aliasing bind below.
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, occlusionBlurred_.texture);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, bloom_[0].texture);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, scene_.texture);
  glBindFramebuffer(GL_FRAMEBUFFER, antiAlias ? ldr_.framebuffer : 0);
  glViewport(0, 0, width_, height_);
  draw();

  if (antiAlias) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    fxaa_.Use();
    glUniform2f(fxaa_.Uniform("uTexel"), 1.0f / static_cast<float>(width_), 1.0f / static_cast<float>(height_));
    glBindTexture(GL_TEXTURE_2D, ldr_.texture);
    draw();
  }
  glBindVertexArray(0);
  // Depth clears obey this mask too, so leaving it off would stop a later clear from working.
  glDepthMask(GL_TRUE);
  return draws;
}

void PostChain::Release() {
  FreeTargets();
  for (ShaderProgram* p : {&down_, &up_, &composite_, &fxaa_, &occlusion_, &blur_}) p->Release();
  if (vao_) glDeleteVertexArrays(1, &vao_);
  vao_ = 0;
  available_ = false;
}

// The old names mean nothing in a new context and might match objects made there, so they are
// dropped, not deleted.
void PostChain::Abandon() {
  for (ShaderProgram* p : {&down_, &up_, &composite_, &fxaa_, &occlusion_, &blur_}) p->Abandon();
  scene_ = ldr_ = occlusionRaw_ = occlusionBlurred_ = {};
  for (Target& t : bloom_) t = {};
  depthTexture_ = vao_ = 0;
  width_ = height_ = 0;
  available_ = false;
}

} // namespace sp
