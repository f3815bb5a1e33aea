/*
 * Assembles the playable scene for the current level. Prepare does the work that needs no scene:
 * it loads the layouts, chooses the props of the zones and obtains the navigation mesh, all kept
 * in members that Build then reads. Build creates the world, the player, the managers, one set of
 * objects per level and finally the screens. The order matters because later steps store pointers
 * to earlier objects: the managers and the goal marker need the player, and the controls need the
 * finished screens.
 */
#include "scenes/GameplaySceneBuilder.hpp"

#include <fmt/format.h>

#include <string_view>

#include "audio/AudioListener.hpp"
#include "audio/AudioSource.hpp"
#include "audio/Synth.hpp"
#include "core/DebugLog.hpp"
#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "core/Transform.hpp"
#include "level/CheckPoint.hpp"
#include "level/GameManager.hpp"
#include "level/GameManager1.hpp"
#include "level/Game_Manager.hpp"
#include "level/LevelStats.hpp"
#include "level/LevelTables.hpp"
#include "level/Roster.hpp"
#include "level/TriggerCollision.hpp"
#include "level/UI_Manager.hpp"
#include "nav/NavGeometry.hpp"
#include "nav/NavigationSystem.hpp"
#include "physics/BoxCollider.hpp"
#include "physics/CapsuleCollider.hpp"
#include "player/AmmoCrate.hpp"
#include "remote/CachingLoadExample.hpp"
#include "render/Camera.hpp"
#include "render/Light.hpp"
#include "render/MeshFactory.hpp"
#include "render/MeshRenderer.hpp"
#include "scenes/EnemyFactory.hpp"
#include "scenes/GameplayScreens.hpp"
#include "scenes/Layers.hpp"
#include "scenes/Models.hpp"
#include "scenes/ObjectiveMarker.hpp"
#include "scenes/PlayerTemplate.hpp"
#include "scenes/ServiceObjects.hpp"
#include "scenes/TextureLibrary.hpp"
#include "scenes/UiFactory.hpp"
#include "scenes/ZoneWorld.hpp"
#include "ui/Image.hpp"
#include "ui/RectTransform.hpp"
#include "ui/Text.hpp"

namespace scenes {

namespace {
using level::kLevelCount;
// Level n sits at entry n + kOffset of the Game_Manager arrays; Build uses the same slot for spawn
// points, first groups and waves.
constexpr int kOffset = level::Game_Manager::kSceneArrayOffset;

// Integer division gives consecutive levels one zone: with m levels per mission, levels 0 to m - 1
// are in zone 0 and level m starts zone 1.
int ZoneOf(int levelIndex) { return levelIndex / level::kLevelsPerMission; }

// An inactive group object; the enemies of the group arrive as its children.
sp::GameObject& Group(sp::Scene& scene, std::string name, sp::Transform& parent, const EnemyGroup& content,
                      glm::vec3 zoneOrigin, bool played) {
  // Groups of levels not being played are created too, but stay empty, so the manager's arrays and
  // the triggers have an object to point at. The group is switched off after it has been filled.
  sp::GameObject& g = scene.CreateObject(std::move(name), &parent);
  if (played) EnemyFactory::Populate(scene, g, content, zoneOrigin); // only the level played is peopled
  g.SetActive(false);
  return g;
}

void BuildSkins(level::GameManager& catalogue, int zone) {
  catalogue.Head = {TextureLibrary::Skin(1), TextureLibrary::Skin(2)};
  // One uniform per soldier type, in the zone's camouflage.
  static constexpr sp::CamoPalette kPalettes[] = {sp::CamoPalette::Desert, sp::CamoPalette::Woodland,
                                                  sp::CamoPalette::Snow,   sp::CamoPalette::Woodland,
                                                  sp::CamoPalette::Desert, sp::CamoPalette::Urban};
  // The position in the list is the soldier type, so leftovers from an earlier fill would shift
  // the uniforms.
  catalogue.Body.clear();
  // The zone fixes the palette and must be within 0..5; the type picks the pattern, which repeats
  // after kLookVariants types.
  for (std::uint32_t type = 0; type < 5; ++type)
    catalogue.Body.push_back(TextureLibrary::Camouflage(kPalettes[zone], type % Models::kLookVariants));
}

// An undrawn box that detects without blocking; the caller adds the component that reacts to it.
// The position is a world position, so callers add the zone's origin themselves.
sp::GameObject& Volume(sp::Scene& scene, std::string name, sp::Transform& parent, glm::vec3 at, glm::vec3 size) {
  sp::GameObject& o = scene.CreateObject(std::move(name), &parent);
  o.transform().SetPosition(at);
  auto& box = o.AddComponent<sp::BoxCollider>();
  box.SetSize(size);
  box.SetTrigger(true);
  return o;
}
} // namespace

GameplaySceneBuilder::GameplaySceneBuilder(std::filesystem::path cacheDir, std::filesystem::path contentDir)
    : cacheDir_(std::move(cacheDir)), contentDir_(std::move(contentDir)) {}

namespace {
// A distance level's goal is a beacon with a marker on the display; in other levels the goal
// is not drawn at all (it still measures the distance, which nothing then reads).
void BuildObjectiveMarker(sp::Scene& scene, int level, sp::GameObject& goal, sp::GameObject& player,
                          level::Roster* roster) {
  const bool distanceLevel = std::string_view(level::PlayTable()[static_cast<std::size_t>(level)].mode) == "D";
  if (!distanceLevel) {
    // Just the renderer goes off, since GameManager1 holds a pointer to this object's transform.
    if (auto* renderer = goal.GetComponent<sp::MeshRenderer>()) renderer->SetEnabled(false);
    return;
  }
  Models::Place(scene, "Beacon", sp::MeshFactory::Cube({0.9f, 0.6f, 0.05f}), {sp::Material({0.85f, 0.8f, 0.7f, 1})},
                {0.35f, 1.2f, 0}, 0, &goal.transform());
  sp::GameObject& canvas = UiFactory::Canvas(scene, "ObjectiveHUD", 6);
  if (roster) roster->Waypoint = &canvas;
  // A small pale mark with a dark edge, and its words on a dark plate: secondary to the kill
  // count, and readable on snow and sand alike.
  sp::GameObject& marker =
      UiFactory::Panel(scene, "GoalMarker", canvas, {0, 0}, {14, 14}, {0, 0}, {0.05f, 0.05f, 0.05f, 0.7f});
  // The mark and its parts are switched off as pointer targets, so they do not take touches meant
  // for the controls.
  marker.GetComponent<sp::ui::Image>()->raycastTarget = false;
  UiFactory::Panel(scene, "Dot", marker, {0.5f, 0.5f}, {9, 9}, {0, 0}, {0.92f, 0.92f, 0.88f, 0.9f})
      .GetComponent<sp::ui::Image>()
      ->raycastTarget = false;
  // The label below has the same anchor, size and offset, which keeps the words on the plate;
  // change both together.
  UiFactory::Panel(scene, "Plate", marker, {0.5f, 0.0f}, {230, 26}, {0, -20}, {0.03f, 0.04f, 0.03f, 0.55f})
      .GetComponent<sp::ui::Image>()
      ->raycastTarget = false;
  sp::GameObject& label = UiFactory::Label(scene, "Distance", marker, "", 18, {0.5f, 0.0f}, {230, 26}, {0, -20},
                                           sp::ui::TextAnchor::MiddleCenter, {0.9f, 0.9f, 0.85f, 0.95f}, true);
  label.GetComponent<sp::ui::Text>()->raycastTarget = false;
  auto& mark = canvas.AddComponent<ObjectiveMarker>();
  mark.Target = &goal.transform();
  mark.From = &player;
  // Looks for the camera among the player's children, so the player must be fully built by now.
  mark.Eye = player.GetComponentInChildren<sp::Camera>();
  mark.Marker = marker.GetComponent<sp::ui::RectTransform>();
  mark.Label = label.GetComponent<sp::ui::Text>();
}
} // namespace

void GameplaySceneBuilder::Prepare(const std::function<void(float)>& progress) {
  // Loaded first because the props depend on it: they leave clear, and provide cover at, places
  // the layouts ask for. Problems found while loading stay in layouts_ until Build logs them.
  layouts_ = LoadLevelLayouts(contentDir_ / kLayoutFile);
  sp::NavGeometry geometry;
  for (int zone = 0; zone < ZoneWorld::kZoneCount; ++zone) {
    props_[static_cast<std::size_t>(zone)] =
        ZoneWorld::Props(zone, ZoneWorld::KeepClear(layouts_, zone), ZoneWorld::CoverOf(layouts_, zone));
    // The navigation geometry takes the same stored props that Build later places, so paths agree
    // with the obstacles in the world. Choosing the props again in Build could break that match.
    ZoneWorld::AddToNavigation(geometry, zone, props_[static_cast<std::size_t>(zone)]);
  }
  navMesh_ = sp::NavigationSystem::PrepareNavMesh(geometry, sp::NavBuildSettings{}, cacheDir_, progress);
  // Set last, so if a step above throws, Build will prepare again.
  prepared_ = true;
}

void GameplaySceneBuilder::Build(sp::Scene& scene) {
  // Preparing ahead is optional; without it the whole cost falls here, with no progress callback.
  if (!prepared_) Prepare({});
  for (const auto& e : layouts_.errors) sp::LogError("{}", e);
  for (const auto& w : layouts_.warnings) sp::LogWarning("{}", w);
  const int current = level::CurrentLevel("GameplayScene");
  const int currentZone = ZoneOf(current);
  ZoneWorld::ApplyLook(scene.engine(), ZoneWorld::Look(currentZone));
  // An engine without a navigation system, or an empty mesh, skips this step and the scene is
  // still built.
  if (auto* nav = scene.engine().System<sp::NavigationSystem>(); nav && !navMesh_.empty()) nav->SetNavMesh(navMesh_);
  if (auto* physics = scene.engine().System<sp::PhysicsWorld>()) ApplyProjectileLayers(*physics);
  PlaceServices(scene);

  sp::GameObject& world = scene.CreateObject("World");
  for (int zone = 0; zone < ZoneWorld::kZoneCount; ++zone)
    ZoneWorld::Build(scene, zone, props_[static_cast<std::size_t>(zone)], &world.transform(), zone == currentZone);
  // Level packs fetched from the shop stand in the level, each where the settings put it.
  if (auto* packs = remote::CachingLoadExample::Instance.Get())
    for (int n = 1; n <= remote::CachingLoadExample::kPackCount; ++n)
      if (packs->HasPatch(n - 1)) packs->PlacePatch(n);
  const ZoneWorld::Sun sunLook = ZoneWorld::SunOf(currentZone);
  sp::GameObject& sun = scene.CreateObject("Sun");
  sun.transform().SetEulerAngles(sunLook.euler);
  auto& light = sun.AddComponent<sp::Light>();
  light.intensity = sunLook.intensity;
  light.color = sunLook.color;

  // Who is in the level, for the code that needs the player's objects or the level's own.
  auto& roster = scene.CreateObject("Roster").AddComponent<level::Roster>();
  scene.CreateObject("LevelStats").AddComponent<level::LevelStats>();
  // Built before the managers and screens, which are handed references to it; the roster is passed
  // in and so has to exist already.
  sp::GameObject& player = PlayerTemplate::Build(scene, &roster);

  // The catalogue, the objective manager and the wave manager.
  sp::GameObject& catalogueObject = scene.CreateObject("GameManager");
  BuildSkins(catalogueObject.AddComponent<level::GameManager>(), currentZone);
  // The layout's target is relative to the zone's centre, hence the added origin. The object is
  // made in non-distance levels as well, and BuildObjectiveMarker decides later whether it shows.
  sp::GameObject& target = Models::Place(
      scene, "Distance_Target", sp::MeshFactory::Cylinder(0.15f, 3.0f), {sp::Material({0.9f, 0.2f, 0.15f, 1})},
      ZoneOrigin(currentZone) + layouts_.levels[static_cast<std::size_t>(current)].distanceTarget);
  auto& objective = scene.CreateObject("GameManager1").AddComponent<level::GameManager1>();
  objective.Player = &player;
  objective.Distance_Target = &target.transform();

  sp::GameObject& managerObject = scene.CreateObject("Game_Manager");
  auto& manager = managerObject.AddComponent<level::Game_Manager>();
  manager.Player = &player;
  roster.Catalogue = &catalogueObject;
  auto& music = managerObject.AddComponent<sp::AudioSource>();
  music.clip = sp::Synth::kLevelTheme;
  music.loop = true;
  music.volume = 0.35f;
  music.music = true;
  // The three arrays get their full size up front because the loop below writes by slot. Slots
  // without a level stay null or empty, and kSceneArraySize has to be at least kLevelCount +
  // kOffset.
  manager.Spawn_Points.assign(level::Game_Manager::kSceneArraySize, nullptr);
  manager.Start_Enemies.assign(level::Game_Manager::kSceneArraySize, nullptr);
  manager.EnemiesWaves.assign(level::Game_Manager::kSceneArraySize, {});

  sp::GameObject& spawns = scene.CreateObject("Spawn_Points");
  sp::GameObject& enemies = scene.CreateObject("Enemies");
  sp::GameObject& enemies2 = scene.CreateObject("Enemies2");
  roster.Waves = &enemies2;
  sp::GameObject& triggers = scene.CreateObject("Triggers");
  // Objects are made for all levels so the slots are filled, but enemies are created just for the
  // current one.
  for (int n = 0; n < kLevelCount; ++n) {
    const LevelLayout& l = layouts_.levels[static_cast<std::size_t>(n)];
    // Taken from the zone of level n, not of the level being played, so spawn points and triggers
    // of other levels land in their own zones.
    const glm::vec3 origin = ZoneOrigin(ZoneOf(n));
    const std::string name = fmt::format("Level_{:02}", n);
    const std::size_t slot = static_cast<std::size_t>(n + kOffset);

    sp::GameObject& spawn = scene.CreateObject(name, &spawns.transform());
    spawn.transform().SetPosition(origin + l.start);
    spawn.transform().SetEulerAngles({0, l.startYaw, 0});
    manager.Spawn_Points[slot] = &spawn;

    sp::GameObject& levelEnemies = scene.CreateObject(name, &enemies.transform());
    levelEnemies.transform().SetPosition(origin);
    sp::GameObject& first = Group(scene, "Start", levelEnemies.transform(), l.firstGroup, origin, n == current);
    manager.Start_Enemies[slot] = &first;

    sp::GameObject& levelWaves = scene.CreateObject(name, &enemies2.transform());
    levelWaves.transform().SetPosition(origin);
    auto& waves = manager.EnemiesWaves[slot].EnemiesForWave;
    waves.emplace_back(&first); // entry 0, never released by the manager: the first group
    // Layout wave w goes to entry w + 1. With two waves the list holds the first group, Wave_1 and
    // Wave_2, so an entry's index matches the number in the object's name.
    for (std::size_t w = 0; w < l.waves.size(); ++w)
      waves.emplace_back(
          &Group(scene, fmt::format("Wave_{}", w + 1), levelWaves.transform(), l.waves[w], origin, n == current));

    // Only the level being played listens at its triggers: levels of one zone share ground.
    sp::GameObject& levelTriggers = scene.CreateObject(name, &triggers.transform());
    for (std::size_t k = 0; k < l.triggers.size(); ++k) {
      const TriggerVolume& t = l.triggers[k];
      // The area's enemies hang under the level's enemies rather than under the trigger, so
      // switching the trigger branch does not affect them. The trigger reaches them through
      // EnemyArea.
      sp::GameObject& area =
          Group(scene, fmt::format("Area_{}", k + 1), levelEnemies.transform(), t.area, origin, n == current);
      sp::GameObject& v =
          Volume(scene, fmt::format("Trigger_{}", k + 1), levelTriggers.transform(), origin + t.center, t.size);
      v.AddComponent<level::TriggerCollision>().EnemyArea = &area;
    }
    for (std::size_t k = 0; k < l.checkpoints.size(); ++k) {
      const CheckpointVolume& c = l.checkpoints[k];
      Volume(scene, fmt::format("CheckPoint_{}", k + 1), levelTriggers.transform(), origin + c.center, c.size)
          .AddComponent<level::CheckPoint>();
    }
    for (std::size_t k = 0; k < l.crates.size(); ++k) {
      // Parented to the trigger branch, so crates of other levels are switched off together with
      // their triggers.
      sp::GameObject& crate = EnemyFactory::PlaceCrate(scene, levelTriggers, origin + l.crates[k].at);
      auto& supply = *crate.GetComponent<player::AmmoCrate>();
      // The crate is created without amounts; what it gives comes from this level's layout.
      supply.Rounds = l.crates[k].rounds;
      supply.Grenades = l.crates[k].grenades;
      supply.Missiles = l.crates[k].missiles;
    }
    // One call covers the triggers, checkpoints and crates, because they were all created under
    // this object.
    levelTriggers.SetActive(n == current);
  }

  sp::GameObject& screensObject = scene.CreateObject("UI_Manager");
  auto& screens = screensObject.AddComponent<level::UI_Manager>();
  // The source is there for the two end-of-level sounds and must not start by itself with the
  // scene.
  screensObject.AddComponent<sp::AudioSource>().playOnAwake = false;
  screens.GameOver_Sound = sp::Synth::kGameOver;
  screens.GameComplete_Sound = sp::Synth::kLevelComplete;
  GameplayScreens::Build(scene, screens, screensObject, current, &roster);
  // InGameGUI is read after GameplayScreens::Build has had the chance to set it. If it is still
  // empty, no controls are built and Player_Controller below receives the empty value.
  if (screens.InGameGUI) PlayerTemplate::BuildControls(scene, *screens.InGameGUI, player);
  // Comes late because it needs the goal, the player with its camera, and the roster, where it
  // records the marker's canvas.
  BuildObjectiveMarker(scene, current, target, player, &roster);
  // The on-screen controls go dead with the player; the player's own objects (and the ears
  // that hear the game-over sound) stay.
  manager.Player_Controller = screens.InGameGUI;
}

} // namespace scenes
