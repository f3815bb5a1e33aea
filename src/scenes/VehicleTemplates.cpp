/*
 * Builds the template objects for tanks, helicopters, jets, gun turrets and submarines, together
 * with the bullets, shells and explosions they use. A request goes through a cache shared by the
 * builders: the first call in a scene assembles the template, and later calls with the same key
 * get that same object back. Builders put bodies together from primitive meshes, hang colliders,
 * emitters and marker points on child objects, and then hand those children to the vehicle's
 * controller component. Ammunition is requested through the same cache while a vehicle is being
 * built, so tanks and helicopters share one shell, and that shell shares its explosion with the
 * jet's missile.
 */
#include "scenes/VehicleTemplates.hpp"

#include <map>
#include <vector>

#include "anim/LegacyAnimation.hpp"
#include "audio/AudioSource.hpp"
#include "audio/Synth.hpp"
#include "core/GameObject.hpp"
#include "core/Handle.hpp"
#include "core/Scene.hpp"
#include "core/Transform.hpp"
#include "enemies/BlastForce.hpp"
#include "enemies/Bullet.hpp"
#include "enemies/CueFlash.hpp"
#include "enemies/Heli.hpp"
#include "enemies/HeliBullet.hpp"
#include "enemies/JetBomber.hpp"
#include "enemies/PiecesBurst.hpp"
#include "enemies/RotorSpin.hpp"
#include "enemies/RoutineOnStart.hpp"
#include "enemies/Sub_Controller.hpp"
#include "enemies/TankController.hpp"
#include "enemies/Tank_Bullet.hpp"
#include "enemies/TurretGun.hpp"
#include "fps/TimedRemoval.hpp"
#include "nav/NavMeshAgent.hpp"
#include "physics/BoxCollider.hpp"
#include "physics/Rigidbody.hpp"
#include "physics/SphereCollider.hpp"
#include "player/AreaExplosion.hpp"
#include "render/MeshFactory.hpp"
#include "render/MeshRenderer.hpp"
#include "render/ParticleEmitter.hpp"
#include "render/ParticlePresets.hpp"
#include "scenes/Layers.hpp"
#include "scenes/Models.hpp"
#include "scenes/SoldierTemplate.hpp"
#include "scenes/TextureLibrary.hpp"

namespace scenes {

namespace {
using sp::MeshFactory;
using sp::MeshPart;

// A tank's agent: how fast it turns (degrees per second) and gathers speed (units per second, per second).
constexpr float kTankTurnSpeed = 60.0f;
constexpr float kTankAcceleration = 3.0f;
// A helicopter's tail rotor, degrees per second.
constexpr float kTailRotorDegreesPerSecond = 2400.0f;
// The burst of a crashed helicopter's pieces: seconds after the fire lights, velocity change
// at the centre (units per second), and how far below the centre the push point lies.
constexpr float kHeliBurstDelay = 0.05f;
constexpr float kHeliBurstStrength = 6.0f;
constexpr float kHeliBurstUpwards = 0.5f;
// Impulse of an enemy shell's explosion at its centre.
constexpr float kShellExplosionForce = 300.0f;

// Templates of the scene being played, by key; a handle reads null once its scene is gone.
std::map<std::string, sp::Handle<sp::GameObject>>& Cache() {
  // Created on the first call and kept for the life of the program, so entries outlast scenes.
  // That is why the map holds handles and not plain references.
  static std::map<std::string, sp::Handle<sp::GameObject>> cache;
  return cache;
}

// Returns the template stored under the key and runs the builder only when there is none for this
// scene. Whatever the builder captures, such as a palette or a seed, therefore counts only on the
// call that really builds.
template <class Build>
sp::GameObject& Cached(sp::Scene& scene, const std::string& key, Build&& build) {
  // This reference is held while build() runs, and build() may come back here with other keys: a
  // tank asks for the shell, which asks for the explosion. std::map keeps references to its
  // elements valid across such insertions; a container that moves its elements would leave this
  // one dangling.
  sp::Handle<sp::GameObject>& h = Cache()[key];
  // A null handle covers both a key never seen and a template whose scene is gone. The scene
  // comparison covers a template that is still alive but belongs to another scene; its entry is
  // then replaced by one built for the scene at hand.
  if (!h || &h->scene() != &scene) h = &build();
  return *h;
}

// A child of a template: a piece of mesh at a local position.
sp::GameObject& Piece(sp::Scene& scene, const char* name, sp::GameObject& parent, glm::vec3 at, const sp::MeshPtr& mesh,
                      std::vector<sp::Material> materials) {
  sp::GameObject& o = scene.CreateObject(name, &parent.transform());
  o.transform().SetLocalPosition(at);
  // Without a mesh the object gets no renderer and is just a named place in the hierarchy, which
  // Point and Emitter rely on.
  if (mesh) o.AddComponent<sp::MeshRenderer>(mesh, std::move(materials));
  return o;
}

// A bare marker with no mesh, used for muzzles and as the base of emitters. Being a child, it
// follows its parent, so a shot leaves from wherever the gun has turned to.
sp::GameObject& Point(sp::Scene& scene, const char* name, sp::GameObject& parent, glm::vec3 at) {
  return Piece(scene, name, parent, at, nullptr, {});
}

// The emitter sits on its own child object, so it can be placed, turned or switched off without
// touching the parent's mesh.
sp::GameObject& Emitter(sp::Scene& scene, const char* name, sp::GameObject& parent, glm::vec3 at,
                        const sp::ParticleSettings& s) {
  sp::GameObject& o = Point(scene, name, parent, at);
  o.AddComponent<sp::ParticleEmitter>(s);
  return o;
}

// A muzzle flash, off until the gun fires.
sp::GameObject& Flash(sp::Scene& scene, const char* name, sp::GameObject& parent, glm::vec3 at, float size) {
  sp::ParticleSettings s = sp::ParticlePresets::MuzzleFlash();
  // Start and end size take the same factor, so the flash keeps its growth ratio at any scale. The
  // tank's cannon passes 4.0 and its machine gun 1.2.
  s.startSize *= size;
  s.endSize *= size;
  sp::GameObject& o = Emitter(scene, name, parent, at, s);
  o.SetActive(false);
  return o;
}

// Adds a sound source in one of two modes. With a loop name it plays that clip over and over from
// the start, as an engine does; with null it gets no clip and stays quiet until other code plays
// something through it. The source is returned so the caller can still set the volume.
sp::AudioSource& Voice(sp::GameObject& o, const char* loop, float maxDistance) {
  auto& v = o.AddComponent<sp::AudioSource>();
  v.spatialBlend = 1.0f;
  v.minDistance = 10.0f; // engines and guns of vehicles carry far
  v.maxDistance = maxDistance;
  if (loop) {
    v.clip = loop;
    v.loop = true;
    v.playOnAwake = true;
  } else {
    v.playOnAwake = false;
  }
  return v;
}

// A plain colour with no texture, for small parts such as tracers and shells.
sp::Material Paint(glm::vec4 c) { return sp::Material(c); }

// ---- tanks --------------------------------------------------------------------------------

struct TankShape {
  float length, width, hullHeight;  // the hull
  float turretRadius, turretHeight; // the turret's cast body
  float barrel;                     // main gun length
  bool rounded;                     // an older cast turret (a dome) or a modern flat one
  glm::vec4 tint;
};

// Only the exact name "JS 122" gives the older, domed tank; any other string falls through to the
// modern shape. BuildTank makes the same comparison for the texture seed and the clip names, so a
// new model has to be added in both places.
TankShape ShapeOf(const std::string& model) {
  if (model == "JS 122") return {6.8f, 3.1f, 1.0f, 1.25f, 0.85f, 4.6f, true, {0.62f, 0.7f, 0.55f, 1}};
  return {7.0f, 3.4f, 0.9f, 1.45f, 0.6f, 5.0f, false, {0.95f, 0.92f, 0.85f, 1}};
}

// The last number of each part picks its material slot, in the order TankPaint and Burnt return
// them: 0 for the painted body, 1 for the tracks, 2 for bare metal. Live hull and wreck use this
// same shape with different materials, so the slot numbers and both lists must change together.
sp::MeshPtr HullMesh(const TankShape& s) {
  // The hull's underside is fixed at 0.55, so its centre is half a hull height above that. For the
  // JS 122 this gives 0.55 + 0.5 = 1.05 and a top at 1.55, the same value BuildTank computes as
  // the deck; change the 0.55 in both places or the turret will float or sink.
  const float trackY = 0.45f, hullY = 0.55f + s.hullHeight * 0.5f;
  std::vector<MeshPart> parts = {
      {MeshFactory::Cube({s.width - 0.9f, s.hullHeight, s.length}), Models::At({0, hullY, 0}), 0},
      // sloped glacis at the front and the engine deck at the back
      {MeshFactory::Cube({s.width - 0.9f, 0.2f, 1.6f}),
       Models::At({0, hullY + 0.2f, s.length * 0.5f - 0.3f}, {-18, 0, 0}), 0},
      {MeshFactory::Cube({s.width - 1.0f, 0.25f, 1.8f}),
       Models::At({0, hullY + s.hullHeight * 0.5f + 0.1f, -s.length * 0.5f + 1.1f}), 2},
      {MeshFactory::Cube({0.8f, 0.85f, s.length + 0.3f}), Models::At({-(s.width * 0.5f - 0.4f), trackY, 0}), 1},
      {MeshFactory::Cube({0.8f, 0.85f, s.length + 0.3f}), Models::At({s.width * 0.5f - 0.4f, trackY, 0}), 1},
  };
  // road wheels along both tracks
  for (int i = 0; i < 6; ++i) {
    // Spreads six wheels evenly, with the end ones 0.7 in from the hull's ends. For a length of
    // 6.8 they run from -2.7 to 2.7 in steps of 5.4 / 5 = 1.08. The divisor is the number of gaps,
    // one less than the number of wheels.
    const float z = -s.length * 0.5f + 0.7f + static_cast<float>(i) * (s.length - 1.4f) / 5.0f;
    for (float side : {-1.0f, 1.0f})
      parts.push_back({MeshFactory::Cylinder(0.36f, 0.1f, 14),
                       Models::At({side * (s.width * 0.5f + 0.02f), 0.42f, z}, {0, 0, 90}), 2});
  }
  // Merges the parts into a single mesh, so a hull needs one object and one renderer.
  return MeshFactory::Combine(parts);
}

// Shaped around the turret's own origin, which BuildTank puts at deck height. It uses slots 0 and
// 2 of the tank's paint, so it must be given the full list and not a shortened one.
sp::MeshPtr TurretMesh(const TankShape& s) {
  std::vector<MeshPart> parts;
  if (s.rounded) {
    // The scale is multiplied on the right of the placement, so it squashes the sphere about its
    // own centre and leaves the offset alone. With a radius of 1.25 the dome is 1.25 * 0.55, about
    // 0.69, high above that centre.
    parts.push_back({MeshFactory::Sphere(s.turretRadius, 20, 10),
                     glm::scale(Models::At({0, 0.25f, -0.2f}), {1.0f, 0.55f, 1.2f}), 0});
  } else {
    parts.push_back({MeshFactory::Cube({s.turretRadius * 1.8f, s.turretHeight, s.turretRadius * 1.9f}),
                     Models::At({0, 0.3f, -0.3f}), 0});
    // armour blocks on the turret's face
    parts.push_back({MeshFactory::Cube({0.9f, 0.45f, 0.5f}), Models::At({-0.85f, 0.35f, 0.85f}, {-25, -20, 0}), 2});
    parts.push_back({MeshFactory::Cube({0.9f, 0.45f, 0.5f}), Models::At({0.85f, 0.35f, 0.85f}, {-25, 20, 0}), 2});
  }
  parts.push_back({MeshFactory::Cube({0.7f, 0.5f, 0.6f}), Models::At({0, 0.3f, s.turretRadius * 0.9f}), 0}); // mantlet
  return MeshFactory::Combine(parts);
}

// The barrel starts at z = 0 and runs forward to its full length, so the gun object's origin is
// the breech end and the muzzle markers can be placed from the barrel length. The thicker ring
// sits at the tip on the older tank (4.6 - 0.2 = 4.4) and a little past the middle on the modern
// one (5.0 * 0.55 = 2.75).
sp::MeshPtr BarrelMesh(const TankShape& s) {
  return MeshFactory::Combine({
      {MeshFactory::Cylinder(0.1f, s.barrel, 12), Models::At({0, 0, s.barrel * 0.5f}, {90, 0, 0}), 0},
      {MeshFactory::Cylinder(0.17f, s.rounded ? 0.5f : 0.7f, 12),
       Models::At({0, 0, s.rounded ? s.barrel - 0.2f : s.barrel * 0.55f}, {90, 0, 0}), 0},
  });
}

// The order is a contract with the meshes: camouflage, dark track metal, bare metal. BuildTank
// also picks entries by index, taking 2 for guns, mount and hatch and 0 for the side skirts.
std::vector<sp::Material> TankPaint(const TankShape& s, sp::CamoPalette palette, std::uint32_t seed) {
  return {sp::Material(s.tint, TextureLibrary::Camouflage(palette, seed)),
          sp::Material({0.22f, 0.22f, 0.22f, 1}, TextureLibrary::DarkMetal(seed)),
          sp::Material({0.4f, 0.41f, 0.37f, 1}, TextureLibrary::Metal(seed + 1))};
}

// Must keep three entries in the slot order of HullMesh, since the wreck wears them on the very
// same shape.
std::vector<sp::Material> Burnt() {
  // Soot over blistered paint, burnt through to rust here and there: a wreck, not a black box.
  return {sp::Material({1.0f, 1.0f, 1.0f, 1}, TextureLibrary::Charred(1)),
          sp::Material({0.8f, 0.78f, 0.76f, 1}, TextureLibrary::Charred(2)),
          sp::Material({0.9f, 0.86f, 0.82f, 1}, TextureLibrary::Charred(3))};
}

sp::GameObject& TankMgBullet(sp::Scene& scene) {
  return Cached(scene, "TankMgBullet", [&]() -> sp::GameObject& {
    sp::GameObject& b = scene.CreateTemplate("Tank_MgBullet");
    b.SetTag("EnemyBullet");
    b.SetLayer(kEnemyBulletLayer);
    b.AddComponent<enemies::Bullet>().BulletDamage = VehicleTemplates::kTankMgDamage;
    auto& body = b.AddComponent<sp::Rigidbody>();
    body.isKinematic = true;
    body.useGravity = false;
    b.AddComponent<sp::SphereCollider>().SetRadius(0.06f);
    // Static, so the mesh is made once and used again when a later scene builds its own bullet
    // template. The capsule is tipped by 90 degrees to lie along z, the direction the barrels
    // point in.
    static const sp::MeshPtr tracer =
        MeshFactory::Combine({{MeshFactory::Capsule(0.025f, 0.4f, 6, 2), Models::At({0, 0, 0}, {90, 0, 0}), 0}});
    b.AddComponent<sp::MeshRenderer>(tracer, std::vector<sp::Material>{Paint({1.0f, 0.85f, 0.4f, 1})});
    return b;
  });
}

// A crewman standing in the hatch: the upper half of a soldier.
sp::GameObject& Gunner(sp::Scene& scene, sp::GameObject& parent, glm::vec3 at, sp::CamoPalette palette) {
  static const sp::MeshPtr mesh = MeshFactory::Combine({
      {MeshFactory::Capsule(0.2f, 0.7f), Models::At({0, 0.3f, 0}), 0},
      {MeshFactory::Sphere(0.13f), Models::At({0, 0.78f, 0}), 1},
      {MeshFactory::Sphere(0.15f, 16, 8), Models::At({0, 0.85f, 0}), 2},
      {MeshFactory::Capsule(0.07f, 0.5f), Models::At({-0.22f, 0.4f, 0.22f}, {-70, 0, 0}), 0},
      {MeshFactory::Capsule(0.07f, 0.5f), Models::At({0.22f, 0.4f, 0.22f}, {-70, 0, 0}), 0},
  });
  std::vector<sp::Material> m = Models::SoldierMaterials(palette, 1);
  // The mesh uses slots 0, 1 and 2, so the soldier's list is brought to exactly three entries.
  m.resize(3);
  return Piece(scene, "Gunner", parent, at, mesh, m);
}

// Assembles one tank: root components first, then hull and wreck, the two turrets, the machine-gun
// mount and the loose parts. The controller's fields are filled at the very end because they point
// at children that have to exist by then.
sp::GameObject& BuildTank(sp::Scene& scene, const std::string& model, sp::CamoPalette palette) {
  const TankShape s = ShapeOf(model);
  const std::uint32_t seed = model == "JS 122" ? 0u : 1u;
  const std::vector<sp::Material> paint = TankPaint(s, palette, seed);
  const float deck = 0.55f + s.hullHeight; // top of the hull

  sp::GameObject& root = scene.CreateTemplate(model);
  root.SetTag("EnemyBody");
  auto& tank = root.AddComponent<enemies::TankController>();
  auto& nav = root.AddComponent<sp::NavMeshAgent>();
  nav.speed = VehicleTemplates::kTankSpeed;
  nav.angularSpeed = kTankTurnSpeed;
  nav.acceleration = kTankAcceleration;
  nav.radius = 1.6f;
  nav.height = 2.5f;
  auto& clips = root.AddComponent<sp::LegacyAnimation>();
  const bool js = model == "JS 122";
  // The clip names depend on the model, so whatever plays them has to use the right pair. The
  // firing clip raises its "Cue" event at time 0.0, the moment it starts; the second clip has no
  // events.
  clips.AddClip({js ? "Tank1_Turret_Fire" : "Tank2_Turret_Fire", 0.8f, false, {{0.0, "Cue", {}}}});
  clips.AddClip({js ? "Turret" : "Turret2", 0.25f, false, {}});
  Voice(root, sp::Synth::kTankEngine, 120.0f).volume = 0.55f;
  // The machine gun rattles while the tank drives up; its cycle ends at stand-by.
  auto& mgStart = root.AddComponent<enemies::RoutineOnStart>();
  mgStart.Type = enemies::TankController::kTypeName;
  mgStart.Routine = "MG_Fire";

  // The intact hull carries the tank's collider; the wreck takes its place at death.
  sp::GameObject& hull = Piece(scene, "Hull", root, {0, 0, 0}, HullMesh(s), paint);
  hull.SetTag("Tank");
  // This box reaches from 0.25 up to 0.25 above the deck, which is 0.25 to 1.8 on the JS 122. That
  // is higher than the wreck's box, so the hatch and the drums overlap it while the tank lives.
  hull.AddComponent<sp::BoxCollider>().SetCenterAndSize({0, 0.25f + deck * 0.5f, 0}, {s.width, deck, s.length});
  sp::GameObject& wreck = Piece(scene, "Wreck", root, {0, 0, 0}, HullMesh(s), Burnt());
  wreck.SetTag("Tank");
  // Lower than the live hull's box: it ends 0.025 below the deck, at 1.525 on the JS 122. The
  // hatch's underside is at deck + 0.02, so the hatch starts just above this box; raising the box
  // would trap the hatch inside it.
  wreck.AddComponent<sp::BoxCollider>().SetCenterAndSize({0, deck * 0.5f, 0}, {s.width, deck - 0.05f, s.length});
  sp::ParticleSettings fire = sp::ParticlePresets::Fire();
  fire.spawnRadius = 0.8f;
  Emitter(scene, "Fire", wreck, {0.2f, deck, -1.2f}, fire);
  sp::ParticleSettings smoke = sp::ParticlePresets::Smoke();
  smoke.startSize *= 2.0f;
  smoke.endSize *= 2.5f;
  Emitter(scene, "Smoke", wreck, {0.2f, deck + 0.8f, -1.0f}, smoke);
  // Off while the tank lives, which also holds back the fire, smoke and cook-off hanging under it.
  // Switching the wreck on is what brings them out.
  wreck.SetActive(false);

  const glm::vec3 turretAt{0, deck, s.rounded ? 0.3f : 0.2f};
  const sp::MeshPtr turretMesh = TurretMesh(s), barrelMesh = BarrelMesh(s);
  // The gun starts 0.2 ahead of the mantlet's centre, and the mantlet reaches 0.3 ahead of it, so
  // the breech stays hidden inside. For the JS 122 the mantlet ends at 1.425 and the gun begins at
  // 1.325. The 0.9 factor must match the one in TurretMesh.
  const float gunZ = s.turretRadius * 0.9f + 0.2f;
  sp::GameObject& fake = Piece(scene, "FakeTurret", root, turretAt, turretMesh, paint);
  fake.SetTag("Tank");
  Piece(scene, "FakeGun", fake, {0, 0.3f, gunZ}, barrelMesh, {paint[2]});
  // The real turret has the same mesh, paint and position as the fake one, so putting one in place
  // of the other does not show.
  sp::GameObject& turret = Piece(scene, "Turret", root, turretAt, turretMesh, paint);
  turret.SetTag("Tank");
  sp::GameObject& gun = Piece(scene, "Gun", turret, {0, 0.3f, gunZ}, barrelMesh, {paint[2]});
  // Hangs on the gun, so it follows the barrel, and lies 0.4 beyond its tip so that a shell
  // appears clear of the mesh. The JS 122 has it 5.0 ahead of the breech.
  sp::GameObject& muzzle = Point(scene, "BulletPos", gun, {0, 0, s.barrel + 0.4f});
  sp::GameObject& cannonFlash = Flash(scene, "Cannon_Flash", gun, {0, 0, s.barrel + 0.2f}, 4.0f);
  auto& cue = root.AddComponent<enemies::CueFlash>();
  cue.Flash = &cannonFlash;
  cue.Barrel = &gun;
  // Just one of the two turrets may show at a time, and the tank starts with the fake one. This
  // comes after the gun, muzzle and flash are attached, and they go out of sight with the turret.
  turret.SetActive(false);

  // The machine-gun mount on the turret roof, with its gunner.
  sp::GameObject& mgBody =
      Piece(scene, "Mg_Body", root, turretAt + glm::vec3(0.55f, s.turretHeight * 0.6f + 0.25f, -0.5f),
            MeshFactory::Cylinder(0.28f, 0.22f, 14), {paint[2]});
  // The mount is a child of the root and not of either turret, so it stays visible whichever
  // turret is switched on. Gunner and gun are its children and go with it when it is thrown off.
  mgBody.SetTag("Tank");
  sp::GameObject& gunner = Gunner(scene, mgBody, {0, 0.0f, -0.35f}, palette);
  sp::GameObject& mg = Piece(
      scene, "MachineGun", mgBody, {0, 0.3f, 0.1f},
      MeshFactory::Combine({{MeshFactory::Cube({0.14f, 0.16f, 0.5f}), Models::At({0, 0, 0.1f}), 0},
                            {MeshFactory::Cylinder(0.035f, 0.8f, 8), Models::At({0, 0.02f, 0.7f}, {90, 0, 0}), 0}}),
      {Paint({0.15f, 0.15f, 0.16f, 1})});
  // The barrel ends at 0.7 + 0.4 = 1.1, so bullets start 0.1 beyond it and the flash 0.05 beyond
  // it.
  sp::GameObject& mgPos = Point(scene, "Mg_Pos", mg, {0, 0.02f, 1.2f});
  sp::GameObject& mgFlash = Flash(scene, "Mg_Muzzle", mg, {0, 0.02f, 1.15f}, 1.2f);

  // Loose parts: they stand clear of the wreck's box so they fall off it, not out of it.
  sp::GameObject& hatch = Piece(scene, "polySurface646", root, {-0.7f, deck + 0.12f, -s.length * 0.5f + 1.0f},
                                MeshFactory::Cube({0.9f, 0.2f, 0.9f}), {paint[2]});
  // Its own box stays off on the live tank: the hull alone takes a blast's "Dg", so a tank
  // needs two blasts. The box is replaced by a fitted one as the hatch falls.
  auto& hatchBox = hatch.AddComponent<sp::BoxCollider>();
  hatchBox.SetCenterAndSize({0, 0, 0}, {0.9f, 0.2f, 0.9f});
  hatchBox.SetEnabled(false);
  // These are the pieces that come off at death. The list goes to both the burst and the
  // controller further down, so a new loose part must be added before those two assignments.
  std::vector<sp::Handle<sp::GameObject>> parts = {&turret, &fake, &mgBody, &hatch};
  for (float side : {-1.0f, 1.0f}) {
    // The skirt's inner face lies 0.12 - 0.04 = 0.08 outside the hull's side, where the wreck's
    // box ends, so the two do not touch when the skirt comes loose.
    sp::GameObject& skirt =
        Piece(scene, side < 0 ? "Skirt_L" : "Skirt_R", root, {side * (s.width * 0.5f + 0.12f), 0.95f, 0},
              MeshFactory::Cube({0.08f, 0.5f, s.length * 0.9f}), {paint[0]});
    parts.emplace_back(&skirt);
  }
  // The drums have a radius of 0.3 and their centres are 0.45 above the deck, which leaves their
  // undersides 0.15 above it and clear of the wreck's box.
  sp::GameObject& drums =
      Piece(scene, "Fuel_Drums", root, {0, deck + 0.45f, -s.length * 0.5f - 0.25f},
            MeshFactory::Combine({{MeshFactory::Cylinder(0.3f, 1.2f, 14), Models::At({-0.5f, 0, 0}, {0, 0, 90}), 0},
                                  {MeshFactory::Cylinder(0.3f, 1.2f, 14), Models::At({0.8f, 0, 0}, {0, 0, 90}), 0}}),
            {Paint({0.3f, 0.33f, 0.25f, 1})});
  parts.emplace_back(&drums);
  // The turrets and the mount carry the tag already; this gives it to the hatch, skirts and drums
  // as well, so each loose part reads as part of the tank.
  for (auto& p : parts) p->SetTag("Tank");
  // The ammunition going up as the wreck appears throws the pieces off it.
  sp::GameObject& cookOff = Emitter(scene, "CookOff", wreck, {0, deck, 0}, sp::ParticlePresets::Explosion());
  // Sits on a child of the wreck, so the burst cannot begin before the wreck is switched on.
  cookOff.AddComponent<enemies::PiecesBurst>().Pieces = parts;
  auto& bang = cookOff.AddComponent<sp::AudioSource>();
  bang.clip = sp::Synth::kExplosion;
  bang.spatialBlend = 1.0f;
  bang.minDistance = 15.0f;
  bang.maxDistance = 250.0f;

  tank.FakeTurret = &fake;
  tank.Turret = &turret;
  // Fetched from the cache in the middle of this build: the first tank or helicopter of a scene
  // creates the shell, and the others share it.
  tank.TankBullet = &VehicleTemplates::Shell(scene);
  tank.BulletPos = &muzzle;
  tank.MachineGun = &mg;
  tank.Mg_Body = &mgBody;
  tank.Mg_Bullet = &TankMgBullet(scene);
  tank.Mg_Pos = &mgPos;
  tank.Mg_Muzzle = &mgFlash;
  tank.Gunner = &gunner;
  tank.EnemyParts = parts;
  // The live hull comes first and the wreck second; keep that order.
  tank.Bodies = {&hull, &wreck};
  tank.Mg_Sound = sp::Synth::kMachineGunShot;
  tank.T_Sound = sp::Synth::kCannonShot;
  return root;
}

// ---- helicopters --------------------------------------------------------------------------

sp::GameObject& HeliBulletTemplate(sp::Scene& scene) {
  // Bullet and hit sparks are built together under one key. The sparks are a template of their
  // own, and the bullet just points at them.
  return Cached(scene, "HeliBullet", [&]() -> sp::GameObject& {
    sp::ParticleSettings sparks = sp::ParticlePresets::Sparks();
    sparks.duration = 0.05f;
    sp::GameObject& hit = scene.CreateTemplate("Heli_BulletHit");
    hit.AddComponent<sp::ParticleEmitter>(sparks);
    sp::GameObject& b = scene.CreateTemplate("Heli_Bullet");
    b.SetLayer(kEnemyBulletLayer);
    b.AddComponent<enemies::HeliBullet>().Bullethit_Effect = &hit;
    auto& body = b.AddComponent<sp::Rigidbody>();
    body.isKinematic = true;
    body.useGravity = false;
    b.AddComponent<sp::SphereCollider>().SetRadius(0.06f);
    static const sp::MeshPtr tracer =
        MeshFactory::Combine({{MeshFactory::Capsule(0.03f, 0.6f, 6, 2), Models::At({0, 0, 0}, {90, 0, 0}), 0}});
    b.AddComponent<sp::MeshRenderer>(tracer, std::vector<sp::Material>{Paint({1.0f, 0.8f, 0.35f, 1})});
    return b;
  });
}

// "Heli1" gives the longer gunship with the wider rotor; any other name gives the lighter machine.
// Parts are direct children of the root, so each can break away on its own, while the fires hang
// on the parts they burn on.
sp::GameObject& BuildHeli(sp::Scene& scene, const std::string& name, sp::CamoPalette palette) {
  const bool gunship = name == "Heli1";
  const std::vector<sp::Material> paint = {
      sp::Material(gunship ? glm::vec4(0.55f, 0.6f, 0.5f, 1) : glm::vec4(0.75f, 0.78f, 0.72f, 1),
                   TextureLibrary::Camouflage(palette, gunship ? 1u : 0u)),
      sp::Material({0.2f, 0.2f, 0.22f, 1}, TextureLibrary::DarkMetal(0)),
      sp::Material({0.25f, 0.35f, 0.4f, 1})}; // glass

  sp::GameObject& root = scene.CreateTemplate(name);
  root.SetTag("EnemyBody");
  auto& heli = root.AddComponent<enemies::Heli>();
  Voice(root, sp::Synth::kHelicopterRotor, 200.0f).volume = 0.7f;

  // Glass, tail, tail rotor, gun and collider are placed from this length, so changing it moves
  // them together. Height and width do not depend on it.
  const float len = gunship ? 8.5f : 7.5f;
  // The capsule is tipped forward to lie along z. Its 1.15 scale applies before that turn, so it
  // ends up making the body taller and not longer: 0.95 * 1.15 is about 1.09 from the centre to
  // the top.
  sp::GameObject& body =
      Piece(scene, "Fuselage", root, {0, 0, 0},
            MeshFactory::Combine({
                {MeshFactory::Capsule(0.95f, len * 0.55f),
                 glm::scale(Models::At({0, 0, 0.4f}, {90, 0, 0}), {1.0f, 1.0f, 1.15f}), 0},
                {MeshFactory::Cube({1.4f, 0.5f, 1.6f}), Models::At({0, 0.95f, -0.2f}), 0},  // engine housing
                {MeshFactory::Cube({2.6f, 0.15f, 0.6f}), Models::At({0, -0.1f, -0.2f}), 1}, // stub wings
            }),
            paint);
  // The fuselage is the one part given a collider here; glass, tail, skids and rotors have none in
  // the template. On the gunship the box is 8.5 * 0.62 = 5.27 long, so it does not reach the tail.
  body.AddComponent<sp::BoxCollider>().SetCenterAndSize({0, 0.1f, 0.3f}, {1.9f, 2.1f, len * 0.62f});
  sp::GameObject& glass =
      Piece(scene, "Default", root, {0, 0.25f, len * 0.3f}, MeshFactory::Sphere(0.7f, 16, 8), {paint[2]});
  glass.transform().SetLocalScale({1.0f, 0.7f, 1.1f});
  sp::GameObject& tail =
      Piece(scene, "Tail", root, {0, 0.35f, -len * 0.5f},
            MeshFactory::Combine(
                {{MeshFactory::Cylinder(0.3f, len * 0.55f, 12), Models::At({0, 0, -len * 0.1f}, {90, 0, 0}), 0},
                 {MeshFactory::Cube({0.12f, 1.3f, 0.8f}), Models::At({0, 0.5f, -len * 0.35f}), 0},
                 {MeshFactory::Cube({1.6f, 0.1f, 0.5f}), Models::At({0, 0, -len * 0.3f}), 0}}),
            paint);
  sp::GameObject& skids =
      Piece(scene, "Skids", root, {0, -1.15f, 0.3f},
            MeshFactory::Combine({{MeshFactory::Cylinder(0.06f, 3.6f, 8), Models::At({-0.9f, 0, 0}, {90, 0, 0}), 0},
                                  {MeshFactory::Cylinder(0.06f, 3.6f, 8), Models::At({0.9f, 0, 0}, {90, 0, 0}), 0},
                                  {MeshFactory::Cube({1.9f, 0.08f, 0.1f}), Models::At({0, 0.3f, 0.9f}), 0},
                                  {MeshFactory::Cube({1.9f, 0.08f, 0.1f}), Models::At({0, 0.3f, -0.9f}), 0}}),
            {paint[1]});
  sp::GameObject& rotor =
      Piece(scene, "rotor", root, {0, 1.45f, -0.2f},
            MeshFactory::Combine(
                {{MeshFactory::Cube({gunship ? 11.0f : 10.0f, 0.05f, 0.35f}), Models::At({0, 0, 0}), 0},
                 {MeshFactory::Cube({gunship ? 11.0f : 10.0f, 0.05f, 0.35f}), Models::At({0, 0, 0}, {90, 0, 0}), 0},
                 {MeshFactory::Cylinder(0.25f, 0.35f, 12), Models::At({0, -0.1f, 0}), 0}}),
            {paint[1]});
  rotor.AddComponent<enemies::RotorSpin>();
  // Placed beside the fin: its height of 0.85 equals the tail's 0.35 plus the fin's 0.5, and the
  // 0.2 sideways keeps the blades outside the fin's thickness. It is a child of the root and not
  // of the tail, so moving the tail means moving this too.
  sp::GameObject& tailRotor =
      Piece(scene, "tail_rotor", root, {0.2f, 0.85f, -len * 0.5f - len * 0.33f},
            MeshFactory::Combine({{MeshFactory::Cube({0.05f, 1.6f, 0.18f}), Models::At({0, 0, 0}), 0},
                                  {MeshFactory::Cube({0.05f, 0.18f, 1.6f}), Models::At({0, 0, 0}), 0}}),
            {paint[1]});
  auto& spin = tailRotor.AddComponent<enemies::RotorSpin>();
  // The blades are flat across x, so the rotor has to turn about that axis. At 2400 degrees per
  // second it makes 2400 / 360, about 6.7, turns each second. The main rotor above keeps the
  // component's defaults.
  spin.Axis = {1, 0, 0};
  spin.DegreesPerSecond = kTailRotorDegreesPerSecond;

  // Weapons under the nose; fires that light up at the crash ride on the falling hull.
  sp::GameObject& gunPos = Point(scene, "HeliBulletPos", root, {0, -0.9f, len * 0.5f + 0.6f});
  sp::GameObject& gunFlash = Flash(scene, "HeliMuzzle", root, {0, -0.9f, len * 0.5f + 0.5f}, 1.5f);
  sp::ParticleSettings fire = sp::ParticlePresets::Fire();
  fire.spawnRadius = 0.5f;
  // Smoke, burst and blast all hang on this fire, so switching on this one object starts the whole
  // crash effect.
  sp::GameObject& fire1 = Emitter(scene, "Fire_1", body, {0, 1.0f, -0.4f}, fire);
  sp::ParticleSettings smoke = sp::ParticlePresets::Smoke();
  smoke.startSize *= 1.5f;
  smoke.endSize *= 2.0f;
  Emitter(scene, "Smoke", fire1, {0, 0.8f, 0}, smoke);
  // Rides on the tail, so this fire flies off with it when the pieces burst apart.
  sp::GameObject& fire2 = Emitter(scene, "Fire_2", tail, {0, 0.2f, 0}, fire);
  fire1.SetActive(false);
  fire2.SetActive(false);
  auto& burst = fire1.AddComponent<enemies::PiecesBurst>();
  // The fuselage is left out although EnemyParts below includes it: it carries this fire and the
  // burst itself, and the other pieces are thrown off it.
  burst.Pieces = {&glass, &tail, &skids, &rotor, &tailRotor};
  burst.Delay = kHeliBurstDelay;
  burst.Strength = kHeliBurstStrength;
  burst.Upwards = kHeliBurstUpwards;
  Emitter(scene, "Blast", fire1, {0, 0, 0}, sp::ParticlePresets::Explosion());

  heli.HeliBullet = &HeliBulletTemplate(scene);
  heli.HeliBulletPos = &gunPos;
  heli.HeliMuzzle = &gunFlash;
  // The same shell template the tanks fire, so any change to its blast, damage or look applies to
  // both.
  heli.HeliMissile = &VehicleTemplates::Shell(scene);
  heli.EnemyParts = {&body, &glass, &tail, &skids, &rotor, &tailRotor};
  heli.Fire = {&fire1, &fire2};
  heli.MG_Sound = sp::Synth::kMachineGunShot;
  heli.C_Sound = sp::Synth::kRocketLaunch;
  return root;
}

} // namespace

// Shared by the shell and the jet's missile, so radius, damage and push are the same for both. It
// is a template that projectiles refer to, and it is built before the first of them.
sp::GameObject& VehicleTemplates::ShellExplosion(sp::Scene& scene) {
  return Cached(scene, "ShellExplosion", [&]() -> sp::GameObject& {
    sp::GameObject& boom = scene.CreateTemplate("Shell_Explosion");
    Emitter(scene, "Fireball", boom, {0, 0, 0}, sp::ParticlePresets::Explosion());
    // A short puff: these go off at the player's feet, and a lasting cloud would blind them.
    sp::ParticleSettings puff = sp::ParticlePresets::Smoke();
    puff.duration = 0.5f;
    puff.lifetime = 1.8f;
    puff.endSize = 2.2f;
    Emitter(scene, "Smoke", boom, {0, 1.0f, 0}, puff);
    auto& boomSound = boom.AddComponent<sp::AudioSource>();
    // The source has no clip and does not start by itself; the sound's name goes to the explosion
    // component below instead.
    boomSound.playOnAwake = false;
    boomSound.spatialBlend = 1.0f;
    boomSound.minDistance = 15.0f;
    boomSound.maxDistance = 250.0f;
    auto& area = boom.AddComponent<player::AreaExplosion>();
    area.radius = kShellRadius;
    area.damage = kShellDamage;
    area.force = kShellExplosionForce;
    area.explosionSound = sp::Synth::kExplosion;
    area.lifetime = 0.0f; // the shell that made it sets its removal
    boom.AddComponent<enemies::BlastForce>().Power = kShellBlastPower;
    return boom;
  });
}

sp::GameObject& VehicleTemplates::Shell(sp::Scene& scene) {
  return Cached(scene, "Shell", [&]() -> sp::GameObject& {
    // Requested first so that the shell can point at it. This nests one cache lookup inside
    // another, which is fine as long as the explosion never asks for the shell in turn.
    sp::GameObject& explosion = ShellExplosion(scene);
    sp::GameObject& shell = scene.CreateTemplate("Tank_Shell");
    auto& flight = shell.AddComponent<enemies::Tank_Bullet>();
    flight.Explosion = &explosion;
    auto& body = shell.AddComponent<sp::Rigidbody>();
    body.isKinematic = true;
    body.useGravity = false;
    auto& box = shell.AddComponent<sp::BoxCollider>();
    box.SetSize({0.25f, 0.25f, 0.7f});
    box.SetEnabled(false); // armed a moment after it leaves the barrel
    static const sp::MeshPtr mesh =
        MeshFactory::Combine({{MeshFactory::Cylinder(0.09f, 0.55f, 10), Models::At({0, 0, 0}, {90, 0, 0}), 0},
                              {MeshFactory::Cone(0.09f, 0.22f, 10), Models::At({0, 0, 0.38f}, {90, 0, 0}), 1}});
    shell.AddComponent<sp::MeshRenderer>(
        mesh, std::vector<sp::Material>{Paint({0.45f, 0.42f, 0.3f, 1}), Paint({0.7f, 0.25f, 0.1f, 1})});
    sp::ParticleSettings trail = sp::ParticlePresets::Smoke();
    trail.rate = 40.0f;
    trail.lifetime = 0.6f;
    trail.startSize = 0.15f;
    trail.endSize = 0.5f;
    // Starts 0.4 behind the centre, just past the shell's rear end at 0.275, so the smoke does not
    // come out of its body.
    Emitter(scene, "Trail", shell, {0, 0, -0.4f}, trail);
    return shell;
  });
}

sp::GameObject& VehicleTemplates::Tank(sp::Scene& scene, const std::string& model, sp::CamoPalette palette) {
  // The model is part of the key but the palette is not: within a scene, the first palette asked
  // for dresses each later tank of that model. The lambda may capture by reference because it
  // runs, if at all, before this call returns.
  return Cached(scene, "Tank:" + model, [&]() -> sp::GameObject& { return BuildTank(scene, model, palette); });
}

// Keyed by name in the same way, with a prefix that keeps helicopters apart from tanks. The
// palette again counts only on the call that builds.
sp::GameObject& VehicleTemplates::Helicopter(sp::Scene& scene, const std::string& name, sp::CamoPalette palette) {
  return Cached(scene, "Heli:" + name, [&]() -> sp::GameObject& { return BuildHeli(scene, name, palette); });
}

sp::GameObject& VehicleTemplates::Jet(sp::Scene& scene) {
  return Cached(scene, "Jet", [&]() -> sp::GameObject& {
    const std::vector<sp::Material> paint = {sp::Material({0.55f, 0.58f, 0.6f, 1}, TextureLibrary::Metal(0)),
                                             sp::Material({0.2f, 0.22f, 0.25f, 1}),
                                             sp::Material({0.15f, 0.25f, 0.35f, 1})};
    sp::GameObject& root = scene.CreateTemplate("Jet");
    auto& jet = root.AddComponent<enemies::JetBomber>();
    // Null means no looping clip: the jet is silent until its sound is played, unlike tanks and
    // helicopters, which hum from the start. It also carries farthest of the vehicles here, at 400
    // against 200 and 120.
    Voice(root, nullptr, 400.0f);
    static const sp::MeshPtr mesh = MeshFactory::Combine({
        {MeshFactory::Capsule(0.7f, 12.0f, 16, 6), Models::At({0, 0, 0}, {90, 0, 0}), 0},
        {MeshFactory::Cone(0.7f, 2.2f, 16), Models::At({0, 0, 7.0f}, {90, 0, 0}), 0},
        // swept wings, tailplanes and the fin
        {MeshFactory::Cube({5.5f, 0.15f, 3.2f}), Models::At({-2.8f, -0.1f, -0.6f}, {0, -35, 0}), 0},
        {MeshFactory::Cube({5.5f, 0.15f, 3.2f}), Models::At({2.8f, -0.1f, -0.6f}, {0, 35, 0}), 0},
        {MeshFactory::Cube({2.4f, 0.1f, 1.4f}), Models::At({-1.3f, 0, -5.2f}, {0, -30, 0}), 0},
        {MeshFactory::Cube({2.4f, 0.1f, 1.4f}), Models::At({1.3f, 0, -5.2f}, {0, 30, 0}), 0},
        {MeshFactory::Cube({0.12f, 2.2f, 2.0f}), Models::At({0, 1.2f, -5.0f}, {-25, 0, 0}), 0},
        {MeshFactory::Cylinder(0.55f, 0.8f, 16), Models::At({0, 0, -6.3f}, {90, 0, 0}), 1},                 // nozzle
        {MeshFactory::Sphere(0.5f, 14, 8), glm::scale(Models::At({0, 0.6f, 3.5f}), {0.8f, 0.7f, 2.2f}), 2}, // canopy
        {MeshFactory::Cylinder(0.2f, 2.2f, 10), Models::At({-2.2f, -0.45f, 0}, {90, 0, 0}), 1}, // bombs under the wings
        {MeshFactory::Cylinder(0.2f, 2.2f, 10), Models::At({2.2f, -0.45f, 0}, {90, 0, 0}), 1},
    });
    root.AddComponent<sp::MeshRenderer>(mesh, paint);
    sp::ParticleSettings exhaust = sp::ParticlePresets::Fire();
    exhaust.coneAngle = 8.0f;
    exhaust.startSpeed = 6.0f;
    exhaust.lifetime = 0.25f;
    exhaust.rate = 80.0f;
    sp::GameObject& flame = Emitter(scene, "Afterburner", root, {0, 0, -6.9f}, exhaust);
    // Turned half round about the vertical axis, so the emitter faces the rear. It sits 0.2 behind
    // the nozzle, which ends at -6.7.
    flame.transform().SetLocalEulerAngles({0, 180, 0});
    sp::GameObject& firePos = Point(scene, "Fire_Pos", root, {0, -1.0f, 1.0f});
    // Has its own key, so it is a separate template and not a child of the jet. It follows the
    // shell's recipe with a larger body and the same flight component.
    sp::GameObject& missile = Cached(scene, "JetMissile", [&]() -> sp::GameObject& {
      sp::GameObject& t = scene.CreateTemplate("Jet_Missile");
      auto& flight = t.AddComponent<enemies::Tank_Bullet>();
      flight.Explosion = &ShellExplosion(scene);
      auto& body = t.AddComponent<sp::Rigidbody>();
      body.isKinematic = true;
      body.useGravity = false;
      auto& box = t.AddComponent<sp::BoxCollider>();
      box.SetSize({0.35f, 0.35f, 1.6f});
      // Off at the start for the same reason as on the shell: it must not hit the aircraft that
      // releases it.
      box.SetEnabled(false);
      static const sp::MeshPtr look =
          MeshFactory::Combine({{MeshFactory::Cylinder(0.17f, 1.4f, 12), Models::At({0, 0, 0}, {90, 0, 0}), 0},
                                {MeshFactory::Cone(0.17f, 0.4f, 12), Models::At({0, 0, 0.9f}, {90, 0, 0}), 1},
                                {MeshFactory::Cube({0.7f, 0.04f, 0.3f}), Models::At({0, 0, -0.55f}), 0},
                                {MeshFactory::Cube({0.04f, 0.7f, 0.3f}), Models::At({0, 0, -0.55f}), 0}});
      t.AddComponent<sp::MeshRenderer>(
          look, std::vector<sp::Material>{Paint({0.3f, 0.32f, 0.28f, 1}), Paint({0.75f, 0.2f, 0.1f, 1})});
      sp::ParticleSettings trail = sp::ParticlePresets::Smoke();
      trail.rate = 60.0f;
      trail.lifetime = 1.0f;
      trail.startSize = 0.25f;
      trail.endSize = 1.0f;
      Emitter(scene, "Trail", t, {0, 0, -0.8f}, trail);
      return t;
    });
    jet.Missile = &missile;
    jet.Fire_Pos = &firePos;
    jet.JetSound = sp::Synth::kJetEngine;
    return root;
  });
}

// One template per scene whatever the palette, as the key is fixed; the first caller's camouflage
// is used for the rest.
sp::GameObject& VehicleTemplates::Turret(sp::Scene& scene, sp::CamoPalette palette) {
  return Cached(scene, "Turret", [&]() -> sp::GameObject& {
    const std::vector<sp::Material> paint = {
        sp::Material({1.0f, 1.0f, 0.95f, 1}, TextureLibrary::Camouflage(palette, 0)),
        sp::Material({0.25f, 0.25f, 0.27f, 1}, TextureLibrary::DarkMetal(1))};
    // The turret object is the turning head; the pedestal it sits on is a sibling the
    // factory places (it must not turn).
    sp::GameObject& head = scene.CreateTemplate("TurretGun");
    auto& turret = head.AddComponent<enemies::TurretGun>();
    auto& reach = head.AddComponent<sp::BoxCollider>();
    // Covers the housing from z = -1 to 2, while the barrels reach 1.0 + 2.4 = 3.4, so the outer
    // part of the guns lies outside the box.
    reach.SetCenterAndSize({0, 0, 0.5f}, {2.2f, 1.4f, 3.0f});
    reach.SetTrigger(true); // found by blasts, and no obstacle for its own loose pieces
    sp::GameObject& housing = Piece(
        scene, "Housing", head, {0, 0, 0},
        MeshFactory::Combine({{MeshFactory::Cube({1.8f, 1.0f, 1.8f}), Models::At({0, 0, 0}), 0},
                              {MeshFactory::Cube({1.6f, 0.3f, 0.8f}), Models::At({0, 0.2f, 1.1f}, {-20, 0, 0}), 0}}),
        paint);
    sp::GameObject& guns = Piece(
        scene, "Barrels", head, {0, 0.1f, 1.0f},
        MeshFactory::Combine({{MeshFactory::Cylinder(0.09f, 2.4f, 10), Models::At({-0.35f, 0, 1.2f}, {90, 0, 0}), 0},
                              {MeshFactory::Cylinder(0.09f, 2.4f, 10), Models::At({0.35f, 0, 1.2f}, {90, 0, 0}), 0}}),
        {paint[1]});
    sp::GameObject& shield =
        Piece(scene, "Shield", head, {0, 0.15f, 0.95f}, MeshFactory::Cube({2.0f, 0.9f, 0.12f}), {paint[1]});
    sp::GameObject& sight =
        Piece(scene, "Sight", head, {0.7f, 0.7f, 0.2f}, MeshFactory::Cube({0.3f, 0.35f, 0.5f}), {paint[1]});
    // The four pieces are children of the head, so they turn with it until they are thrown off. A
    // new piece must be listed here to come off with the others.
    turret.EnemyParts = {&housing, &guns, &shield, &sight};
    return head;
  });
}

// A single rigid mesh with no loose parts, so its controller is given no pieces here. There is one
// look for all zones.
sp::GameObject& VehicleTemplates::Submarine(sp::Scene& scene) {
  return Cached(scene, "Submarine", [&]() -> sp::GameObject& {
    sp::GameObject& sub = scene.CreateTemplate("Submarine");
    sub.AddComponent<enemies::Sub_Controller>();
    static const sp::MeshPtr mesh = MeshFactory::Combine({
        {MeshFactory::Capsule(1.6f, 26.0f, 20, 8), Models::At({0, 0, 0}, {90, 0, 0}), 0},
        {MeshFactory::Cube({1.4f, 2.6f, 4.5f}), Models::At({0, 2.2f, 3.0f}), 0},    // the sail
        {MeshFactory::Cube({4.0f, 0.12f, 0.9f}), Models::At({0, 2.6f, 3.4f}), 0},   // sail planes
        {MeshFactory::Cylinder(0.1f, 2.0f, 8), Models::At({0.3f, 4.3f, 2.6f}), 1},  // periscope
        {MeshFactory::Cube({0.12f, 2.6f, 2.2f}), Models::At({0, 0.6f, -12.0f}), 0}, // rudder
        {MeshFactory::Cube({4.2f, 0.12f, 1.8f}), Models::At({0, 0, -11.8f}), 0},
    });
    sub.AddComponent<sp::MeshRenderer>(
        mesh, std::vector<sp::Material>{sp::Material({0.16f, 0.17f, 0.19f, 1}, TextureLibrary::DarkMetal(1)),
                                        sp::Material({0.3f, 0.3f, 0.3f, 1})});
    // The box spans from 0.6 - 2.2 = -1.6, the keel of the 1.6 radius hull, up to 2.8. The upper
    // part of the sail and the periscope rise above it.
    sub.AddComponent<sp::BoxCollider>().SetCenterAndSize({0, 0.6f, 0}, {3.2f, 4.4f, 28.0f});
    return sub;
  });
}

} // namespace scenes
