/*
 * Builds the enemies' shared templates on demand and places copies of them in a level. Populate is
 * the way in for a whole group: it makes sure the scene has ground, sends soldiers to PlaceSoldier
 * and other kinds to VehicleFactory, then adds the drums. The templates and the ground are
 * remembered in one static cache that outlives a scene, so it is checked against the scene in hand
 * before use. Ammo crates need no template and are assembled directly.
 */
#include "scenes/EnemyFactory.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include "audio/AudioSource.hpp"
#include "audio/Synth.hpp"
#include "core/GameObject.hpp"
#include "core/Handle.hpp"
#include "core/Scene.hpp"
#include "core/Transform.hpp"
#include "enemies/BlastForce.hpp"
#include "enemies/Enemy_Controller.hpp"
#include "enemies/OilDrum_Explosion.hpp"
#include "fps/HitZone.hpp"
#include "physics/BoxCollider.hpp"
#include "physics/CapsuleCollider.hpp"
#include "player/AmmoCrate.hpp"
#include "render/MeshFactory.hpp"
#include "render/MeshRenderer.hpp"
#include "render/ParticleEmitter.hpp"
#include "render/ParticlePresets.hpp"
#include "scenes/LevelLayout.hpp"
#include "scenes/SoldierTemplate.hpp"
#include "scenes/TextureLibrary.hpp"
#include "scenes/VehicleFactory.hpp"

namespace scenes {

namespace {
// Templates of the scene being played; a handle reads null once its scene is gone.
struct Templates {
  sp::Handle<sp::GameObject> soldier, drum, explosion, ground;
};
Templates& Cache() {
  static Templates t;
  return t;
}

// A live handle is not enough, because it may point into another scene; comparing scene addresses
// makes the caller build a new object there instead of borrowing a foreign one.
bool InScene(const sp::Handle<sp::GameObject>& h, const sp::Scene& scene) { return h && &h->scene() == &scene; }

// Returns the new child so that the caller can still move it, as the flames and smoke of the
// explosion are.
sp::GameObject& Effect(sp::Scene& scene, const char* name, sp::GameObject& parent, const sp::ParticleSettings& s) {
  sp::GameObject& o = scene.CreateTemplate(name, &parent.transform());
  o.AddComponent<sp::ParticleEmitter>(s);
  return o;
}
} // namespace

sp::GameObject& EnemyFactory::SoldierTemplate(sp::Scene& scene) {
  Templates& t = Cache();
  if (!InScene(t.soldier, scene)) t.soldier = &SoldierTemplate::Build(scene, sp::CamoPalette::Desert);
  return *t.soldier;
}

sp::GameObject& EnemyFactory::ExplosionTemplate(sp::Scene& scene) {
  Templates& t = Cache();
  if (InScene(t.explosion, scene)) return *t.explosion;
  sp::GameObject& boom = scene.CreateTemplate("Drum_Explosion");
  Effect(scene, "Fireball", boom, sp::ParticlePresets::Explosion());
  Effect(scene, "Flames", boom, sp::ParticlePresets::Fire()).transform().SetLocalPosition({0, 0.3f, 0});
  Effect(scene, "Smoke", boom, sp::ParticlePresets::Smoke()).transform().SetLocalPosition({0, 1.0f, 0});
  auto& sound = boom.AddComponent<sp::AudioSource>();
  sound.clip = sp::Synth::kExplosion;
  sound.spatialBlend = 1.0f;
  sound.minDistance = 15.0f; // a blast is heard across the field
  sound.maxDistance = 250.0f;
  boom.AddComponent<enemies::BlastForce>().Power = kDrumBlastPower;
  t.explosion = &boom;
  return boom;
}

sp::GameObject& EnemyFactory::DrumTemplate(sp::Scene& scene) {
  Templates& t = Cache();
  if (InScene(t.drum, scene)) return *t.drum;
  // Fetched first because the drum's component below keeps a pointer to it, so both have to belong
  // to the same scene.
  sp::GameObject& explosion = ExplosionTemplate(scene);
  sp::GameObject& drum = scene.CreateTemplate("OilDrum");
  drum.SetTag("OilDrums");
  // The last number of a part picks its material from the list below: 0 is the red body, 1 the
  // dark hoops. The hoops' radius of 0.31 stands 0.01 outside the 0.3 body, so they are not hidden
  // in its surface. The mesh is static and is reused by later scenes.
  static const sp::MeshPtr mesh = sp::MeshFactory::Combine({
      {sp::MeshFactory::Cylinder(0.3f, 0.9f, 18), glm::translate(glm::mat4(1.0f), {0, 0.45f, 0}), 0},
      {sp::MeshFactory::Cylinder(0.31f, 0.05f, 18), glm::translate(glm::mat4(1.0f), {0, 0.3f, 0}), 1},
      {sp::MeshFactory::Cylinder(0.31f, 0.05f, 18), glm::translate(glm::mat4(1.0f), {0, 0.62f, 0}), 1},
  });
  drum.AddComponent<sp::MeshRenderer>(
      mesh, std::vector<sp::Material>{sp::Material({0.75f, 0.12f, 0.08f, 1}, TextureLibrary::Metal(1)),
                                      sp::Material({0.2f, 0.2f, 0.2f, 1})});
  // Radius, height and centre repeat the numbers of the drawn body; change them together or shots
  // will miss what the player sees.
  auto& shape = drum.AddComponent<sp::CapsuleCollider>();
  shape.SetRadius(0.3f);
  shape.SetHeight(0.9f);
  shape.SetCenter({0, 0.45f, 0});
  drum.AddComponent<enemies::OilDrum_Explosion>().Explosion = &explosion;
  drum.AddComponent<sp::fps::HitZone>().explodesWhenShot = true;
  t.drum = &drum;
  return drum;
}

sp::GameObject& EnemyFactory::PlaceCrate(sp::Scene& scene, sp::GameObject& parent, glm::vec3 at) {
  constexpr glm::vec3 kCrateSize{0.9f, 0.55f, 0.6f};
  constexpr glm::vec3 kPickupReach{1.8f, 2.0f, 1.8f}; // walking up to it is enough
  sp::GameObject& crate = scene.CreateObject("AmmoCrate", &parent.transform());
  crate.SetTag(player::AmmoCrate::kTag);
  crate.transform().SetPosition(at);
  // The second part is the lid: 0.02 wider than the box in both directions and centred on its top
  // edge at 0.55.
  static const sp::MeshPtr mesh = sp::MeshFactory::Combine({
      {sp::MeshFactory::Cube(kCrateSize), glm::translate(glm::mat4(1.0f), {0, kCrateSize.y * 0.5f, 0}), 0},
      {sp::MeshFactory::Cube({kCrateSize.x + 0.02f, 0.08f, kCrateSize.z + 0.02f}),
       glm::translate(glm::mat4(1.0f), {0, kCrateSize.y, 0}), 1},
  });
  crate.AddComponent<sp::MeshRenderer>(
      mesh, std::vector<sp::Material>{sp::Material({0.33f, 0.4f, 0.22f, 1}, TextureLibrary::Metal(0)),
                                      sp::Material({0.85f, 0.7f, 0.15f, 1})});
  auto& box = crate.AddComponent<sp::BoxCollider>();
  // Centred at half its height, the box reaches from the crate's base up to 2.0. Sideways it
  // extends 0.9 from the middle while the crate itself ends at 0.45, so a player is noticed 0.45
  // before touching that side.
  box.SetCenterAndSize({0, kPickupReach.y * 0.5f, 0}, kPickupReach);
  box.SetTrigger(true);
  crate.AddComponent<player::AmmoCrate>();
  return crate;
}

sp::GameObject& EnemyFactory::PlaceSoldier(sp::Scene& scene, sp::GameObject& parent, const EnemyPlacement& e,
                                           glm::vec3 origin) {
  sp::GameObject& soldier = scene.Instantiate(SoldierTemplate(scene), &parent.transform());
  soldier.transform().SetPosition(origin + e.at);
  soldier.transform().SetEulerAngles({0, e.yaw, 0});
  // Relies on the soldier template carrying an Enemy_Controller, since the result is used without
  // a null check.
  auto& c = *soldier.GetComponent<enemies::Enemy_Controller>();
  c.EnemyType = e.type;
  c.EnemyDestination = e.destination;
  c.PatrolingEnemy = e.patrol;
  // Without a combat position no marker is made and Des_Pos keeps the value it has from the
  // template.
  if (e.hasCombat) {
    sp::GameObject& spot = scene.CreateObject("Des_Pos", &parent.transform());
    spot.transform().SetPosition(origin + e.combat);
    c.Des_Pos = &spot;
  }
  return soldier;
}

sp::GameObject& EnemyFactory::PlaceDrum(sp::Scene& scene, sp::GameObject& parent, glm::vec3 at) {
  sp::GameObject& drum = scene.Instantiate(DrumTemplate(scene), &parent.transform());
  drum.transform().SetPosition(at);
  return drum;
}

void EnemyFactory::Populate(sp::Scene& scene, sp::GameObject& group, const EnemyGroup& content, glm::vec3 origin) {
  // The zone's ground is only a picture: the fallen and their weapons need something to land on.
  if (Templates& t = Cache(); !InScene(t.ground, scene)) {
    // Made by the first group filled in a scene and centred on that group's origin; later groups
    // find it in the cache. It is a top-level object, so it stays active while the groups are
    // switched off. The box is 1.0 thick and centred 0.5 down, which puts its top exactly at the
    // origin's height.
    sp::GameObject& ground = scene.CreateObject("Enemy_Ground");
    ground.transform().SetPosition(origin);
    ground.AddComponent<sp::BoxCollider>().SetCenterAndSize({0, -0.5f, 0}, {kGroundSize, 1.0f, kGroundSize});
    t.ground = &ground;
  }
  for (const EnemyPlacement& e : content.enemies) {
    if (e.kind == "soldier") PlaceSoldier(scene, group, e, origin);
    else VehicleFactory::Place(scene, group, e, origin);
  }
  for (const glm::vec3& d : content.drums) PlaceDrum(scene, group, origin + d);
}

} // namespace scenes
