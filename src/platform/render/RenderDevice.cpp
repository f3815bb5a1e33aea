/*
 * Draws a frame from prepared lists of meshes, particles and interface quads. The order is
 * BeginFrame, DrawPass for each camera, FinishScene, DrawUi and EndFrame. BeginFrame settles in
 * hdr_ whether the scene goes to the post chain's linear target or straight to the screen, and the
 * clears, shaders and FinishScene follow that choice. Passes share one instance buffer, refilled
 * for each, and leave their lens in lens_ for the chain's occlusion. The methods rely on state
 * left by one another, above all the bound framebuffer, the viewport and the depth mask.
 */
#include "render/RenderDevice.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "render/ShaderSources.hpp"
#include "render/TextureFactory.hpp"

namespace sp {

namespace {
// GPU copies of meshes and pictures nobody holds are looked for this often (frames).
constexpr std::uint64_t kSweepEvery = 120;

// Additive particles (flashes, fire, sparks) are this much brighter than painted, so they glow.
constexpr float kAdditiveGlow = 1.6f;

// These helpers write to whichever program is current, not to p as such, so p.Use() must come
// first.
void Uniform(ShaderProgram& p, const char* name, glm::vec3 v) { glUniform3fv(p.Uniform(name), 1, glm::value_ptr(v)); }
void Uniform(ShaderProgram& p, const char* name, float v) { glUniform1f(p.Uniform(name), v); }
void Uniform(ShaderProgram& p, const char* name, int v) { glUniform1i(p.Uniform(name), v); }

// Painted (sRGB) colours to linear light, which is what the shaders add and multiply.
float Linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
// Works channel by channel: a painted 0.5 becomes about 0.214 in linear light.
glm::vec3 Linear(glm::vec3 c) { return {Linear(c.r), Linear(c.g), Linear(c.b)}; }
// Alpha is coverage, not light, so it passes through unchanged.
glm::vec4 Linear(glm::vec4 c) { return {Linear(c.r), Linear(c.g), Linear(c.b), c.a}; }
// No transpose is asked for, because glm already stores matrices column by column as GL expects.
void Uniform(ShaderProgram& p, const char* name, const glm::mat4& m) {
  glUniformMatrix4fv(p.Uniform(name), 1, GL_FALSE, glm::value_ptr(m));
}
} // namespace

RenderDevice::~RenderDevice() { Release(); }

// Returns false at the first program or helper that fails, before any buffer of its own is made.
// Release copes with that half-built state, since the names it has not reached are still zero.
bool RenderDevice::Init(std::string& error) {
  if (!lit_.Build("lit", shaders::kLitVertex, shaders::kLitFragment, error)) return false;
  if (!sky_.Build("sky", shaders::kSkyVertex, shaders::kSkyFragment, error)) return false;
  if (!particle_.Build("particle", shaders::kParticleVertex, shaders::kParticleFragment, error)) return false;
  if (!ui_.Build("ui", shaders::kUiVertex, shaders::kUiFragment, error)) return false;
  if (!shadowMap_.Init(error)) return false;
  if (!post_.Init(error)) return false;
  for (ShaderProgram* p : {&lit_, &particle_, &ui_}) {
    p->Use();
    glUniform1i(p->Uniform("uTexture"), 0);
  }
  lit_.Use();
  // The shadow map has a unit of its own, so switching surface textures on unit 0 does not disturb
  // it.
  glUniform1i(lit_.Uniform("uShadowMap"), ShadowMap::kUnit);
  textures_.Init();
  glGenBuffers(1, &instanceBuffer_);
  // Left without attributes: the sky is drawn from three bare vertices whose places the shader has
  // to work out.
  glGenVertexArrays(1, &skyVao_);

  glGenVertexArrays(1, &particleVao_);
  glGenBuffers(1, &particleBuffer_);
  glGenBuffers(1, &quadIndexBuffer_);
  // The vertex array must be bound first, as it records the index buffer binding. The vertex
  // buffer is recorded by each glVertexAttribPointer call instead, so it has to be bound before
  // those.
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndexBuffer_);
  const auto pstride = static_cast<GLsizei>(sizeof(ParticleVertex));
  glEnableVertexAttribArray(shaders::kPosition);
  glVertexAttribPointer(shaders::kPosition, 3, GL_FLOAT, GL_FALSE, pstride,
                        reinterpret_cast<const void*>(offsetof(ParticleVertex, position)));
  glEnableVertexAttribArray(shaders::kUv);
  glVertexAttribPointer(shaders::kUv, 2, GL_FLOAT, GL_FALSE, pstride,
                        reinterpret_cast<const void*>(offsetof(ParticleVertex, uv)));
  glEnableVertexAttribArray(shaders::kColor);
  // Reads four bytes starting at r and scales 0..255 to 0..1, so the colour bytes must stay next
  // to each other in the vertex.
  glVertexAttribPointer(shaders::kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, pstride,
                        reinterpret_cast<const void*>(offsetof(ParticleVertex, r)));

  glGenVertexArrays(1, &uiVao_);
  glGenBuffers(1, &uiVertexBuffer_);
  glGenBuffers(1, &uiIndexBuffer_);
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVertexBuffer_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIndexBuffer_);
  const auto ustride = static_cast<GLsizei>(sizeof(ui::UiVertex));
  glEnableVertexAttribArray(shaders::kPosition);
  // Interface positions are two floats starting at x, so y has to follow it directly in the
  // vertex.
  glVertexAttribPointer(shaders::kPosition, 2, GL_FLOAT, GL_FALSE, ustride,
                        reinterpret_cast<const void*>(offsetof(ui::UiVertex, x)));
  glEnableVertexAttribArray(shaders::kUv);
  glVertexAttribPointer(shaders::kUv, 2, GL_FLOAT, GL_FALSE, ustride,
                        reinterpret_cast<const void*>(offsetof(ui::UiVertex, u)));
  glEnableVertexAttribArray(shaders::kColor);
  glVertexAttribPointer(shaders::kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, ustride,
                        reinterpret_cast<const void*>(offsetof(ui::UiVertex, r)));
  // Unbound so that a later index buffer bind does not land in uiVao_ by accident.
  glBindVertexArray(0);

  softDot_ = TextureFactory::SoftDot();
  spark_ = TextureFactory::Spark();
  smoke_ = TextureFactory::SmokePuff();
  glActiveTexture(GL_TEXTURE0);
  return true;
}

// Needs the context still current. Each name is zeroed once deleted, so the buffers and vertex
// arrays are not deleted twice when the destructor runs after an explicit call.
void RenderDevice::Release() {
  lit_.Release();
  sky_.Release();
  particle_.Release();
  ui_.Release();
  meshes_.Release();
  textures_.Release();
  shadowMap_.Release();
  post_.Release();
  for (GLuint* b : {&instanceBuffer_, &particleBuffer_, &quadIndexBuffer_, &uiVertexBuffer_, &uiIndexBuffer_})
    if (*b) glDeleteBuffers(1, b), *b = 0;
  for (GLuint* a : {&skyVao_, &particleVao_, &uiVao_})
    if (*a) glDeleteVertexArrays(1, a), *a = 0;
  // A new index buffer starts empty; with the old capacity kept, EnsureQuadIndices would skip
  // filling it.
  quadIndexCapacity_ = 0;
}

// For a context that is already lost: names are forgotten without GL calls, and Init has to run
// again before the next draw.
void RenderDevice::Abandon() {
  for (ShaderProgram* p : {&lit_, &sky_, &particle_, &ui_}) p->Abandon();
  meshes_.Abandon();
  textures_.Abandon();
  shadowMap_.Abandon();
  post_.Abandon();
  instanceBuffer_ = particleBuffer_ = quadIndexBuffer_ = uiVertexBuffer_ = uiIndexBuffer_ = 0;
  skyVao_ = particleVao_ = uiVao_ = 0;
  quadIndexCapacity_ = 0;
}

// Decides hdr_ for the whole frame. Resize can switch the chain off when memory runs out, which is
// why availability is asked both before and after it.
void RenderDevice::BeginFrame(int width, int height, const RenderSettings& settings, const QualityProfile& profile) {
  stats_ = {};
  width_ = width;
  height_ = height;
  hdr_ = profile.hdrTarget && post_.Available();
  if (hdr_) post_.Resize(width, height);
  hdr_ = hdr_ && post_.Available(); // a full-size target may still fail
  // Whatever a pass does not cover shows the fog's colour; the screen under a direct draw too.
  const glm::vec3 fog = hdr_ ? Linear(settings.fogColor) : settings.fogColor;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  // A mask left off by earlier drawing would make the depth clear below do nothing.
  glDepthMask(GL_TRUE);
  // A clear bypasses the shaders. The linear target therefore needs the fog colour converted, as
  // the composite encodes it later, while the screen takes it as painted.
  glClearColor(fog.r, fog.g, fog.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (hdr_) {
    // The clear colour set above still holds, so the scene target gets the same fog.
    BindSceneTarget();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
}

// Sets the viewport along with the framebuffer, because GL does not keep one per framebuffer.
void RenderDevice::BindSceneTarget() const {
  if (hdr_) {
    post_.BindScene();
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width_, height_);
  }
}

// Draws one camera's view: shadows first, then the clear its camera asks for, then meshes, then
// particles. Particles come last because they test against the depth of the solid meshes but write
// none of their own.
void RenderDevice::DrawPass(const RenderPass& pass, const RenderSettings& settings, const FrameLight& light,
                            const QualityProfile& profile) {
  if (pass.shadows.count > 0) {
    // Borrows the instance buffer; DrawMeshes uploads its own matrices over whatever this leaves
    // there.
    stats_.drawCalls += shadowMap_.Draw(pass, profile.shadowMapSize, meshes_, instanceBuffer_);
    // Makes sure the clears and draws below land in the scene, whatever the shadow map left bound.
    BindSceneTarget();
  }
  const CameraView& view = pass.view;
  // Each pass overwrites this, so the chain gets the last one. Occlusion turns stored depth back
  // into distance with it, so a wrong lens would misplace the surfaces.
  lens_ = {view.projection, view.nearClip, view.farClip};
  glDepthMask(GL_TRUE);
  switch (view.clear) {
    case CameraClear::Sky:
      // Only depth is cleared, since the sky is about to paint over the colour.
      glClear(GL_DEPTH_BUFFER_BIT);
      DrawSky(view, settings, light);
      break;
    case CameraClear::SolidColor: {
      // Converted for the linear target only, for the same reason as the fog colour in BeginFrame.
      const glm::vec4 c = hdr_ ? Linear(view.clearColor) : view.clearColor;
      glClearColor(c.r, c.g, c.b, c.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    }
    case CameraClear::DepthOnly:
      // Keeps the colours of earlier passes but forgets their depth, so this pass draws over them
      // however near they were.
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    // Depth is kept as well, so what this pass draws can be hidden by earlier passes.
    case CameraClear::Nothing:
      break;
  }
  DrawMeshes(pass, settings, light, profile);
  DrawParticles(pass);
}

// A frame drawn directly has nothing to present, and only the bindings are reset. Either way the
// screen ends up bound at full size, which DrawUi counts on, as it binds no framebuffer itself.
void RenderDevice::FinishScene(const QualityProfile& profile, const RenderSettings& settings) {
  if (hdr_)
    stats_.drawCalls +=
        post_.Present(profile.bloom, profile.antiAlias, profile.ambientOcclusion, settings.exposure, lens_);
  // The chain bound its own textures and samplers on unit 0.
  textures_.ForgetBindings();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width_, height_);
}

void RenderDevice::DrawSky(const CameraView& view, const RenderSettings& settings, const FrameLight& light) {
  // With the test off GL writes no depth either, so sky pixels keep the cleared value of 1, which
  // the occlusion shader takes as nothing to shade.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  sky_.Use();
  Uniform(sky_, "uInverseViewProjection", glm::inverse(view.viewProjection));
  Uniform(sky_, "uCameraPosition", view.position);
  Uniform(sky_, "uSkyColor", Linear(settings.skyColor));
  Uniform(sky_, "uHorizonColor", Linear(settings.fogColor));
  Uniform(sky_, "uSunDirection", -light.direction);
  Uniform(sky_, "uSunColor", light.color);
  Uniform(sky_, "uSunSize", settings.sunDiscSize);
  Uniform(sky_, "uCloudCover", settings.cloudCover);
  Uniform(sky_, "uCloudScale", settings.cloudScale);
  Uniform(sky_, "uTime", time_);
  Uniform(sky_, "uExposure", settings.exposure);
  // Without the chain no later step will tone map the picture, so the shader has to do it itself.
  Uniform(sky_, "uDirect", hdr_ ? 0 : 1);
  glBindVertexArray(skyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;
}

// Uploads the matrices of the whole pass once, then draws each batch as one instanced call over
// its own run of them. What holds for the whole pass is set before the loop, and only mesh,
// texture and surface values change inside it.
void RenderDevice::DrawMeshes(const RenderPass& pass, const RenderSettings& settings, const FrameLight& light,
                              const QualityProfile& profile) {
  const auto& batches = pass.meshes.Batches();
  if (batches.empty()) return;
  const auto& instances = pass.meshes.Instances();
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  // Giving the buffer new storage for each pass lets the driver keep the old contents for draws
  // still waiting, rather than stall on them.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(glm::mat4)), instances.data(),
               GL_STREAM_DRAW);

  lit_.Use();
  Uniform(lit_, "uViewProjection", pass.view.viewProjection);
  Uniform(lit_, "uCameraPosition", pass.view.position);
  Uniform(lit_, "uCameraForward", pass.view.forward);
  Uniform(lit_, "uLightDirection", light.direction);
  Uniform(lit_, "uLightColor", light.color);
  // The zone's ambient colour is the sky's light from above; the ground gives back a tinted,
  // dimmer share of it from below.
  const glm::vec3 ambient = Linear(settings.ambientColor);
  const glm::vec3 sky = Linear(settings.skyColor);
  Uniform(lit_, "uSkyAmbient", ambient * 1.15f);
  Uniform(lit_, "uGroundAmbient", ambient * Linear(settings.groundBounce) * 1.3f);
  // A blend of 65 percent sky and 35 percent fog colour.
  Uniform(lit_, "uSkyReflection", glm::mix(sky, Linear(settings.fogColor), 0.35f));
  Uniform(lit_, "uFogColor", Linear(settings.fogColor));
  // Three values in one vector: start, end, and 1 or 0 for whether fog is on.
  Uniform(lit_, "uFog", glm::vec3(settings.fogStart, settings.fogEnd, settings.fog ? 1.0f : 0.0f));
  Uniform(lit_, "uExposure", settings.exposure);
  Uniform(lit_, "uDirect", hdr_ ? 0 : 1);
  const ShadowCascades& shadows = pass.shadows;
  // Sent even when zero. The other shadow uniforms are then left at their earlier values, so the
  // count is what tells the shader there are none to use.
  Uniform(lit_, "uCascadeCount", shadows.count);
  if (shadows.count > 0) {
    // Depth to a 0..1 texture lookup.
    const glm::mat4 bias =
        glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
    std::array<glm::mat4, ShadowCascades::kMaxCascades> matrices{};
    // For example, a texel of 0.04 over a depth range of 100 gives 0.5 * 0.04 / 100 = 0.0002. A
    // cascade without a range gets 0 instead of a division by zero.
    std::array<float, ShadowCascades::kMaxCascades> depthBias{};
    for (std::size_t c = 0; c < ShadowCascades::kMaxCascades; ++c) {
      // The bias multiplies from the left, so it acts after the light's projection: -1 becomes 0,
      // 0 becomes 0.5 and 1 stays 1.
      matrices[c] = bias * shadows.lightViewProjection[c];
      // Half a texel of depth, in the map's 0..1 depth.
      depthBias[c] = shadows.depthRange[c] > 0.0f ? 0.5f * shadows.texelSize[c] / shadows.depthRange[c] : 0.0f;
    }
    glUniformMatrix4fv(lit_.Uniform("uShadowMatrix"), ShadowCascades::kMaxCascades, GL_FALSE,
                       glm::value_ptr(matrices[0]));
    glUniform1fv(lit_.Uniform("uCascadeFar"), ShadowCascades::kMaxCascades, shadows.farDistance.data());
    glUniform1fv(lit_.Uniform("uCascadeTexel"), ShadowCascades::kMaxCascades, shadows.texelSize.data());
    glUniform1fv(lit_.Uniform("uCascadeBias"), ShadowCascades::kMaxCascades, depthBias.data());
    Uniform(lit_, "uShadowTaps", profile.shadowTaps);
    glUniform2f(lit_.Uniform("uAtlasTexel"), 1.0f / static_cast<float>(shadowMap_.AtlasWidth()),
                1.0f / static_cast<float>(shadowMap_.AtlasHeight()));
  }
  shadowMap_.Bind();
  textures_.SetAnisotropy(profile.anisotropy);
  // Looked up once here, as these three change with every batch drawn.
  const GLint colorLoc = lit_.Uniform("uColor");
  const GLint emissionLoc = lit_.Uniform("uEmission");
  const GLint surfaceLoc = lit_.Uniform("uSurface");

  glEnable(GL_DEPTH_TEST);
  // Lets a surface drawn again at exactly the same depth pass the test.
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Meshes wind counter-clockwise about their outward normal by the right-hand rule; seen
  // through the left-handed camera that shows up clockwise on screen.
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  bool blending = false;
  const GpuMesh* boundMesh = nullptr;
  for (const DrawBatch& b : batches) {
    // Blending is switched on once and not off again inside the loop, so opaque batches must come
    // before transparent ones in the list. Transparent surfaces still test depth but do not write
    // it, so they cannot cut out others behind them that are drawn later.
    if (b.transparent && !blending) {
      blending = true;
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
    }
    const GpuMesh& gpu = meshes_.Get(b.mesh);
    // A batch may name a part the mesh does not have; it is skipped before any binding changes.
    if (b.submesh >= gpu.submeshes.size()) continue;
    const SubMesh& sub = gpu.submeshes[b.submesh];
    if (sub.indexCount == 0) continue;
    // Batches in a row that share a mesh save a vertex array switch. Comparing addresses relies on
    // meshes_.Get giving back the same object for the same mesh.
    if (&gpu != boundMesh) {
      glBindVertexArray(gpu.vao);
      boundMesh = &gpu;
    }
    // ES 3.0 has no draw call that takes a first instance, so the start of the batch's run has to
    // go into the attribute pointers. Those belong to the vertex array, so this must follow the
    // bind above.
    PointInstances(instanceBuffer_, b.firstInstance);
    textures_.Bind(b.texture, true);
    const glm::vec4 colour = Linear(b.color);
    glUniform4f(colorLoc, colour.r, colour.g, colour.b, colour.a);
    glUniform3f(emissionLoc, b.emission.r, b.emission.g, b.emission.b);
    glUniform2f(surfaceLoc, b.roughness, b.metalness);
    // The offset is in bytes: a part starting at index 300 begins at byte 1200.
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(sub.indexCount), GL_UNSIGNED_INT,
                            reinterpret_cast<const void*>(std::size_t{sub.firstIndex} * sizeof(std::uint32_t)),
                            static_cast<GLsizei>(b.instanceCount));
    ++stats_.drawCalls;
  }
  glBindVertexArray(0);
  // Transparent batches may have turned this off, and the next pass's depth clear needs it on.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// Every quad uses the same index pattern, so the buffer depends only on how many quads it covers
// and is rewritten only to grow. Growth more than doubles to keep that rare: a first request for
// 10 makes room for 256, and a later one for 300 makes room for 768.
void RenderDevice::EnsureQuadIndices(std::size_t quads) {
  if (quads <= quadIndexCapacity_) return;
  const std::size_t capacity = std::max<std::size_t>(quads, quadIndexCapacity_ * 2 + 256);
  std::vector<std::uint32_t> indices;
  indices.reserve(capacity * 6);
  for (std::uint32_t q = 0; q < capacity; ++q) {
    // Four vertices and two triangles per quad: quad 2 owns vertices 8 to 11 and gets 8, 9, 10 and
    // 8, 10, 11.
    const std::uint32_t v = q * 4;
    indices.insert(indices.end(), {v, v + 1, v + 2, v, v + 2, v + 3});
  }
  // The index binding is part of the bound vertex array, so without this line the buffer could be
  // attached to another one.
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndexBuffer_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  quadIndexCapacity_ = capacity;
}

// Draws the batches in the order given, all from one vertex upload. Vertices must come in fours,
// in the corner order EnsureQuadIndices expects.
void RenderDevice::DrawParticles(const RenderPass& pass) {
  const auto& q = pass.particles;
  if (q.Batches().empty()) return;
  EnsureQuadIndices(q.QuadCount());
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(q.Vertices().size() * sizeof(ParticleVertex)),
               q.Vertices().data(), GL_STREAM_DRAW);
  particle_.Use();
  Uniform(particle_, "uViewProjection", pass.view.viewProjection);
  Uniform(particle_, "uDirect", hdr_ ? 0 : 1);
  const GLint glowLoc = particle_.Uniform("uGlow");
  glEnable(GL_DEPTH_TEST);
  // Particles are hidden by solid surfaces but must not hide each other, so they test depth
  // without writing it.
  glDepthMask(GL_FALSE);
  // A quad may face either way, and culling would drop those turned from the camera.
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  for (const ParticleBatch& b : q.Batches()) {
    const bool additive = b.blend == ParticleBlend::Additive;
    // Both modes weigh the particle by its alpha. Additive keeps all of what is behind and so can
    // only brighten; the other fades it by the same alpha.
    glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    glUniform1f(glowLoc, additive ? kAdditiveGlow : 1.0f);
    const ImagePtr& tex = b.shape == ParticleShape::Spark   ? spark_
                          : b.shape == ParticleShape::Smoke ? smoke_
                                                            : softDot_;
    textures_.Bind(tex, false);
    // Six indices of four bytes per quad, so a batch starting at quad 10 begins at byte 240.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.quadCount * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(std::size_t{b.firstQuad} * 6 * sizeof(std::uint32_t)));
    ++stats_.drawCalls;
  }
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// Draws over whatever framebuffer and viewport are current, so it belongs after FinishScene.
// Without a depth test, later batches cover earlier ones.
void RenderDevice::DrawUi(const UiPacker& ui, int width, int height) {
  if (ui.Batches().empty()) return;
  // A list laid out for another size is stretched onto the screen rather than cut off.
  const float w = static_cast<float>(ui.Width() > 0 ? ui.Width() : width);
  // For example, a list laid out at 1280x720 on a 1920x1080 screen has each of its units cover 1.5
  // pixels.
  const float h = static_cast<float>(ui.Height() > 0 ? ui.Height() : height);
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVertexBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui.Vertices().size() * sizeof(ui::UiVertex)),
               ui.Vertices().data(), GL_STREAM_DRAW);
  // Goes into uiVao_, bound above. Unlike the particles' fixed pattern, these indices come with
  // the list and are sent anew each time.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIndexBuffer_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui.Indices().size() * sizeof(std::uint32_t)),
               ui.Indices().data(), GL_STREAM_DRAW);
  ui_.Use();
  glUniform2f(ui_.Uniform("uScreen"), w, h);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own rule so that the target stays opaque: a half-transparent pixel over alpha 1
  // gives 0.5 + 1 * 0.5 = 1, where the colour rule would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  for (const ui::UiBatch& b : ui.Batches()) {
    textures_.Bind(b.texture, false);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(std::size_t{b.firstIndex} * sizeof(std::uint32_t)));
    ++stats_.drawCalls;
  }
  glBindVertexArray(0);
  glDisable(GL_BLEND);
}

// Counts first and tests after, so the first sweep falls on frame 120 and not on the very first.
void RenderDevice::EndFrame() {
  if (++frames_ % kSweepEvery != 0) return;
  meshes_.Sweep();
  textures_.Sweep();
}

// Reads from whichever framebuffer is bound. A size of zero or less leaves out untouched, but a
// failed read has already replaced it with a new image.
bool RenderDevice::ReadPixels(int width, int height, Image& out) const {
  if (width <= 0 || height <= 0) return false;
  out = Image(width, height);
  // Drops errors left by earlier calls, so the check after the read speaks only for the read.
  while (glGetError() != GL_NO_ERROR) {
  }
  // Rows are written without padding, which the row size used for the flip depends on.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
  if (glGetError() != GL_NO_ERROR) return false;
  // GL rows run bottom to top; pictures run top to bottom.
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> tmp(row);
  // Swaps rows from the outside in. With five rows, 0 trades with 4 and 1 with 3, and the middle
  // one stays; going the full height would swap everything back.
  for (int y = 0; y < height / 2; ++y) {
    std::uint8_t* a = out.rgba.data() + static_cast<std::size_t>(y) * row;
    std::uint8_t* b = out.rgba.data() + static_cast<std::size_t>(height - 1 - y) * row;
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
  ++out.version;
  return true;
}

} // namespace sp
