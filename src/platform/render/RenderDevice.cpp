/*
 * Owns the GL programs, buffers and vertex arrays and replays lists prepared on the CPU as draw
 * calls. Init must succeed before drawing; a frame then runs BeginFrame, DrawPass for each camera,
 * DrawUi and EndFrame. Mesh, particle and UI data are uploaded afresh for each draw step, while
 * meshes and textures come from caches that EndFrame sweeps now and then. GL state is shared
 * between the steps, so each sets the modes it depends on, and those that turn depth writes off
 * turn them back on. Release and Abandon are the two ways to end, with and without a live context.
 */
#include "render/RenderDevice.hpp"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "render/ShaderSources.hpp"
#include "render/TextureFactory.hpp"

namespace sp {

namespace {
// GPU copies of meshes and pictures nobody holds are looked for this often (frames).
constexpr std::uint64_t kSweepEvery = 120;

// glUniform calls write to the program in use, so p.Use() must come before either of these
// helpers.
void Uniform(ShaderProgram& p, const char* name, glm::vec3 v) { glUniform3fv(p.Uniform(name), 1, glm::value_ptr(v)); }
void Uniform(ShaderProgram& p, const char* name, const glm::mat4& m) {
  glUniformMatrix4fv(p.Uniform(name), 1, GL_FALSE, glm::value_ptr(m));
}
} // namespace

// Release makes GL calls for names still held, so the context must be current here unless Abandon
// has run first.
RenderDevice::~RenderDevice() { Release(); }

// Stops at the first program that fails to build and leaves the reason in error; what was built
// before it stays until Release. The glGen calls below overwrite the stored names, so run Release
// or Abandon before a second Init.
bool RenderDevice::Init(std::string& error) {
  if (!lit_.Build("lit", shaders::kLitVertex, shaders::kLitFragment, error)) return false;
  if (!sky_.Build("sky", shaders::kSkyVertex, shaders::kSkyFragment, error)) return false;
  if (!particle_.Build("particle", shaders::kParticleVertex, shaders::kParticleFragment, error)) return false;
  if (!ui_.Build("ui", shaders::kUiVertex, shaders::kUiFragment, error)) return false;
  // A sampler's unit is stored in its program, so setting it once is enough. The sky program has
  // no texture and is left out.
  for (ShaderProgram* p : {&lit_, &particle_, &ui_}) {
    p->Use();
    glUniform1i(p->Uniform("uTexture"), 0);
  }
  textures_.Init();
  glGenBuffers(1, &instanceBuffer_);
  glGenVertexArrays(1, &skyVao_);

  glGenVertexArrays(1, &particleVao_);
  glGenBuffers(1, &particleBuffer_);
  glGenBuffers(1, &quadIndexBuffer_);
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
  // The vertex array remembers its index buffer, so this binding has to happen while particleVao_
  // is bound. The vertex buffer is remembered by each glVertexAttribPointer call instead.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndexBuffer_);
  const auto pstride = static_cast<GLsizei>(sizeof(ParticleVertex));
  glEnableVertexAttribArray(shaders::kPosition);
  glVertexAttribPointer(shaders::kPosition, 3, GL_FLOAT, GL_FALSE, pstride,
                        reinterpret_cast<const void*>(offsetof(ParticleVertex, position)));
  glEnableVertexAttribArray(shaders::kUv);
  glVertexAttribPointer(shaders::kUv, 2, GL_FLOAT, GL_FALSE, pstride,
                        reinterpret_cast<const void*>(offsetof(ParticleVertex, uv)));
  glEnableVertexAttribArray(shaders::kColor);
  // Reads four bytes starting at r, so r, g, b and a must stay next to each other in
  // ParticleVertex. GL_TRUE maps 0..255 to 0..1 for the shader.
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
  glVertexAttribPointer(shaders::kPosition, 2, GL_FLOAT, GL_FALSE, ustride,
                        reinterpret_cast<const void*>(offsetof(ui::UiVertex, x)));
  glEnableVertexAttribArray(shaders::kUv);
  glVertexAttribPointer(shaders::kUv, 2, GL_FLOAT, GL_FALSE, ustride,
                        reinterpret_cast<const void*>(offsetof(ui::UiVertex, u)));
  glEnableVertexAttribArray(shaders::kColor);
  glVertexAttribPointer(shaders::kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, ustride,
                        reinterpret_cast<const void*>(offsetof(ui::UiVertex, r)));
  glBindVertexArray(0);

  softDot_ = TextureFactory::SoftDot();
  spark_ = TextureFactory::Spark();
  smoke_ = TextureFactory::SmokePuff();
  // Unit 0 is the one the samplers were pointed at above.
  glActiveTexture(GL_TEXTURE0);
  return true;
}

// Names are set to zero once deleted, so a second call finds none of these buffers or arrays to
// free. The quad capacity goes back to zero too, or EnsureQuadIndices would take a newly made,
// empty index buffer for a filled one.
void RenderDevice::Release() {
  lit_.Release();
  sky_.Release();
  particle_.Release();
  ui_.Release();
  meshes_.Release();
  textures_.Release();
  for (GLuint* b : {&instanceBuffer_, &particleBuffer_, &quadIndexBuffer_, &uiVertexBuffer_, &uiIndexBuffer_})
    if (*b) glDeleteBuffers(1, b), *b = 0;
  for (GLuint* a : {&skyVao_, &particleVao_, &uiVao_})
    if (*a) glDeleteVertexArrays(1, a), *a = 0;
  quadIndexCapacity_ = 0;
}

// Names from a lost context mean nothing any more, and deleting them in a new context could hit
// unrelated objects that got the same numbers. They are therefore only zeroed, which also leaves
// the destructor no buffers or arrays of this class to delete.
void RenderDevice::Abandon() {
  for (ShaderProgram* p : {&lit_, &sky_, &particle_, &ui_}) p->Abandon();
  meshes_.Abandon();
  textures_.Abandon();
  instanceBuffer_ = particleBuffer_ = quadIndexBuffer_ = uiVertexBuffer_ = uiIndexBuffer_ = 0;
  skyVao_ = particleVao_ = uiVao_ = 0;
  quadIndexCapacity_ = 0;
}

void RenderDevice::BeginFrame(int width, int height, glm::vec3 clearColor) {
  stats_ = {};
  glViewport(0, 0, width, height);
  // glClear respects the depth mask; with writes off the old depth values would survive into the
  // new frame.
  glDepthMask(GL_TRUE);
  glClearColor(clearColor.r, clearColor.g, clearColor.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Clears as the camera asks, then draws meshes before particles, because particles test against
// the depth the meshes leave behind. DepthOnly keeps the colours of earlier passes, so a second
// camera can draw on top of them.
void RenderDevice::DrawPass(const RenderPass& pass, const RenderSettings& settings, const FrameLight& light) {
  const CameraView& view = pass.view;
  glDepthMask(GL_TRUE);
  switch (view.clear) {
    case CameraClear::Sky:
      // Colour needs no clear here, as the sky is painted over it.
      glClear(GL_DEPTH_BUFFER_BIT);
      DrawSky(view, settings);
      break;
    case CameraClear::SolidColor:
      glClearColor(view.clearColor.r, view.clearColor.g, view.clearColor.b, view.clearColor.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClear::DepthOnly:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClear::Nothing:
      break;
  }
  DrawMeshes(pass, settings, light);
  DrawParticles(pass);
}

void RenderDevice::DrawSky(const CameraView& view, const RenderSettings& settings) {
  // With the depth test off GL writes no depth either, so the sky leaves the freshly cleared depth
  // as it is and hides no mesh.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  sky_.Use();
  Uniform(sky_, "uInverseViewProjection", glm::inverse(view.viewProjection));
  Uniform(sky_, "uCameraPosition", view.position);
  Uniform(sky_, "uSkyColor", settings.skyColor);
  // The horizon takes the fog colour so that distant fogged meshes blend into the sky behind them.
  Uniform(sky_, "uHorizonColor", settings.fogColor);
  glBindVertexArray(skyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;
}

// Uploads the matrices of the whole pass once, then issues one instanced draw per batch, each
// reading its own slice. Relies on RenderQueue having put opaque batches ahead of transparent
// ones.
void RenderDevice::DrawMeshes(const RenderPass& pass, const RenderSettings& settings, const FrameLight& light) {
  const auto& batches = pass.meshes.Batches();
  if (batches.empty()) return;
  const auto& instances = pass.meshes.Instances();
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  // Giving the buffer new storage lets the driver keep the old contents for draws still in flight
  // instead of waiting for them.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(glm::mat4)), instances.data(),
               GL_STREAM_DRAW);

  lit_.Use();
  Uniform(lit_, "uViewProjection", pass.view.viewProjection);
  Uniform(lit_, "uCameraPosition", pass.view.position);
  Uniform(lit_, "uLightDirection", light.direction);
  Uniform(lit_, "uLightColor", light.color);
  Uniform(lit_, "uAmbient", settings.ambientColor);
  Uniform(lit_, "uFogColor", settings.fogColor);
  // Three settings travel in one vector: start, end, and 1 or 0 for fog on or off.
  Uniform(lit_, "uFog", glm::vec3(settings.fogStart, settings.fogEnd, settings.fog ? 1.0f : 0.0f));
  const GLint colorLoc = lit_.Uniform("uColor");

  glEnable(GL_DEPTH_TEST);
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
    // This switch goes one way: an opaque batch after a transparent one would be drawn blended and
    // without depth writes.
    if (b.transparent && !blending) {
      blending = true;
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
    }
    const GpuMesh& gpu = meshes_.Get(b.mesh);
    // A batch whose submesh the GPU copy doesn't have is passed over rather than read out of
    // range.
    if (b.submesh >= gpu.submeshes.size()) continue;
    const SubMesh& sub = gpu.submeshes[b.submesh];
    if (sub.indexCount == 0) continue;
    if (&gpu != boundMesh) {
      glBindVertexArray(gpu.vao);
      boundMesh = &gpu;
    }
    // The instance attributes live in the mesh's vertex array, so they are pointed at this
    // batch's slice of the frame's instance buffer each time.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // GL ES 3 has no core draw call with a first instance, so the offset goes into the attribute
    // pointers. A matrix fills four slots, one per column: with firstInstance 10 the base is 640
    // bytes and column 2 starts at 672. Divisor 1 moves on once per instance instead of once per
    // vertex.
    const std::size_t base = std::size_t{b.firstInstance} * sizeof(glm::mat4);
    for (unsigned col = 0; col < 4; ++col) {
      const unsigned slot = shaders::kModel + col;
      glEnableVertexAttribArray(slot);
      glVertexAttribPointer(slot, 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat4),
                            reinterpret_cast<const void*>(base + col * sizeof(glm::vec4)));
      glVertexAttribDivisor(slot, 1);
    }
    textures_.Bind(b.texture, true);
    glUniform4f(colorLoc, b.color.r, b.color.g, b.color.b, b.color.a);
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(sub.indexCount), GL_UNSIGNED_INT,
                            reinterpret_cast<const void*>(std::size_t{sub.firstIndex} * sizeof(std::uint32_t)),
                            static_cast<GLsizei>(b.instanceCount));
    ++stats_.drawCalls;
  }
  glBindVertexArray(0);
  // Later depth clears need writes on again after transparent batches.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// Grows the shared index list, which is the same for any set of quads and so is rewritten only
// when too short. The first call for 10 quads makes room for 256; a later one for 300 makes room
// for 256 * 2 + 256 = 768.
void RenderDevice::EnsureQuadIndices(std::size_t quads) {
  if (quads <= quadIndexCapacity_) return;
  const std::size_t capacity = std::max<std::size_t>(quads, quadIndexCapacity_ * 2 + 256);
  std::vector<std::uint32_t> indices;
  indices.reserve(capacity * 6);
  // Two triangles share the diagonal from corner 0 to corner 2, so quad 1 gives 4, 5, 6 and 4, 6,
  // 7. This relies on the corner order that ParticleQueue writes.
  for (std::uint32_t q = 0; q < capacity; ++q) {
    const std::uint32_t v = q * 4;
    indices.insert(indices.end(), {v, v + 1, v + 2, v, v + 2, v + 3});
  }
  // The vertex array is bound first; otherwise the index buffer would be attached to whichever
  // array was bound before.
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndexBuffer_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  quadIndexCapacity_ = capacity;
}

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
  glEnable(GL_DEPTH_TEST);
  // Particles are hidden behind meshes but write no depth, so overlapping soft quads don't cut
  // holes in each other.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  for (const ParticleBatch& b : q.Batches()) {
    // Additive leaves the background at full strength and adds to it; the other mode covers it by
    // the particle's alpha.
    if (b.blend == ParticleBlend::Additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    else glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Any shape other than Spark or Smoke gets the soft dot.
    const ImagePtr& tex = b.shape == ParticleShape::Spark   ? spark_
                          : b.shape == ParticleShape::Smoke ? smoke_
                                                            : softDot_;
    textures_.Bind(tex, false);
    // The offset is in bytes: firstQuad 10 means 60 indices, or 240 bytes.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.quadCount * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(std::size_t{b.firstQuad} * 6 * sizeof(std::uint32_t)));
    ++stats_.drawCalls;
  }
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// Needs the viewport from BeginFrame. For a list laid out at 1280 by 720 on a larger screen,
// uScreen stays 1280 by 720, so x = 640 still falls in the middle.
void RenderDevice::DrawUi(const UiPacker& ui, int width, int height) {
  if (ui.Batches().empty()) return;
  // A list laid out for another size is stretched onto the screen rather than cut off.
  const float w = static_cast<float>(ui.Width() > 0 ? ui.Width() : width);
  const float h = static_cast<float>(ui.Height() > 0 ? ui.Height() : height);
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVertexBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui.Vertices().size() * sizeof(ui::UiVertex)),
               ui.Vertices().data(), GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIndexBuffer_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui.Indices().size() * sizeof(std::uint32_t)),
               ui.Indices().data(), GL_STREAM_DRAW);
  ui_.Use();
  glUniform2f(ui_.Uniform("uScreen"), w, h);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha gets its own factors so the target stays opaque: half-transparent UI over alpha 1 gives
  // 0.5 + 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Batches are drawn in list order with no depth test, so later ones cover earlier ones.
  for (const ui::UiBatch& b : ui.Batches()) {
    textures_.Bind(b.texture, false);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(std::size_t{b.firstIndex} * sizeof(std::uint32_t)));
    ++stats_.drawCalls;
  }
  glBindVertexArray(0);
  glDisable(GL_BLEND);
}

// Both caches are swept on frames 120, 240 and so on, which spreads the cost of looking through
// them.
void RenderDevice::EndFrame() {
  if (++frames_ % kSweepEvery != 0) return;
  meshes_.Sweep();
  textures_.Sweep();
}

// A size of zero or less returns false and leaves out alone; a failed read returns false after out
// has already been replaced.
bool RenderDevice::ReadPixels(int width, int height, Image& out) const {
  if (width <= 0 || height <= 0) return false;
  out = Image(width, height);
  // Errors left by earlier calls are drained so the check after the read speaks for this read
  // alone.
  while (glGetError() != GL_NO_ERROR) {
  }
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
  if (glGetError() != GL_NO_ERROR) return false;
  // GL rows run bottom to top; pictures run top to bottom.
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> tmp(row);
  // Swaps rows from both ends towards the middle; with height 5, rows 0 and 4 and rows 1 and 3
  // trade places and row 2 stays.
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
