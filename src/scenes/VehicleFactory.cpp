/*
 * Turns one layout entry into a live vehicle. Place picks the palette from the zone's centre,
 * clones the matching template under the parent, sets its position and yaw, and for tanks and
 * helicopters creates the point the controller is given. Turrets and submarines also get fixed
 * scenery, kept apart from the object that is returned. An unknown kind creates nothing.
 */
#include "scenes/VehicleFactory.hpp"

#include <cmath>

#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "core/Transform.hpp"
#include "enemies/Heli.hpp"
#include "enemies/TankController.hpp"
#include "physics/BoxCollider.hpp"
#include "render/MeshFactory.hpp"
#include "scenes/LevelLayout.hpp"
#include "scenes/Models.hpp"
#include "scenes/TextureLibrary.hpp"
#include "scenes/VehicleTemplates.hpp"

namespace scenes {

namespace {
sp::GameObject& Spot(sp::Scene& scene, sp::GameObject& parent, const char* name, glm::vec3 at) {
  sp::GameObject& spot = scene.CreateObject(name, &parent.transform());
  spot.transform().SetPosition(at);
  return spot;
}

// Rounds to the nearest zone, so a centre that lands just short, such as 1.9999 spacings, still
// gives zone 2, where a plain cast would give 1.
int ZoneAt(glm::vec3 origin) { return static_cast<int>(std::lround(origin.z / kZoneSpacing)); }
} // namespace

sp::CamoPalette VehicleFactory::PaletteOf(int zone) {
  static constexpr sp::CamoPalette kPalettes[] = {sp::CamoPalette::Desert, sp::CamoPalette::Woodland,
                                                  sp::CamoPalette::Snow,   sp::CamoPalette::Woodland,
                                                  sp::CamoPalette::Desert, sp::CamoPalette::Urban};
  // A zone outside 0..5 takes the first entry, Desert; the bound 6 must match the table's length.
  return kPalettes[zone >= 0 && zone < 6 ? zone : 0];
}

sp::GameObject* VehicleFactory::Place(sp::Scene& scene, sp::GameObject& parent, const EnemyPlacement& e,
                                      glm::vec3 origin) {
  const sp::CamoPalette palette = PaletteOf(ZoneAt(origin));
  const glm::vec3 at = origin + e.at;
  if (e.kind == "tank") {
    sp::GameObject& tank = scene.Instantiate(VehicleTemplates::Tank(scene, e.model, palette), &parent.transform());
    tank.transform().SetPosition(at);
    tank.transform().SetEulerAngles({0, e.yaw, 0});
    // Set on the clone, not on the template, so each tank has its own point. The controller is
    // used without a check because the tank template puts it on its root.
    tank.GetComponent<enemies::TankController>()->StandBy_Position =
        &Spot(scene, parent, "StandBy_Position", origin + e.combat);
    return &tank;
  }
  if (e.kind == "heli") {
    sp::GameObject& heli =
        scene.Instantiate(VehicleTemplates::Helicopter(scene, e.model, palette), &parent.transform());
    heli.transform().SetPosition(at);
    heli.transform().SetEulerAngles({0, e.yaw, 0});
    heli.GetComponent<enemies::Heli>()->Destination = &Spot(scene, parent, "Heli_Destination", origin + e.combat);
    return &heli;
  }
  if (e.kind == "jet") {
    sp::GameObject& jet = scene.Instantiate(VehicleTemplates::Jet(scene), &parent.transform());
    jet.transform().SetPosition(at);
    jet.transform().SetEulerAngles({0, e.yaw, 0});
    return &jet;
  }
  if (e.kind == "turret") {
    // The pedestal stays; the head on it turns and falls apart.
    sp::GameObject& pedestal = Models::Place(
        scene, "Turret_Pedestal",
        sp::MeshFactory::Combine({{sp::MeshFactory::Cylinder(1.1f, 1.6f, 18), Models::At({0, 0.8f, 0}), 0},
                                  {sp::MeshFactory::Cube({3.0f, 0.4f, 3.0f}), Models::At({0, 0.2f, 0}), 1}}),
        {sp::Material({0.5f, 0.5f, 0.48f, 1}, TextureLibrary::Metal(2)), sp::Material({0.45f, 0.44f, 0.4f, 1})}, at,
        e.yaw, &parent.transform());
    pedestal.AddComponent<sp::BoxCollider>().SetCenterAndSize({0, 0.8f, 0}, {2.2f, 1.6f, 2.2f});
    sp::GameObject& head = scene.Instantiate(VehicleTemplates::Turret(scene, palette), &parent.transform());
    // The pedestal's column is 1.6 high and the head's housing reaches 0.5 below its centre, so
    // 2.1 rests it on top.
    head.transform().SetPosition(at + glm::vec3(0, 2.1f, 0));
    head.transform().SetEulerAngles({0, e.yaw, 0});
    return &head;
  }
  if (e.kind == "submarine") {
    // A basin of harbour water with a concrete quay along one side.
    sp::GameObject& harbour =
        Models::Place(scene, "Harbour", sp::MeshFactory::Plane(kHarbourWidth, kHarbourLength, 8, 16, 4.0f),
                      {sp::Material({0.12f, 0.3f, 0.38f, 1}, TextureLibrary::Metal(3))}, at + glm::vec3(0, 0.04f, 0),
                      e.yaw, &parent.transform());
    // Half the basin, 7, plus half the quay's width of 2.5 gives 8.25, so the quay runs from 7 to
    // 9.5 and meets the water's edge.
    Models::Place(scene, "Quay", sp::MeshFactory::Cube({2.5f, 1.0f, kHarbourLength}),
                  {sp::Material({0.55f, 0.54f, 0.5f, 1})}, {-(kHarbourWidth * 0.5f + 1.25f), 0.5f, 0}, 0,
                  &harbour.transform());
    sp::GameObject& sub = scene.Instantiate(VehicleTemplates::Submarine(scene), &parent.transform());
    // This lowers the hull's centre: with a hull radius of 1.6 and 1.1 of sinking, the top of the
    // round hull stays 0.5 above the layout position.
    sub.transform().SetPosition(at + glm::vec3(0, -kSubmarineDraught, 0));
    sub.transform().SetEulerAngles({0, e.yaw, 0});
    return &sub;
  }
  return nullptr;
}

} // namespace scenes
