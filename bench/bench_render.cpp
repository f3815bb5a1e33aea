// CPU cost of preparing a frame for the GPU: gathering, culling, sorting and batching the
// mesh renderers, building particle quads and packing a full-screen UI list. Target: under
// 2 ms per frame for 2000 drawn objects plus ~300 UI quads. And the game's busiest level as
// the player sees it at 1920x1080, shadow cascades included, at each quality: target under
// 1 ms per frame and at most 400 draw calls.

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "BenchWorld.hpp"
#include "BusiestLevel.hpp"
#include "app/Game.hpp"
#include "app/Options.hpp"
#include "core/DebugLog.hpp"
#include "core/Engine.hpp"
#include "core/Scene.hpp"
#include "core/Transform.hpp"
#include "frontend/GameSettings.hpp"
#include "level/Game_Manager.hpp"
#include "level/LevelTables.hpp"
#include "player/SoldierHealth.hpp"
#include "render/Camera.hpp"
#include "render/Gl.hpp"
#include "render/MeshFactory.hpp"
#include "render/MeshRenderer.hpp"
#include "render/ParticleEmitter.hpp"
#include "render/ParticlePresets.hpp"
#include "render/Renderer.hpp"
#include "render/TextureFactory.hpp"
#include "store/Prefs.hpp"
#include "ui/UiSystem.hpp"

namespace {

constexpr int kMeshes = 6;
constexpr int kLooks = 12;
constexpr int kUiQuads = 300;

void BuildScene(sp::Scene& s, int drawn, int hidden, int emitters) {
  s.CreateObject("Camera").AddComponent<sp::Camera>().farClipPlane = 1000.0f;
  const sp::MeshPtr meshes[kMeshes] = {sp::MeshFactory::Cube(),    sp::MeshFactory::Sphere(),
                                       sp::MeshFactory::Capsule(), sp::MeshFactory::Cylinder(),
                                       sp::MeshFactory::Cone(),    sp::MeshFactory::Cube({2, 1, 4})};
  std::vector<sp::Material> looks;
  const sp::ImagePtr white = sp::TextureFactory::White();
  for (int i = 0; i < kLooks; ++i)
    looks.emplace_back(glm::vec4(static_cast<float>(i) / kLooks, 1.0f, 1.0f, 1.0f), i % 2 == 0 ? white : nullptr);
  // Drawn objects fill a block in front of the camera; hidden ones sit behind it.
  for (int i = 0; i < drawn + hidden; ++i) {
    sp::GameObject& o = s.CreateObject("Thing");
    const float x = static_cast<float>(i % 40) - 20.0f, y = static_cast<float>((i / 40) % 10) - 5.0f;
    const float z = 30.0f + static_cast<float>(i / 400) * 3.0f;
    o.transform().SetPosition({x * 1.5f, y * 1.5f, i < drawn ? z : -z});
    o.AddComponent<sp::MeshRenderer>(meshes[i % kMeshes], std::vector<sp::Material>{looks[(i / kMeshes) % kLooks]});
  }
  for (int i = 0; i < emitters; ++i) {
    sp::GameObject& o = s.CreateObject("Smoke");
    o.transform().SetPosition({static_cast<float>(i) * 2.0f - 10.0f, 0.0f, 20.0f});
    o.AddComponent<sp::ParticleEmitter>(sp::ParticlePresets::Smoke());
  }
}

sp::ui::UiDrawList FullScreenUi() {
  sp::ui::UiDrawList list;
  list.width = 1280;
  list.height = 720;
  const auto atlas = std::make_shared<sp::Image>(512, 512);
  for (int q = 0; q < kUiQuads; ++q) {
    const float x = static_cast<float>(q % 20) * 64.0f, y = static_cast<float>(q / 20) * 48.0f;
    const auto base = static_cast<std::uint32_t>(list.vertices.size());
    list.vertices.push_back({x, y, 0, 0});
    list.vertices.push_back({x + 60, y, 1, 0});
    list.vertices.push_back({x + 60, y + 44, 1, 1});
    list.vertices.push_back({x, y + 44, 0, 1});
    const auto first = static_cast<std::uint32_t>(list.indices.size());
    list.indices.insert(list.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    // Text and panels alternate in runs, as a HUD does.
    list.batches.push_back({(q / 5) % 2 == 0 ? atlas : nullptr, first, 6});
  }
  return list;
}

struct World {
  World(int drawn, int hidden, int emitters)
      : ui(FullScreenUi()),
        bench([=](sp::Scene& s) { BuildScene(s, drawn, hidden, emitters); },
              [this](sp::Engine& e) {
                renderer = &static_cast<sp::Renderer&>(e.AddSystem(std::make_unique<sp::Renderer>(e)));
                renderer->SetViewport(1280, 720);
                renderer->SetUiSource([this] { return &ui; });
              }) {
    for (int i = 0; i < 120; ++i) bench.engine().Step(1.0 / 60.0); // let the smoke fill up
  }
  sp::ui::UiDrawList ui;
  sp::Renderer* renderer = nullptr;
  // Declared last: its constructor sets renderer, which must hold its default by then, and the
  // renderer reads ui until the engine goes.
  sp::bench::BenchWorld bench;
};

// The whole CPU half of a frame: every camera's queue, particle quads and the UI.
void BM_PrepareFrame(benchmark::State& state) {
  const int drawn = static_cast<int>(state.range(0));
  World w(drawn, drawn / 4, 10);
  for (auto _ : state) {
    w.renderer->PrepareFrame();
    benchmark::DoNotOptimize(w.renderer->Passes().data());
  }
  const auto& pass = w.renderer->Passes()[0];
  state.counters["drawn"] = static_cast<double>(pass.meshes.Stats().drawn);
  state.counters["culled"] = static_cast<double>(pass.meshes.Stats().culled);
  state.counters["batches"] = static_cast<double>(pass.meshes.Batches().size());
  state.counters["particles"] = static_cast<double>(pass.particles.QuadCount());
  state.counters["uiBatches"] = static_cast<double>(w.renderer->Ui().Batches().size());
}
BENCHMARK(BM_PrepareFrame)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMicrosecond);

// The mesh queue alone, for 2000 drawn objects.
void BM_RenderQueueBuild(benchmark::State& state) {
  World w(2000, 500, 0);
  w.renderer->PrepareFrame();
  std::vector<sp::MeshRenderer*> all = w.bench.scene().FindObjectsOfType<sp::MeshRenderer>();
  const sp::CameraView view = w.renderer->Passes()[0].view;
  sp::RenderQueue queue;
  for (auto _ : state) {
    queue.Build(view, all);
    benchmark::DoNotOptimize(queue.Batches().data());
  }
  state.counters["batches"] = static_cast<double>(queue.Batches().size());
}
BENCHMARK(BM_RenderQueueBuild)->Unit(benchmark::kMicrosecond);

// Packing the UI list alone.
void BM_UiPack(benchmark::State& state) {
  const sp::ui::UiDrawList list = FullScreenUi();
  sp::UiPacker packer;
  for (auto _ : state) {
    packer.Pack(list);
    benchmark::DoNotOptimize(packer.Indices().data());
  }
  state.counters["batches"] = static_cast<double>(packer.Batches().size());
}
BENCHMARK(BM_UiPack)->Unit(benchmark::kMicrosecond);

// Simulating particles (the Animate step) for 10 busy smoke columns.
void BM_ParticleSimulate(benchmark::State& state) {
  World w(0, 0, 10);
  for (auto _ : state) w.renderer->Animate(1.0 / 60.0);
}
BENCHMARK(BM_ParticleSimulate)->Unit(benchmark::kMicrosecond);

using sp::bench::BusiestLevel;

// The renderer's CPU half for the player's view of the busiest level: gathering, culling,
// sorting and batching the camera's pass and every shadow cascade, particles and the HUD.
// Argument: the quality (0 low, 1 medium, 2 high). Counters: the draw calls the frame asks for
// (mesh batches of the pass and the cascades, the sky, particles, UI), and what was drawn.
// With `gl`, a hidden window's GL ES 3 context is current and each iteration is a whole
// Render(): the CPU half and then the GL calls (uniforms, buffer uploads, binds, draws). The
// GPU's own work is waited for outside the timing (glFinish while the clock is stopped); on a
// software rasteriser the draws still include its vertex work and binning, so the figure is
// an upper bound of what the renderer's own code costs.
void BusiestLevelView(benchmark::State& state, bool gl) {
  static std::atomic<int> counter{0};
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("sp-bench-render-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  sp::DebugLog::Get().SetStderr(false);
  const auto quality = static_cast<sp::RenderQuality>(state.range(0));
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  if (gl) {
    if ((!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      state.SkipWithError("no display for a GL context (run under xvfb-run)");
      return;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window = SDL_CreateWindow("bench", 0, 0, 1920, 1080, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
      if (window) SDL_DestroyWindow(window);
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      state.SkipWithError("no GL ES 3 context");
      return;
    }
  }
  {
    app::Options options;
    options.headless = true;
    options.dataDir = dir / "data";
    options.cacheDir = dir / "cache";
    options.seed = 7;
    app::Game game(options);
    sp::Engine& engine = game.engine();
    auto& renderer = static_cast<sp::Renderer&>(engine.AddSystem(std::make_unique<sp::Renderer>(engine)));
    renderer.SetViewport(1920, 1080);
    sp::ui::UiDrawList hud;
    auto* uiSystem = engine.System<sp::ui::UiSystem>();
    if (uiSystem) uiSystem->SetScreenSize(1920, 1080);
    renderer.SetUiSource([&] {
      if (uiSystem) uiSystem->BuildDrawList(hud);
      return &hud;
    });
    frontend::GameSettings::Of(engine)->SetQualityOverride(quality);
    const int level = BusiestLevel();
    sp::Prefs::SetInt("LevelNo", level);
    if (!engine.LoadSceneNow(1)) {
      state.SkipWithError("the gameplay scene did not load");
      return;
    }
    const auto keepAlive = [&] {
      if (auto* h = engine.scene().FindObjectOfType<player::SoldierHealth>()) h->health = 1e9f;
    };
    for (int f = 0; f < 60; ++f) {
      keepAlive();
      engine.Step(app::kVirtualFrame);
    }
    if (level::Game_Manager* manager = level::Game_Manager::Instance.Get())
      for (int w = 0; w < level::PlayTable()[static_cast<std::size_t>(level)].waves; ++w) manager->Call_Next_Wave();
    for (int f = 0; f < 300; ++f) {
      keepAlive();
      engine.Step(app::kVirtualFrame);
    }
    if (gl) {
      renderer.Render(); // the first frame uploads every mesh and picture
      glFinish();
      for (auto _ : state) {
        renderer.Render();
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
      }
      state.counters["glDrawCalls"] = static_cast<double>(renderer.DrawCalls());
    } else {
      for (auto _ : state) {
        renderer.PrepareFrame();
        benchmark::DoNotOptimize(renderer.Passes().data());
      }
    }
    const sp::RenderPass& pass = renderer.Passes()[0];
    std::size_t casters = 0;
    for (int c = 0; c < pass.shadows.count; ++c) casters += pass.casters[static_cast<std::size_t>(c)].Batches().size();
    state.counters["drawCalls"] = static_cast<double>(renderer.PlannedDrawCalls());
    state.counters["passBatches"] = static_cast<double>(pass.meshes.Batches().size());
    state.counters["shadowBatches"] = static_cast<double>(casters);
    state.counters["renderers"] = static_cast<double>(renderer.TrackedRenderers());
    state.counters["drawn"] = static_cast<double>(pass.meshes.Stats().drawn);
    state.counters["cascades"] = static_cast<double>(pass.shadows.count);
    state.SetLabel(fmt::format("level {} at {}", level, sp::QualityName(quality)));
  }
  if (gl) {
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

void BM_BusiestLevelView(benchmark::State& state) { BusiestLevelView(state, false); }
BENCHMARK(BM_BusiestLevelView)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
void BM_BusiestLevelViewGl(benchmark::State& state) { BusiestLevelView(state, true); }
BENCHMARK(BM_BusiestLevelViewGl)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
