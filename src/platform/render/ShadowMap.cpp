/*
 * Draws the scene's depth as the sun sees it into one wide texture, a square tile per cascade, for
 * the lit shader to compare against. Init must succeed first, with a GL context current; then each
 * pass calls Draw to fill the tiles and Bind to put the texture on its unit. Ensure sizes the
 * texture for both Init and Draw and does nothing when the size is unchanged. At the end, Release
 * frees the GL objects while the context lives, and Abandon only forgets them once it is gone.
 */
#include "render/ShadowMap.hpp"

#include <glm/gtc/type_ptr.hpp>

#include "render/ShaderSources.hpp"

namespace sp {

namespace {
// Depth pushed back by the surface's slope (factor) and a few depth steps (units), so a
// surface never shadows itself; the rest is done by the normal offset in the lit shader.
constexpr float kSlopeBias = 2.0f, kConstantBias = 2.0f;
} // namespace

ShadowMap::~ShadowMap() { Release(); }

bool ShadowMap::Init(std::string& error) {
  if (!depth_.Build("shadow", shaders::kShadowVertex, shaders::kShadowFragment, error)) return false;
  // A map exists from the start, so the lit shader's shadow sampler always reads a depth
  // texture (browsers refuse a draw whose shadow sampler has none), even with shadows off.
  Ensure(1, 1);
  // Works on the framebuffer Ensure has just left bound. The single texel gets the default clear
  // depth of 1, the far plane, so comparisons against it come out lit.
  glClear(GL_DEPTH_BUFFER_BIT);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return true;
}

// Returns early without binding anything when the size matches, so callers bind the framebuffer
// themselves. A new size respecifies the same texture name, which drops the old depths.
void ShadowMap::Ensure(int width, int height) {
  if (texture_ && width == width_ && height == height_) return;
  if (!texture_) glGenTextures(1, &texture_);
  if (!framebuffer_) glGenFramebuffers(1, &framebuffer_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width, height, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Comparison makes each lookup return a lit fraction instead of a depth; with linear filtering
  // it can blend neighbouring results. ES 3 also treats a depth texture with linear filtering as
  // incomplete unless comparison is on.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
  // There is no colour attachment, so colour writes and reads are switched off for this
  // framebuffer.
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  width_ = width;
  height_ = height;
}

// Returns the number of draw calls made, 0 when the pass has no cascades. Leaves its framebuffer
// and a tile's viewport set and face culling off, so the next step must set its own.
std::size_t ShadowMap::Draw(const RenderPass& pass, int mapSize, GpuMeshCache& meshes, GLuint instanceBuffer) {
  const int cascades = pass.shadows.count;
  if (cascades <= 0) return 0;
  // Three cascades of 1024 texels make a 3072 by 1024 texture.
  Ensure(mapSize * cascades, mapSize);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, width_, height_);
  // Depth writes must be on before the clear, since glClear obeys the depth mask.
  glDepthMask(GL_TRUE);
  // Clears every tile at once, because the viewport does not limit a clear. A cascade skipped
  // below for having no batches therefore reads as fully lit instead of keeping last frame's
  // shadows.
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  // Both faces: ground planes and open shapes are one-sided, and still cast.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(kSlopeBias, kConstantBias);
  depth_.Use();
  const GLint matrixLoc = depth_.Uniform("uViewProjection");
  std::size_t draws = 0;
  for (int c = 0; c < cascades; ++c) {
    const RenderQueue& q = pass.casters[static_cast<std::size_t>(c)];
    if (q.Batches().empty()) continue;
    // Tile c starts at c * mapSize, matching the lit shader's (q.x + c) / tiles.
    glViewport(c * mapSize, 0, mapSize, mapSize);
    glUniformMatrix4fv(matrixLoc, 1, GL_FALSE,
                       glm::value_ptr(pass.shadows.lightViewProjection[static_cast<std::size_t>(c)]));
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(q.Instances().size() * sizeof(glm::mat4)),
                 q.Instances().data(), GL_STREAM_DRAW);
    const GpuMesh* bound = nullptr;
    for (const DrawBatch& b : q.Batches()) {
      const GpuMesh& gpu = meshes.Get(b.mesh);
      if (b.submesh >= gpu.submeshes.size()) continue;
      const SubMesh& sub = gpu.submeshes[b.submesh];
      if (sub.indexCount == 0) continue;
      if (&gpu != bound) {
        glBindVertexArray(gpu.vao);
        bound = &gpu;
      }
      // Runs for each batch, after the vertex array is bound, because attribute pointers are
      // stored in it. ES 3.0 has no base-instance draw, so the pointers are moved to the batch's
      // first matrix instead.
      PointInstances(instanceBuffer, b.firstInstance);
      // The index offset is in bytes: firstIndex 36 becomes 144.
      glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(sub.indexCount), GL_UNSIGNED_INT,
                              reinterpret_cast<const void*>(std::size_t{sub.firstIndex} * sizeof(std::uint32_t)),
                              static_cast<GLsizei>(b.instanceCount));
      ++draws;
    }
  }
  glBindVertexArray(0);
  glDisable(GL_POLYGON_OFFSET_FILL);
  return draws;
}

void ShadowMap::Bind() const {
  glActiveTexture(GL_TEXTURE0 + kUnit);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // A sampler object left on this unit would override the texture's own comparison and filter
  // settings.
  glBindSampler(kUnit, 0);
  glActiveTexture(GL_TEXTURE0);
}

// Zeroes the names and the size, so a second call deletes no texture or framebuffer twice and a
// later Ensure builds afresh.
void ShadowMap::Release() {
  depth_.Release();
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (texture_) glDeleteTextures(1, &texture_);
  framebuffer_ = texture_ = 0;
  width_ = height_ = 0;
}

void ShadowMap::Abandon() {
  depth_.Abandon();
  framebuffer_ = texture_ = 0;
  width_ = height_ = 0;
}

} // namespace sp
