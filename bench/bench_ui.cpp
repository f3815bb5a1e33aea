// UI costs per frame: the draw list of a full-screen menu of about 300 elements with 40
// texts (layout, tints, canvas groups, glyph quads), a pointer hit test on it, and a frame
// whose texts all change so every layout is redone. Target: well under 1 ms for the draw list.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchWorld.hpp"
#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "ui/Button.hpp"
#include "ui/Canvas.hpp"
#include "ui/CanvasGroup.hpp"
#include "ui/Image.hpp"
#include "ui/RectTransform.hpp"
#include "ui/Text.hpp"
#include "ui/UiSystem.hpp"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kPanels = 10;
constexpr int kButtonsPerPanel = 4; // each with a label: 40 texts
constexpr int kIconsPerPanel = 24;

sp::GameObject& Rect(sp::Scene& s, const std::string& name, sp::GameObject& parent, float x, float y, float w,
                     float h) {
  sp::GameObject& o = s.CreateObject(name, &parent.transform());
  auto& rt = o.AddComponent<sp::ui::RectTransform>();
  rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
  rt.anchoredPosition = {x, y};
  rt.sizeDelta = {w, h};
  return o;
}

// 10 panels in a 5x2 grid, each: a background, 24 icons (a few on a sprite sheet), 4 buttons
// with labels; about 300 elements in all.
void BuildMenu(sp::Scene& s, int& elements) {
  auto sheet = std::make_shared<sp::Image>(256, 256);
  sp::GameObject& canvas = s.CreateObject("Canvas");
  canvas.AddComponent<sp::ui::RectTransform>();
  canvas.AddComponent<sp::ui::Canvas>();
  sp::GameObject& back = Rect(s, "Back", canvas, 0, 0, 1280, 720);
  back.AddComponent<sp::ui::Image>().color = {0.1f, 0.1f, 0.1f, 1};
  elements = 1;
  for (int p = 0; p < kPanels; ++p) {
    const float px = 10.0f + static_cast<float>(p % 5) * 254.0f, py = 10.0f + static_cast<float>(p / 5) * 355.0f;
    sp::GameObject& panel = Rect(s, "Panel" + std::to_string(p), canvas, px, py, 244, 345);
    panel.AddComponent<sp::ui::Image>().color = {0.2f, 0.3f, 0.2f, 0.9f};
    panel.AddComponent<sp::ui::CanvasGroup>().alpha = 0.95f;
    ++elements;
    for (int i = 0; i < kIconsPerPanel; ++i) {
      auto& icon = Rect(s, "Icon", panel, 4.0f + static_cast<float>(i % 6) * 40.0f,
                        180.0f + static_cast<float>(i / 6) * 40.0f, 36, 36)
                       .AddComponent<sp::ui::Image>();
      if (i % 8 == 0) icon.sprite = std::make_shared<sp::ui::Sprite>(sp::ui::Sprite{sheet, 0, 0, 32, 32, {0.5f, 0.5f}});
      ++elements;
    }
    for (int b = 0; b < kButtonsPerPanel; ++b) {
      sp::GameObject& button = Rect(s, "Button", panel, 10, 10.0f + static_cast<float>(b) * 42.0f, 224, 38);
      button.AddComponent<sp::ui::Image>();
      button.AddComponent<sp::ui::Button>();
      auto& label = Rect(s, "Label", button, 0, 0, 224, 38).AddComponent<sp::ui::Text>();
      label.text = "Mission " + std::to_string(p * kButtonsPerPanel + b + 1) + " - Enemy's Den";
      label.fontSize = 20;
      label.alignment = sp::ui::TextAnchor::MiddleCenter;
      elements += 2;
    }
  }
}

class UiWorld {
public:
  UiWorld()
      : bench_([this](sp::Scene& s) { BuildMenu(s, elements_); },
               [this](sp::Engine& e) {
                 ui_ = &static_cast<sp::ui::UiSystem&>(e.AddSystem(std::make_unique<sp::ui::UiSystem>()));
               }) {
    bench_.engine().Step(kFrame);
  }

  sp::ui::UiSystem& ui() { return *ui_; }
  sp::Scene& scene() { return bench_.scene(); }
  [[nodiscard]] int elements() const { return elements_; }

private:
  sp::ui::UiSystem* ui_ = nullptr;
  int elements_ = 0;
  // Declared last: its constructor sets the members above, which must hold their defaults by then.
  sp::bench::BenchWorld bench_;
};

void BM_UiDrawList(benchmark::State& state) {
  UiWorld world;
  sp::ui::UiDrawList list;
  world.ui().BuildDrawList(list); // glyphs are baked once, outside the timed loop
  for (auto _ : state) {
    world.ui().BuildDrawList(list);
    benchmark::DoNotOptimize(list.vertices.data());
  }
  state.counters["elements"] = world.elements();
  state.counters["quads"] = static_cast<double>(list.vertices.size() / 4);
  state.counters["batches"] = static_cast<double>(list.batches.size());
}
BENCHMARK(BM_UiDrawList)->Unit(benchmark::kMicrosecond);

void BM_UiDrawListTextsChanging(benchmark::State& state) {
  UiWorld world;
  sp::ui::UiDrawList list;
  world.ui().BuildDrawList(list);
  auto texts = world.scene().FindObjectsOfType<sp::ui::Text>();
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    for (auto* t : texts) t->text = "Score " + std::to_string(frame % 1000);
    world.ui().BuildDrawList(list);
    benchmark::DoNotOptimize(list.vertices.data());
  }
  state.counters["texts"] = static_cast<double>(texts.size());
}
BENCHMARK(BM_UiDrawListTextsChanging)->Unit(benchmark::kMicrosecond);

void BM_UiRaycast(benchmark::State& state) {
  UiWorld world;
  float x = 0;
  for (auto _ : state) {
    x = x > 1270 ? 0 : x + 7;
    benchmark::DoNotOptimize(world.ui().Raycast({x, 360}));
  }
}
BENCHMARK(BM_UiRaycast)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
