#include "content/GameplaySceneBuilder.hpp"

#include "content/Models.hpp"
#include "content/PauseOverlay.hpp"
#include "content/TextureLibrary.hpp"
#include "content/UiFactory.hpp"
#include "content/ViewerCamera.hpp"
#include "core/Engine.hpp"
#include "core/Random.hpp"
#include "core/Scene.hpp"
#include "render/Camera.hpp"
#include "render/Light.hpp"
#include "render/MeshFactory.hpp"
#include "render/MeshRenderer.hpp"
#include "render/Renderer.hpp"

namespace content {

namespace {
// The desert den: open sand, crates and concrete walls for cover, rocks, a parked tank.
void BuildWorld(sp::Scene& scene) {
  sp::GameObject& world = scene.CreateObject("World");
  sp::Transform* root = &world.transform();
  Models::Place(scene, "Ground", sp::MeshFactory::Plane(400, 400, 40, 40, 60),
                {sp::Material({1, 1, 1, 1}, TextureLibrary::Sand(3))}, {0, 0, 0}, 0, root);

  const auto wall = sp::MeshFactory::Cube({6.0f, 2.2f, 0.5f});
  const auto crate = sp::MeshFactory::Cube({1.3f, 1.3f, 1.3f});
  const auto rock = sp::MeshFactory::Sphere(1.0f, 14, 8);
  const sp::Material concrete({0.9f, 0.88f, 0.84f, 1}, TextureLibrary::Concrete(8));
  const sp::Material wood({0.8f, 0.68f, 0.48f, 1}, TextureLibrary::Concrete(21));
  const sp::Material stone({0.75f, 0.68f, 0.6f, 1}, TextureLibrary::Rock(4));

  sp::Random layout(1);   // the same den every time, whatever the run's seed
  for (int i = 0; i < 10; ++i) {
    const glm::vec3 p{layout.Range(-30.0f, 30.0f), 1.1f, layout.Range(5.0f, 70.0f)};
    Models::Place(scene, "Wall", wall, {concrete}, p, layout.Range(0.0f, 180.0f), root);
  }
  for (int i = 0; i < 24; ++i) {
    const glm::vec3 p{layout.Range(-35.0f, 35.0f), 0.65f, layout.Range(-5.0f, 80.0f)};
    Models::Place(scene, "Crate", crate, {wood}, p, layout.Range(0.0f, 90.0f), root);
  }
  for (int i = 0; i < 14; ++i) {
    const glm::vec3 p{layout.Range(-60.0f, 60.0f), 0.2f, layout.Range(-20.0f, 110.0f)};
    sp::GameObject& r = Models::Place(scene, "Rock", rock, {stone}, p, 0, root);
    const float s = layout.Range(0.6f, 2.2f);
    r.transform().SetLocalScale({s * 1.4f, s * 0.7f, s});
  }
  for (int i = 0; i < 6; ++i) {
    const glm::vec3 p{layout.Range(-18.0f, 18.0f), 0, layout.Range(18.0f, 55.0f)};
    Models::Place(scene, "Soldier", Models::Soldier(),
                  Models::SoldierMaterials(i % 2 ? sp::CamoPalette::Desert : sp::CamoPalette::Woodland,
                                           static_cast<std::uint32_t>(30 + i)),
                  p, 180.0f + layout.Range(-40.0f, 40.0f), root);
  }
  Models::Place(scene, "T-90", Models::Tank(), Models::TankMaterials(sp::CamoPalette::Desert, 9), {14, 0, 62}, 200,
                root);
}

void BuildViewer(sp::Scene& scene) {
  sp::GameObject& sun = scene.CreateObject("Sun");
  sun.transform().SetEulerAngles({55.0f, 35.0f, 0.0f});
  sun.AddComponent<sp::Light>().intensity = 1.15f;

  sp::GameObject& camera = scene.CreateObject("Main Camera");
  camera.transform().SetPosition({0, 1.7f, -8.0f});
  camera.transform().LookAt({0, 1.4f, 30.0f});
  camera.AddComponent<sp::Camera>().fieldOfView = 60.0f;
  camera.AddComponent<ViewerCamera>();
}

void BuildScreens(sp::Scene& scene) {
  sp::GameObject& hud = UiFactory::Canvas(scene, "HUD");
  auto& pause = hud.AddComponent<PauseOverlay>();
  UiFactory::Panel(scene, "Crosshair", hud, {0.5f, 0.5f}, {4, 22}, {0, 0}, {1, 1, 1, 0.85f});
  UiFactory::Panel(scene, "CrosshairH", hud, {0.5f, 0.5f}, {22, 4}, {0, 0}, {1, 1, 1, 0.85f});
  UiFactory::Label(scene, "Hint", hud, "Move: W A S D    Look: mouse    Run: Shift    Pause: Esc", 22, {0.5f, 0.0f},
                   {1000, 40}, {0, 36}, sp::ui::TextAnchor::MiddleCenter, {1, 1, 1, 0.8f});
  UiFactory::Button(scene, "Pause", hud, "II", hud, "Pause_Btn", {1.0f, 1.0f}, {70, 70}, {-60, -60});

  sp::GameObject& panel = UiFactory::Cover(scene, "PausePanel", hud, {0.02f, 0.03f, 0.02f, 0.6f});
  UiFactory::Label(scene, "Paused", panel, "PAUSED", 72, {0.5f, 0.5f}, {600, 100}, {0, 150},
                   sp::ui::TextAnchor::MiddleCenter, {0.97f, 0.93f, 0.78f, 1}, true);
  UiFactory::Button(scene, "Resume", panel, "RESUME", hud, "Resume_Btn", {0.5f, 0.5f}, {320, 80}, {0, 20});
  UiFactory::Button(scene, "Home", panel, "HOME", hud, "Home_Btn", {0.5f, 0.5f}, {320, 80}, {0, -80});
  panel.SetActive(false);
  pause.Panel = &panel;
}
} // namespace

void GameplaySceneBuilder::Build(sp::Scene& scene) {
  if (auto* renderer = scene.engine().System<sp::Renderer>()) {
    sp::RenderSettings& look = renderer->settings();
    look.skyColor = {0.4f, 0.58f, 0.85f};
    look.fogColor = {0.85f, 0.79f, 0.66f};
    look.ambientColor = {0.42f, 0.4f, 0.36f};
    look.fogStart = 40.0f;
    look.fogEnd = 260.0f;
  }
  BuildWorld(scene);
  BuildViewer(scene);
  BuildScreens(scene);
}

} // namespace content
