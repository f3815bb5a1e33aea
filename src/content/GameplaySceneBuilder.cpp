/*
 * Lays out a desert level, bakes its navigation mesh and fills a scene with it. The constructor
 * draws the props from a fixed seed; Prepare turns that list into obstacle boxes and Build places
 * meshes from the same list, so what is seen and what is walked around agree. Prepare needs no
 * scene and has to come before Build for the mesh to be installed. Build then goes from the zone's
 * look to the world, the viewer and the screens.
 */
#include "content/GameplaySceneBuilder.hpp"

#include <cmath>

#include "content/Models.hpp"
#include "content/PauseOverlay.hpp"
#include "content/TextureLibrary.hpp"
#include "content/UiFactory.hpp"
#include "content/ZoneLooks.hpp"
#include "content/ViewerCamera.hpp"
#include "core/Engine.hpp"
#include "core/Random.hpp"
#include "core/Scene.hpp"
#include "nav/NavGeometry.hpp"
#include "nav/NavigationSystem.hpp"
#include "audio/AudioListener.hpp"
#include "audio/AudioSource.hpp"
#include "audio/Synth.hpp"
#include "render/Camera.hpp"
#include "render/Light.hpp"
#include "render/MeshFactory.hpp"
#include "render/MeshRenderer.hpp"

namespace content {

namespace {
constexpr float kGroundSize = 400.0f;
// Wall and crate sizes feed both the drawn cubes and the navigation boxes, so a change here moves
// the two together.
const glm::vec3 kWallSize{6.0f, 2.2f, 0.5f};
const glm::vec3 kCrateSize{1.3f, 1.3f, 1.3f};

// The axis-aligned box around a turned box, for the navigation mesh.
void Bounds(const GameplaySceneBuilder::Prop& p, glm::vec3 size, glm::vec3& min, glm::vec3& max) {
  const float yaw = glm::radians(p.yawDegrees);
  const float c = std::abs(std::cos(yaw)), s = std::abs(std::sin(yaw));
  // A wall 6 by 0.5 turned 90 degrees has c = 0 and s = 1, giving half extents 0.25 in x and 3 in
  // z. The prop's scale is not applied, which fits only while walls and crates keep a scale of 1.
  const glm::vec3 half{(size.x * c + size.z * s) * 0.5f, size.y * 0.5f, (size.x * s + size.z * c) * 0.5f};
  min = p.position - half;
  max = p.position + half;
}

// The desert den: open sand, crates and concrete walls for cover, rocks, a parked tank.
void BuildWorld(sp::Scene& scene, const std::vector<GameplaySceneBuilder::Prop>& props) {
  using Kind = GameplaySceneBuilder::Prop::Kind;
  sp::GameObject& world = scene.CreateObject("World");
  sp::Transform* root = &world.transform();
  Models::Place(scene, "Ground", sp::MeshFactory::Plane(kGroundSize, kGroundSize, 40, 40, 60),
                {sp::Material({1, 1, 1, 1}, TextureLibrary::Sand(3))}, {0, 0, 0}, 0, root);

  const auto wall = sp::MeshFactory::Cube(kWallSize);
  const auto crate = sp::MeshFactory::Cube(kCrateSize);
  // Prepare's box for a rock, position plus or minus scale, relies on this sphere having radius 1
  // before scaling.
  const auto rock = sp::MeshFactory::Sphere(1.0f, 14, 8);
  const sp::Material concrete({0.9f, 0.88f, 0.84f, 1}, TextureLibrary::Concrete(8));
  const sp::Material wood({0.8f, 0.68f, 0.48f, 1}, TextureLibrary::Concrete(21));
  const sp::Material stone({0.75f, 0.68f, 0.6f, 1}, TextureLibrary::Rock(4));
  for (const auto& p : props) {
    const bool isWall = p.kind == Kind::Wall, isCrate = p.kind == Kind::Crate;
    sp::GameObject& o = Models::Place(scene, isWall ? "Wall" : isCrate ? "Crate" : "Rock",
                                      isWall ? wall : isCrate ? crate : rock,
                                      {isWall ? concrete : isCrate ? wood : stone}, p.position, p.yawDegrees, root);
    o.transform().SetLocalScale(p.scale);
  }

  // A generator apart from the layout's, so changing the soldiers leaves the props where they are.
  // Soldiers and the tank are not in the props list and add no obstacles to the navigation mesh.
  sp::Random looks(2);
  for (int i = 0; i < 6; ++i) {
    const glm::vec3 p{looks.Range(-18.0f, 18.0f), 0, looks.Range(18.0f, 55.0f)};
    Models::Place(scene, "Soldier", Models::Soldier(),
                  Models::SoldierMaterials(i % 2 ? sp::CamoPalette::Desert : sp::CamoPalette::Woodland,
                                           static_cast<std::uint32_t>(30 + i)),
                  p, 180.0f + looks.Range(-40.0f, 40.0f), root);
  }
  Models::Place(scene, "T-90", Models::Tank(), Models::TankMaterials(sp::CamoPalette::Desert, 9), {14, 0, 62}, 200,
                root);
}

void BuildViewer(sp::Scene& scene) {
  sp::GameObject& sun = scene.CreateObject("Sun");
  sun.transform().SetEulerAngles({55.0f, 35.0f, 0.0f});
  sun.AddComponent<sp::Light>().intensity = 1.15f;

  // The camera starts in front of the den at z = -8 and looks along +z, dropping 0.3 over 38
  // units. It carries the listener too, so sound is heard from the viewpoint.
  sp::GameObject& camera = scene.CreateObject("Main Camera");
  camera.transform().SetPosition({0, 1.7f, -8.0f});
  camera.transform().LookAt({0, 1.4f, 30.0f});
  camera.AddComponent<sp::Camera>().fieldOfView = 60.0f;
  camera.AddComponent<ViewerCamera>();
  camera.AddComponent<sp::AudioListener>();
  auto& music = scene.CreateObject("Music").AddComponent<sp::AudioSource>();
  music.clip = sp::Synth::kLevelTheme;
  music.loop = true;
  music.volume = 0.35f;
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
  // PauseOverlay sits on the HUD, which stays active, and reaches the hidden panel through this
  // pointer.
  pause.Panel = &panel;
}
} // namespace

GameplaySceneBuilder::GameplaySceneBuilder(std::filesystem::path cacheDir) : cacheDir_(std::move(cacheDir)) {
  using Kind = Prop::Kind;
  // Each prop takes its numbers in a fixed order, x, z, then yaw for walls and crates. One more
  // draw, or a changed count, shifts every prop after it.
  sp::Random layout(1);   // the same den every time, whatever the run's seed
  for (int i = 0; i < 10; ++i)
    props_.push_back({Kind::Wall, {layout.Range(-30.0f, 30.0f), kWallSize.y * 0.5f, layout.Range(5.0f, 70.0f)},
                      layout.Range(0.0f, 180.0f), glm::vec3(1.0f)});
  // The centre is raised by half the height, 0.65 for a crate, so the base rests on the sand at y
  // = 0.
  for (int i = 0; i < 24; ++i)
    props_.push_back({Kind::Crate, {layout.Range(-35.0f, 35.0f), kCrateSize.y * 0.5f, layout.Range(-5.0f, 80.0f)},
                      layout.Range(0.0f, 90.0f), glm::vec3(1.0f)});
  for (int i = 0; i < 14; ++i) {
    const glm::vec3 p{layout.Range(-60.0f, 60.0f), 0.2f, layout.Range(-20.0f, 110.0f)};
    const float s = layout.Range(0.6f, 2.2f);
    // With s = 1 the rock reaches from y = -0.5 to 0.9, so its lower part is buried. Yaw stays 0
    // because Prepare boxes rocks without turning them.
    props_.push_back({Kind::Rock, p, 0, {s * 1.4f, s * 0.7f, s}});
  }
}

void GameplaySceneBuilder::Prepare(const std::function<void(float)>& progress) {
  sp::NavGeometry geometry;
  const float half = kGroundSize * 0.5f;
  geometry.AddFloor({-half, 0, -half}, {half, 0, half});
  // Bake only the fought-over part of the sand; the rest is scenery.
  geometry.boundsMin = {-80, -1, -40};
  // The x and z limits have to hold every prop: rocks go furthest, to x = 60 plus a half width of
  // at most 3.08, and to z = 110 plus 2.2. Widen them when the constructor's ranges grow.
  geometry.boundsMax = {80, 4, 130};
  for (const auto& p : props_) {
    glm::vec3 min, max;
    if (p.kind == Prop::Kind::Rock) {
      min = p.position - p.scale;
      max = p.position + p.scale;
    } else {
      Bounds(p, p.kind == Prop::Kind::Wall ? kWallSize : kCrateSize, min, max);
    }
    geometry.AddObstacle(min, max);
  }
  navMesh_ = sp::NavigationSystem::PrepareNavMesh(geometry, sp::NavBuildSettings{}, cacheDir_, progress);
}

void GameplaySceneBuilder::Build(sp::Scene& scene) {
  ZoneLooks::Apply(scene.engine(), ZoneLooks::DesertDen());
  // Without a navigation system, or with an empty mesh because Prepare has not run, the scene is
  // still built and no mesh is set.
  if (auto* nav = scene.engine().System<sp::NavigationSystem>(); nav && !navMesh_.empty()) nav->SetNavMesh(navMesh_);
  BuildWorld(scene, props_);
  BuildViewer(scene);
  BuildScreens(scene);
}

} // namespace content
