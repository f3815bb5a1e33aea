/*
 * Runs a frame from the lists of live components to the screen. Render makes sure of a GL device,
 * prepares passes, shadow casters and UI on the CPU, then hands them to the device in drawing
 * order. Components come and go through Track and Untrack, while Rescan picks up those already in
 * a scene. Preparation needs no device, so the planned counts are there even when nothing can be
 * drawn. The context remembered with the device decides whether its GL objects are freed or just
 * forgotten.
 */
#include "render/Renderer.hpp"

#include <SDL.h>

#if defined(__EMSCRIPTEN__)
#include <emscripten/em_js.h>
#include <emscripten/html5.h>
#endif

#include <algorithm>
#include <cstdint>

#include "core/DebugLog.hpp"
#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "core/Transform.hpp"
#include "render/Camera.hpp"
#include "render/Gl.hpp"
#include "render/Light.hpp"
#include "render/MeshRenderer.hpp"
#include "render/ParticleEmitter.hpp"
#include "render/RenderDevice.hpp"

namespace sp {

namespace {
// The GL context current on this thread. SDL built for the browser keeps no current context
// of its own (it has no thread-local storage there); the browser's WebGL binding knows it.
void* CurrentContext() {
#if defined(__EMSCRIPTEN__)
  // The browser's handle is a number, not an address; it is carried as a pointer only to be
  // compared, never dereferenced.
  return reinterpret_cast<void*>(static_cast<std::intptr_t>(emscripten_webgl_get_current_context()));
#else
  return SDL_GL_GetCurrentContext();
#endif
}
#if defined(__EMSCRIPTEN__)
// A browser names itself ("WebKit WebGL") where a native driver names the GPU; the debug
// extension, where the browser offers it, names what draws underneath (SwiftShader, a GPU).
// Written into `out` (at most `size` bytes with the end mark); 0 when the browser does not say.
EM_JS(int, UnmaskedRendererName, (char* out, int size), {
  try {
    var info = GLctx.getExtension('WEBGL_debug_renderer_info');
    if (!info) return 0;
    var name = GLctx.getParameter(info.UNMASKED_RENDERER_WEBGL);
    if (!name) return 0;
    stringToUTF8(name, out, size);
    return 1;
  } catch (e) {
    return 0;
  }
});
#endif

// What draws the pictures, as the GL context reports it.
std::string GlRendererString() {
#if defined(__EMSCRIPTEN__)
  char unmasked[256] = {};
  if (UnmaskedRendererName(unmasked, static_cast<int>(sizeof unmasked))) return unmasked;
#endif
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  // glGetString may answer null, from which a std::string must not be built.
  return name ? name : "";
}
} // namespace

Renderer::Renderer(Engine& engine) : engine_(engine) {}

Renderer::~Renderer() {
  if (!device_) return;
  // Without its context the GL objects are already gone; touching them would be an error.
  if (CurrentContext() != context_) device_->Abandon();
  device_.reset();
}

// The renderer stays usable afterwards: with device_ empty, the next Render that finds a current
// context builds a new device.
void Renderer::ReleaseGpu() {
  if (device_ && CurrentContext() == context_) device_->Release();
  else if (device_) device_->Abandon();
  device_.reset();
}

void Renderer::Track(MeshRenderer& r) { renderers_.Add(r); }
void Renderer::Untrack(MeshRenderer& r) { renderers_.Remove(r); }
void Renderer::Track(Camera& c) { cameras_.Add(c); }
void Renderer::Untrack(Camera& c) { cameras_.Remove(c); }
void Renderer::Track(Light& l) { lights_.Add(l); }
void Renderer::Untrack(Light& l) { lights_.Remove(l); }
void Renderer::Track(ParticleEmitter& e) { emitters_.Add(e); }
void Renderer::Untrack(ParticleEmitter& e) { emitters_.Remove(e); }

void Renderer::SetViewport(int width, int height) {
  // At least 1 each way, so a window of height 0 cannot make the aspect ratio divide by zero.
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
}

void Renderer::Animate(double dt) {
  const auto step = static_cast<float>(dt);
  emitters_.ForEach([step](ParticleEmitter& e) {
    if (e.isActiveAndEnabled()) e.Simulate(step);
  });
}

void Renderer::SceneLoaded(Scene& scene) {
  Rescan(scene);
  scanned_ = true;
}

// May meet components that have already listed themselves; the registry's Add ignores those, so a
// scan can be repeated without duplicates.
void Renderer::Rescan(Scene& scene) {
  for (const auto& object : scene.Objects()) {
    if (!object->activeInHierarchy() || object->IsDestroying()) continue;
    for (const auto& c : object->Components()) {
      if (!c->isActiveAndEnabled()) continue;
      if (auto* r = dynamic_cast<MeshRenderer*>(c.get())) renderers_.Add(*r);
      else if (auto* cam = dynamic_cast<Camera*>(c.get())) cameras_.Add(*cam);
      else if (auto* l = dynamic_cast<Light*>(c.get())) lights_.Add(*l);
      else if (auto* e = dynamic_cast<ParticleEmitter*>(c.get())) emitters_.Add(*e);
    }
  }
}

void Renderer::PrepareFrame() {
  if (!scanned_) {
    Rescan(engine_.scene());
    scanned_ = true;
  }
  rendererScratch_.clear();
  // Taken unfiltered, since Collect does the filtering and counts what it skips. The scratch lists
  // hold plain pointers, which is why they are refilled every frame.
  renderers_.ForEach([this](MeshRenderer& r) { rendererScratch_.push_back(&r); });
  emitterScratch_.clear();
  emitters_.ForEach([this](ParticleEmitter& e) { emitterScratch_.push_back(&e); });
  cameraScratch_.clear();
  cameras_.ForEach([this](Camera& c) {
    if (c.isActiveAndEnabled()) cameraScratch_.push_back(&c);
  });
  std::sort(cameraScratch_.begin(), cameraScratch_.end(), [](const Camera* a, const Camera* b) {
    // Passes are drawn in this order, so a camera of greater depth draws later; the serial keeps
    // ties stable from frame to frame.
    if (a->depth != b->depth) return a->depth < b->depth;
    return a->gameObject().Serial() < b->gameObject().Serial();
  });

  // The strongest light is the sun; ties go to the first made.
  light_ = FrameLight{};
  float best = 0.0f;
  std::uint64_t bestSerial = 0;
  lights_.ForEach([&](Light& l) {
    if (!l.isActiveAndEnabled()) return;
    // Strength is the intensity times the brightest channel: intensity 2 with colour (0.5, 0.25,
    // 0.1) gives 1.0 and ties with a white light of intensity 1, so the lower serial wins. As best
    // starts at 0, a black light never becomes the sun.
    const float strength = l.intensity * std::max({l.color.r, l.color.g, l.color.b});
    const std::uint64_t serial = l.gameObject().Serial();
    if (strength > best || (strength == best && strength > 0.0f && serial < bestSerial)) {
      best = strength;
      bestSerial = serial;
      light_.direction = l.Direction();
      light_.color = l.color * l.intensity;
    }
  });

  // Poses and boxes once for every pass and cascade.
  const std::size_t skipped = RenderQueue::Collect(rendererScratch_, drawables_);
  const QualityProfile& profile = ProfileOf(Quality());
  const bool sunlit = light_.color.r + light_.color.g + light_.color.b > 0.0f;
  const float aspect = static_cast<float>(width_) / static_cast<float>(height_);
  // The array only grows, so the queues in it are reused between frames. Entries from passCount_
  // on are left over from earlier frames and must not be read.
  if (passes_.size() < cameraScratch_.size()) passes_.resize(cameraScratch_.size());
  passCount_ = cameraScratch_.size();
  for (std::size_t i = 0; i < passCount_; ++i) {
    RenderPass& pass = passes_[i];
    pass.view = cameraScratch_[i]->TakeView(aspect);
    // With the default fog end of 400 metres, low draws to 340 and medium to 600; high has scale 0
    // and gets the 1e30 that stands for no limit.
    const float sight = settings_.fog ? settings_.fogEnd : pass.view.farClip;
    pass.view.drawDistance = profile.drawDistanceScale > 0.0f ? sight * profile.drawDistanceScale : 1e30f;
    pass.meshes.Build(pass.view, drawables_, rendererScratch_.size(), skipped);
    pass.particles.Build(pass.view, emitterScratch_);
    // Passes are reused, so without this the cascades of an earlier frame would still count once
    // the sun or the shadows are off.
    pass.shadows.count = 0;
    if (sunlit && profile.shadowCascades > 0)
      pass.shadows.Fit(pass.view, light_.direction, profile.shadowCascades, profile.shadowMapSize,
                       profile.shadowDistance);
    for (int c = 0; c < ShadowCascades::kMaxCascades; ++c) {
      RenderQueue& casters = pass.casters[static_cast<std::size_t>(c)];
      // Cascades beyond the count may still hold an earlier frame's batches. Building from an
      // empty span clears them; the zero matrix is never tested against a box.
      if (c < pass.shadows.count)
        casters.BuildCasters(pass.shadows.lightViewProjection[static_cast<std::size_t>(c)], drawables_);
      else if (!casters.Batches().empty()) casters.BuildCasters(glm::mat4(0.0f), {});
    }
  }

  const ui::UiDrawList* list = uiSource_ ? uiSource_() : nullptr;
  if (list) ui_.Pack(*list);
  else ui_.Clear();
}

void Renderer::EnsureDevice() {
  // A failed build is remembered, so it is neither retried nor logged every frame. A missing
  // context is not a failure and is looked for again on the next frame.
  if (device_ || deviceFailed_) return;
  void* ctx = CurrentContext();
  if (!ctx) return;
  auto device = std::make_unique<RenderDevice>();
  std::string error;
  if (!device->Init(error)) {
    LogError("renderer: cannot build the GL programs: {}", error);
    // The context is still current here, so whatever Init managed to create can be freed.
    device->Release();
    deviceFailed_ = true;
    return;
  }
  device_ = std::move(device);
  context_ = ctx;
  glRenderer_ = GlRendererString();
  // Has to be set before the log line below, whose Quality() falls back on it.
  softwareGl_ = IsSoftwareRenderer(glRenderer_);
  Log("graphics: {} ({}), {}, quality {}", glRenderer_, softwareGl_ ? "software" : "hardware",
      device_->HdrAvailable() ? "RGBA16F target at medium and high" : "no RGBA16F target", QualityName(Quality()));
}

// An override beats the player's choice, and the choice beats the default for the kind of GPU.
RenderQuality Renderer::Quality() const {
  if (override_) return *override_;
  if (choice_) return *choice_;
  return softwareGl_ ? RenderQuality::Low : RenderQuality::High;
}

bool Renderer::HdrTarget() const { return device_ && device_->DrewHdr(); }

std::size_t Renderer::DrawCalls() const { return device_ ? device_->Stats().drawCalls : 0; }

// Counts from the prepared data, so it works without a device. One sky camera with 10 mesh and 2
// particle batches, two cascades of 4 batches and 3 UI batches gives 3 + 12 + 1 + 8 = 24. The
// full-screen steps of FinishScene are not included.
std::size_t Renderer::PlannedDrawCalls() const {
  std::size_t draws = ui_.Batches().size();
  for (std::size_t i = 0; i < passCount_; ++i) {
    const RenderPass& pass = passes_[i];
    draws += pass.meshes.Batches().size() + pass.particles.Batches().size();
    if (pass.view.clear == CameraClear::Sky) ++draws;
    for (int c = 0; c < pass.shadows.count; ++c) draws += pass.casters[static_cast<std::size_t>(c)].Batches().size();
  }
  return draws;
}

void Renderer::Render() {
  // The device first: whether the GPU is a software one picks the quality this frame prepares.
  EnsureDevice();
  PrepareFrame();
  // Checked only after the preparation, so passes and their counts are fresh even without a GL
  // context.
  if (!device_) return;
  const QualityProfile& profile = ProfileOf(Quality());
  device_->SetTime(static_cast<float>(engine_.time().time()));
  device_->BeginFrame(width_, height_, settings_, profile);
  for (std::size_t i = 0; i < passCount_; ++i) device_->DrawPass(passes_[i], settings_, light_, profile);
  device_->FinishScene(profile, settings_);
  // Drawn after FinishScene, so glow and tone mapping leave the UI's colours alone.
  device_->DrawUi(ui_, width_, height_);
  device_->EndFrame();
}

// Reads at the current viewport size. Call it after Render and before the buffers are swapped, as
// a swap leaves the back buffer's content undefined.
bool Renderer::ReadPixels(Image& out) {
  if (!device_) return false;
  return device_->ReadPixels(width_, height_, out);
}

} // namespace sp
