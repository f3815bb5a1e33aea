#include "render/Renderer.hpp"

#include <SDL.h>

#if defined(__EMSCRIPTEN__)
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
  return reinterpret_cast<void*>(static_cast<std::intptr_t>(emscripten_webgl_get_current_context()));
#else
  return SDL_GL_GetCurrentContext();
#endif
}
} // namespace

Renderer::Renderer(Engine& engine) : engine_(engine) {}

Renderer::~Renderer() {
  if (!device_) return;
  // Without its context the GL objects are already gone; touching them would be an error.
  if (CurrentContext() != context_) device_->Abandon();
  device_.reset();
}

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
  renderers_.ForEach([this](MeshRenderer& r) { rendererScratch_.push_back(&r); });
  emitterScratch_.clear();
  emitters_.ForEach([this](ParticleEmitter& e) { emitterScratch_.push_back(&e); });
  cameraScratch_.clear();
  cameras_.ForEach([this](Camera& c) {
    if (c.isActiveAndEnabled()) cameraScratch_.push_back(&c);
  });
  std::sort(cameraScratch_.begin(), cameraScratch_.end(), [](const Camera* a, const Camera* b) {
    if (a->depth != b->depth) return a->depth < b->depth;
    return a->gameObject().Serial() < b->gameObject().Serial();
  });

  // The strongest light is the sun; ties go to the first made.
  light_ = FrameLight{};
  float best = 0.0f;
  std::uint64_t bestSerial = 0;
  lights_.ForEach([&](Light& l) {
    if (!l.isActiveAndEnabled()) return;
    const float strength = l.intensity * std::max({l.color.r, l.color.g, l.color.b});
    const std::uint64_t serial = l.gameObject().Serial();
    if (strength > best || (strength == best && strength > 0.0f && serial < bestSerial)) {
      best = strength;
      bestSerial = serial;
      light_.direction = l.Direction();
      light_.color = l.color * l.intensity;
    }
  });

  const float aspect = static_cast<float>(width_) / static_cast<float>(height_);
  if (passes_.size() < cameraScratch_.size()) passes_.resize(cameraScratch_.size());
  passCount_ = cameraScratch_.size();
  for (std::size_t i = 0; i < passCount_; ++i) {
    RenderPass& pass = passes_[i];
    pass.view = cameraScratch_[i]->TakeView(aspect);
    pass.meshes.Build(pass.view, rendererScratch_);
    pass.particles.Build(pass.view, emitterScratch_);
  }

  const ui::UiDrawList* list = uiSource_ ? uiSource_() : nullptr;
  if (list) ui_.Pack(*list);
  else ui_.Clear();
}

void Renderer::EnsureDevice() {
  if (device_ || deviceFailed_) return;
  void* ctx = CurrentContext();
  if (!ctx) return;
  auto device = std::make_unique<RenderDevice>();
  std::string error;
  if (!device->Init(error)) {
    LogError("renderer: cannot build the GL programs: {}", error);
    device->Release();
    deviceFailed_ = true;
    return;
  }
  device_ = std::move(device);
  context_ = ctx;
}

void Renderer::Render() {
  PrepareFrame();
  EnsureDevice();
  if (!device_) return;
  device_->BeginFrame(width_, height_, settings_.fogColor);
  for (std::size_t i = 0; i < passCount_; ++i) device_->DrawPass(passes_[i], settings_, light_);
  device_->DrawUi(ui_, width_, height_);
  device_->EndFrame();
}

bool Renderer::ReadPixels(Image& out) {
  if (!device_) return false;
  return device_->ReadPixels(width_, height_, out);
}

} // namespace sp
