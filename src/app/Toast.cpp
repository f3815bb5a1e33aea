/*
 * Shows a text over the current scene and takes it down again. ShowToast removes earlier notices,
 * then builds a canvas whose Toast component holds the deadline; Update compares that deadline
 * with the unscaled clock and destroys the canvas.
 */
#include "app/Toast.hpp"

#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "scenes/UiFactory.hpp"
#include "ui/Canvas.hpp"
#include "ui/Text.hpp"

namespace app {

namespace {
// Above every screen and pop-up of both scenes.
constexpr int kToastSortOrder = 1000;
constexpr glm::vec4 kToastColor{0.05f, 0.07f, 0.05f, 0.85f};
} // namespace

void Toast::Reflect(sp::TypeBuilder<Toast>& t) { t.Field("until", &Toast::until); }

void Toast::Update() {
  if (engine().time().unscaledTime() >= until) scene().Destroy(gameObject());
}

void ShowToast(sp::Engine& engine, const std::string& text) {
  sp::Scene& scene = engine.scene();
  for (Toast* old : scene.FindObjectsOfType<Toast>()) scene.Destroy(old->gameObject());
  sp::GameObject& canvas = scenes::UiFactory::Canvas(scene, "Toast", kToastSortOrder);
  // The deadline is absolute: shown at 12.0, the notice goes in the first update at 15.0 or later.
  canvas.AddComponent<Toast>().until = engine.time().unscaledTime() + Toast::kSeconds;
  sp::GameObject& panel =
      scenes::UiFactory::Panel(scene, "Panel", canvas, {0.5f, 0.0f}, {1100, 56}, {0, 70}, kToastColor);
  scenes::UiFactory::Label(scene, "Text", panel, text, 24, {0.5f, 0.5f}, {1080, 50});
}

} // namespace app
