/*
 * Fills the menu scene in three steps: it hands the renderer the desert look, places a still
 * backdrop of ground, soldiers, a tank and crates in front of a fixed camera, then lays the title
 * and buttons over it on a canvas. Nothing here handles a click. The buttons name operations of
 * the StartScreen component on the canvas, and that component acts on them.
 */
#include "content/MenuSceneBuilder.hpp"

#include "content/Models.hpp"
#include "content/StartScreen.hpp"
#include "content/TextureLibrary.hpp"
#include "content/UiFactory.hpp"
#include "content/ZoneLooks.hpp"
#include "core/Engine.hpp"
#include "core/Scene.hpp"
#include "audio/AudioListener.hpp"
#include "audio/AudioSource.hpp"
#include "audio/Synth.hpp"
#include "render/Camera.hpp"
#include "render/Light.hpp"
#include "render/MeshFactory.hpp"
#include "render/MeshRenderer.hpp"

namespace content {

namespace {
// The camera stands at z = -8 and looks towards +z, so the props, placed between z = 0.5 and z =
// 9, lie ahead of it. Moving one means checking the other.
void BuildBackdrop(sp::Scene& scene) {
  sp::GameObject& camera = scene.CreateObject("Main Camera");
  camera.transform().SetPosition({-2.5f, 1.9f, -8.0f});
  camera.transform().LookAt({1.0f, 1.1f, 2.0f});
  camera.AddComponent<sp::Camera>().fieldOfView = 50.0f;
  camera.AddComponent<sp::AudioListener>();
  auto& music = scene.CreateObject("Music").AddComponent<sp::AudioSource>();
  music.clip = sp::Synth::kMenuTheme;
  music.loop = true;
  music.volume = 0.5f;

  sp::GameObject& sun = scene.CreateObject("Sun");
  sun.transform().SetEulerAngles({50.0f, -30.0f, 0.0f});
  sun.AddComponent<sp::Light>().intensity = 1.1f;

  Models::Place(scene, "Ground", sp::MeshFactory::Plane(300, 300, 30, 30, 40),
                {sp::Material({1, 1, 1, 1}, TextureLibrary::Sand(3))}, {0, 0, 0});
  Models::Place(scene, "Soldier", Models::Soldier(), Models::SoldierMaterials(sp::CamoPalette::Desert, 11),
                {0.6f, 0, 0.5f}, 200.0f);
  Models::Place(scene, "Soldier", Models::Soldier(), Models::SoldierMaterials(sp::CamoPalette::Woodland, 12),
                {1.8f, 0, 1.6f}, 215.0f);
  Models::Place(scene, "Tank", Models::Tank(), Models::TankMaterials(sp::CamoPalette::Desert, 5), {5.5f, 0, 9.0f},
                230.0f);
  // One mesh serves all three crates; only material, place and turn differ. With i = 0, 1, 2 the x
  // positions are -1.6, -0.35 and 0.9 and the yaws 0, 12 and 24 degrees. The height of 0.6 is half
  // the 1.2 edge.
  const auto crate = sp::MeshFactory::Cube({1.2f, 1.2f, 1.2f});
  for (int i = 0; i < 3; ++i)
    Models::Place(scene, "Crate", crate, {sp::Material({0.85f, 0.75f, 0.55f, 1}, TextureLibrary::Concrete(20 + i))},
                  {-1.6f + 1.25f * static_cast<float>(i), 0.6f, 3.5f}, 12.0f * static_cast<float>(i));
}

void BuildScreens(sp::Scene& scene) {
  sp::GameObject& canvas = UiFactory::Canvas(scene, "Canvas");
  canvas.AddComponent<StartScreen>();
  UiFactory::Cover(scene, "Shade", canvas, {0.05f, 0.06f, 0.04f, 0.35f});
  UiFactory::Label(scene, "Title", canvas, "STRIKEPOINT", 96, {0.5f, 1.0f}, {900, 130}, {0, -120},
                   sp::ui::TextAnchor::MiddleCenter, {0.97f, 0.93f, 0.78f, 1}, true);
  UiFactory::Label(scene, "Tagline", canvas, "Six missions. Thirty levels. One soldier.", 30, {0.5f, 1.0f}, {900, 50},
                   {0, -205}, sp::ui::TextAnchor::MiddleCenter, {0.85f, 0.85f, 0.78f, 1});
  // The canvas is passed twice, as parent and as the target that carries StartScreen. The
  // operation names must match those registered in StartScreen::Reflect. The offsets are 100
  // apart, more than either button's height, which keeps the two from overlapping.
  UiFactory::Button(scene, "Play", canvas, "PLAY", canvas, "Play_Btn", {0.5f, 0.0f}, {320, 84}, {0, 230});
  UiFactory::Button(scene, "Exit", canvas, "EXIT", canvas, "Exit_Btn", {0.5f, 0.0f}, {320, 70}, {0, 130});
}
} // namespace

void MenuSceneBuilder::Build(sp::Scene& scene) {
  // The look is held by the renderer, not by the scene, so the menu sets it on every build.
  ZoneLooks::Apply(scene.engine(), ZoneLooks::DesertDen());
  BuildBackdrop(scene);
  BuildScreens(scene);
}

} // namespace content
