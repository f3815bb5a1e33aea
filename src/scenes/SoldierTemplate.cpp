#include "scenes/SoldierTemplate.hpp"

#include <array>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "anim/Animator.hpp"
#include "audio/AudioSource.hpp"
#include "audio/Synth.hpp"
#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "core/Transform.hpp"
#include "enemies/Bullet.hpp"
#include "enemies/DeadBody_Force.hpp"
#include "enemies/EnemyBodyCollision.hpp"
#include "enemies/Enemy_Controller.hpp"
#include "enemies/SoldierPose.hpp"
#include "fps/HitZone.hpp"
#include "nav/NavMeshAgent.hpp"
#include "physics/BoxCollider.hpp"
#include "physics/Rigidbody.hpp"
#include "physics/SphereCollider.hpp"
#include "render/MeshFactory.hpp"
#include "render/MeshRenderer.hpp"
#include "render/ParticleEmitter.hpp"
#include "render/ParticlePresets.hpp"
#include "scenes/Layers.hpp"
#include "scenes/TextureLibrary.hpp"

namespace scenes {

namespace {
using sp::MeshFactory;
using sp::MeshPart;

// Material slots of the soldier's skinned renderers: the head's picture goes on 0, the
// uniform's on 2; webbing (pouches, belt, straps, boots) on 3 stays dark, so the outline of
// the gear reads against any ground.
constexpr int kSkin = 0, kGear = 1, kUniform = 2, kWebbing = 3;
// The uniform's cloth a shade under its picture, so a pale pattern never reads as skin.
constexpr glm::vec4 kUniformTint{0.8f, 0.78f, 0.7f, 1};
// The webbing's colour.
constexpr glm::vec4 kWebbingColour{0.2f, 0.19f, 0.15f, 1};
// Degrees the ragdoll leans back when it appears.
constexpr float kRagdollLean = 12.0f;

glm::mat4 At(glm::vec3 p, glm::vec3 rotationDegrees = {0, 0, 0}) {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), p);
  m = glm::rotate(m, glm::radians(rotationDegrees.y), {0, 1, 0});
  m = glm::rotate(m, glm::radians(rotationDegrees.x), {1, 0, 0});
  m = glm::rotate(m, glm::radians(rotationDegrees.z), {0, 0, 1});
  return m;
}

// Parts of the upper body in the chest's space (the chest pivots at the waist, 1 unit up).
std::vector<MeshPart> UpperBody(glm::vec3 offset) {
  auto at = [&](glm::vec3 p, glm::vec3 turn = {0, 0, 0}) { return At(offset + p, turn); };
  std::vector<MeshPart> parts = {
      {MeshFactory::Capsule(0.2f, 0.7f), at({0, 0.25f, 0}), kUniform},
      // the plate carrier, its shoulder straps and the pack on the back
      {MeshFactory::Cube({0.44f, 0.4f, 0.32f}), at({0, 0.3f, 0.01f}), kGear},
      {MeshFactory::Cube({0.09f, 0.04f, 0.34f}), at({-0.14f, 0.5f, 0}), kWebbing},
      {MeshFactory::Cube({0.09f, 0.04f, 0.34f}), at({0.14f, 0.5f, 0}), kWebbing},
      {MeshFactory::Cube({0.34f, 0.38f, 0.17f}), at({0, 0.3f, -0.24f}), kGear},
      {MeshFactory::Cube({0.3f, 0.1f, 0.05f}), at({0, 0.45f, -0.33f}), kWebbing},
      // the belt with its pouches on the hips
      {MeshFactory::Cylinder(0.215f, 0.07f, 16), at({0, 0.04f, 0}), kWebbing},
      {MeshFactory::Cube({0.08f, 0.12f, 0.12f}), at({-0.23f, 0.02f, 0.02f}), kWebbing},
      {MeshFactory::Cube({0.08f, 0.12f, 0.12f}), at({0.23f, 0.02f, 0.02f}), kWebbing},
      // arms (sleeves rolled in the uniform) and the hands on the weapon
      {MeshFactory::Capsule(0.075f, 0.55f), at({-0.24f, 0.33f, 0.16f}, {-75, 15, 0}), kUniform},
      {MeshFactory::Capsule(0.075f, 0.55f), at({0.24f, 0.33f, 0.16f}, {-75, -15, 0}), kUniform},
      {MeshFactory::Sphere(0.06f, 10, 6), at({-0.04f, 0.27f, 0.4f}), kSkin},
      {MeshFactory::Sphere(0.06f, 10, 6), at({0.09f, 0.27f, 0.42f}), kSkin},
      // neck, head, and the helmet with its brim and goggles
      {MeshFactory::Capsule(0.06f, 0.14f), at({0, 0.6f, 0}), kSkin},
      {MeshFactory::Sphere(0.13f), at({0, 0.71f, 0.01f}), kSkin},
      {MeshFactory::Sphere(0.16f, 20, 10), at({0, 0.77f, 0}), kGear},
      {MeshFactory::Cylinder(0.18f, 0.025f, 20), at({0, 0.74f, 0}), kGear},
      {MeshFactory::Cube({0.2f, 0.045f, 0.05f}), at({0, 0.83f, 0.13f}, {-20, 0, 0}), kWebbing},
  };
  // Three magazine pouches across the front of the vest.
  for (float x : {-0.12f, 0.0f, 0.12f})
    parts.push_back({MeshFactory::Cube({0.1f, 0.13f, 0.07f}), at({x, 0.2f, 0.19f}), kWebbing});
  return parts;
}

// One leg in the hip's space, hanging down from the joint: knee pad and boot in the webbing.
std::vector<MeshPart> Leg(glm::vec3 hip, int uniformSlot, int webbingSlot) {
  return {
      {MeshFactory::Capsule(0.11f, 0.9f), At(hip + glm::vec3{0, -0.45f, 0}), uniformSlot},
      {MeshFactory::Cube({0.13f, 0.12f, 0.06f}), At(hip + glm::vec3{0, -0.48f, 0.1f}), webbingSlot},
      {MeshFactory::Cube({0.17f, 0.14f, 0.3f}), At(hip + glm::vec3{0, -0.88f, 0.05f}), webbingSlot},
  };
}

sp::MeshPtr LiveUpperBody() {
  static const sp::MeshPtr mesh = MeshFactory::Combine(UpperBody({0, 0, 0}));
  return mesh;
}

sp::MeshPtr LiveLeg() {
  static const sp::MeshPtr mesh = MeshFactory::Combine(Leg({0, 0, 0}, 0, 2));
  return mesh;
}

// The whole body in one piece, centred on its middle (the ragdoll's origin).
sp::MeshPtr WholeBody() {
  static const sp::MeshPtr mesh = [] {
    std::vector<MeshPart> parts = UpperBody({0, 0.1f, 0});
    for (float x : {-0.12f, 0.12f})
      for (const MeshPart& p : Leg({x, 0.05f, 0}, kUniform, kWebbing)) parts.push_back(p);
    return MeshFactory::Combine(parts);
  }();
  return mesh;
}

// The five soldier weapons: two pistols, then three rifles of growing size.
struct WeaponLook {
  const char* name;
  glm::vec3 body; // receiver box
  float barrel;   // barrel length ahead of the receiver
  glm::vec4 colour;
  bool magazine; // a magazine under the receiver
};
constexpr std::array<WeaponLook, enemies::Enemy_Controller::kTypeCount> kWeapons = {{
    {"Pistol_Compact", {0.035f, 0.1f, 0.17f}, 0.03f, {0.12f, 0.12f, 0.13f, 1}, false},
    {"Pistol_Heavy", {0.045f, 0.11f, 0.24f}, 0.05f, {0.62f, 0.63f, 0.66f, 1}, false},
    {"Rifle_Assault", {0.07f, 0.1f, 0.62f}, 0.3f, {0.36f, 0.24f, 0.14f, 1}, true},
    {"Rifle_Carbine", {0.06f, 0.09f, 0.56f}, 0.36f, {0.16f, 0.17f, 0.16f, 1}, true},
    {"Rifle_Machinegun", {0.09f, 0.13f, 0.78f}, 0.42f, {0.22f, 0.23f, 0.2f, 1}, true},
}};

// Where a weapon's muzzle is, in the hand's space.
glm::vec3 MuzzleOf(const WeaponLook& w) { return {0, 0.02f, w.body.z * 0.5f + w.barrel + 0.02f}; }

sp::MeshPtr WeaponMesh(const WeaponLook& w) {
  std::vector<MeshPart> parts = {
      {MeshFactory::Cube(w.body), At({0, 0, 0}), 0},
      {MeshFactory::Cylinder(0.016f, w.barrel + 0.04f, 10),
       At({0, 0.02f, w.body.z * 0.5f + w.barrel * 0.5f}, {90, 0, 0}), 0},
      {MeshFactory::Cube({w.body.x * 0.8f, 0.12f, 0.05f}), At({0, -0.09f, -w.body.z * 0.25f}, {15, 0, 0}), 0},
  };
  if (w.magazine)
    parts.push_back(
        {MeshFactory::Cube({w.body.x * 0.7f, 0.18f, 0.07f}), At({0, -0.12f, w.body.z * 0.1f}, {-12, 0, 0}), 0});
  return MeshFactory::Combine(parts);
}

sp::GameObject& Child(sp::Scene& scene, const char* name, sp::GameObject& parent, glm::vec3 local) {
  sp::GameObject& o = scene.CreateTemplate(name, &parent.transform());
  o.transform().SetLocalPosition(local);
  return o;
}

std::vector<sp::Material> SkinnedMaterials(sp::CamoPalette palette) {
  return {sp::Material({1, 1, 1, 1}, TextureLibrary::Skin(1)),
          sp::Material({0.55f, 0.58f, 0.45f, 1}, TextureLibrary::Camouflage(palette, 1)),
          sp::Material(kUniformTint, TextureLibrary::Camouflage(palette, 0)),
          sp::Material(kWebbingColour, TextureLibrary::Concrete(17))};
}

// A weapon in the hand: its look, its muzzle point and the flash that shows at each shot.
sp::GameObject& LiveWeapon(sp::Scene& scene, sp::GameObject& hand, const WeaponLook& look, const sp::MeshPtr& mesh) {
  sp::GameObject& w = Child(scene, look.name, hand, {0, 0, 0});
  w.AddComponent<sp::MeshRenderer>(mesh,
                                   std::vector<sp::Material>{sp::Material(look.colour, TextureLibrary::Metal(0))});
  Child(scene, "Nosel", w, MuzzleOf(look));
  sp::GameObject& flash = Child(scene, "MuzzleFlash", w, MuzzleOf(look) + glm::vec3{0, 0, 0.08f});
  flash.SetTag("Enemy_MuzzleFlash");
  flash.transform().SetLocalEulerAngles({90, 0, 0});
  flash.AddComponent<sp::MeshRenderer>(MeshFactory::Cone(0.06f, 0.16f, 8),
                                       std::vector<sp::Material>{sp::Material({1.0f, 0.85f, 0.35f, 0.85f})});
  flash.AddComponent<sp::ParticleEmitter>(sp::ParticlePresets::MuzzleFlash());
  w.SetActive(false);
  return w;
}

// A loose copy of a weapon on the ragdoll: thrown on its own and left behind.
sp::GameObject& RagdollWeapon(sp::Scene& scene, sp::GameObject& ragdoll, sp::GameObject& root, const WeaponLook& look,
                              const sp::MeshPtr& mesh) {
  sp::GameObject& w = Child(scene, look.name, ragdoll, {0.06f, 0.38f, 0.45f});
  w.SetTag("EnemyWeapon");
  w.AddComponent<sp::MeshRenderer>(mesh,
                                   std::vector<sp::Material>{sp::Material(look.colour, TextureLibrary::Metal(0))});
  w.AddComponent<sp::BoxCollider>().SetSize({look.body.x + 0.02f, look.body.y + 0.06f, look.body.z + look.barrel});
  auto& body = w.AddComponent<sp::Rigidbody>();
  body.mass = 2.0f;
  body.angularDrag = 0.3f;
  w.AddComponent<enemies::DeadBody_Force>().Enemy = &root;
  w.SetActive(false);
  return w;
}
} // namespace

sp::GameObject& SoldierTemplate::BuildBullet(sp::Scene& scene) {
  sp::GameObject& bullet = scene.CreateTemplate("EnemyBullet");
  bullet.SetTag("EnemyBullet");
  bullet.SetLayer(kEnemyBulletLayer);
  bullet.AddComponent<enemies::Bullet>();
  auto& body = bullet.AddComponent<sp::Rigidbody>();
  body.isKinematic = true;
  body.useGravity = false;
  bullet.AddComponent<sp::SphereCollider>().SetRadius(0.06f);
  // A short tracer along the flight.
  static const sp::MeshPtr tracer =
      MeshFactory::Combine({{MeshFactory::Capsule(0.02f, 0.3f, 6, 2), At({0, 0, 0}, {90, 0, 0}), 0}});
  bullet.AddComponent<sp::MeshRenderer>(tracer, std::vector<sp::Material>{sp::Material({1.0f, 0.9f, 0.5f, 1})});
  return bullet;
}

sp::GameObject& SoldierTemplate::Build(sp::Scene& scene, sp::CamoPalette palette) {
  sp::GameObject& bullet = BuildBullet(scene);
  sp::GameObject& root = scene.CreateTemplate("Enemy");
  root.SetTag("EnemyBody");
  auto& soldier = root.AddComponent<enemies::Enemy_Controller>();
  root.AddComponent<sp::Animator>().graph = kGraph;
  auto& nav = root.AddComponent<sp::NavMeshAgent>();
  nav.speed = 3.2f;
  nav.angularSpeed = 360.0f;
  nav.acceleration = 10.0f;
  nav.radius = 0.35f;
  nav.height = 1.8f;
  nav.SetEnabled(false);
  root.AddComponent<sp::BoxCollider>().SetCenterAndSize(
      {0, enemies::Enemy_Controller::kStandCentre, 0},
      {enemies::Enemy_Controller::kColliderWidth, enemies::Enemy_Controller::kStandHeight,
       enemies::Enemy_Controller::kColliderWidth});
  auto& voice = root.AddComponent<sp::AudioSource>();
  voice.playOnAwake = false;
  voice.spatialBlend = 1.0f;
  voice.minDistance = 6.0f; // gunfire carries: a soldier at 24 m is a quarter as loud as at 6 m
  voice.maxDistance = 160.0f;
  auto& pose = root.AddComponent<enemies::SoldierPose>();

  // The live body: the chain down to the head is exactly seven objects long.
  sp::GameObject& body = Child(scene, kHeadPath[0], root, {0, 0, 0});
  body.AddComponent<enemies::EnemyBodyCollision>().Enemy = &root;
  sp::GameObject& pelvis = Child(scene, kHeadPath[1], body, {0, enemies::SoldierPose::kHipHeight, 0});
  const std::vector<sp::Material> materials = SkinnedMaterials(palette);
  // The legs: the uniform on 0, their gear slot (the one the pose dresses) on 1, webbing on 2.
  const std::vector<sp::Material> legMaterials = {materials[kUniform], materials[kGear], materials[kWebbing]};
  sp::GameObject& leftLeg = Child(scene, "Bip_LeftThigh", pelvis, {-0.12f, 0, 0});
  sp::GameObject& rightLeg = Child(scene, "Bip_RightThigh", pelvis, {0.12f, 0, 0});
  pose.Limbs.emplace_back(&leftLeg.AddComponent<sp::MeshRenderer>(LiveLeg(), legMaterials));
  pose.Limbs.emplace_back(&rightLeg.AddComponent<sp::MeshRenderer>(LiveLeg(), legMaterials));
  sp::GameObject& spine = Child(scene, kHeadPath[2], pelvis, {0, 0.05f, 0});
  sp::GameObject& chest = Child(scene, kHeadPath[3], spine, {0, 0, 0});
  auto& model = chest.AddComponent<sp::MeshRenderer>(LiveUpperBody(), materials);
  sp::GameObject& upper = Child(scene, kHeadPath[4], chest, {0, 0.35f, 0});
  sp::GameObject& neck = Child(scene, kHeadPath[5], upper, {0, 0.22f, 0});
  sp::GameObject& head = Child(scene, kHeadPath[6], neck, {0, 0.14f, 0});
  head.AddComponent<sp::SphereCollider>().SetRadius(0.16f);
  auto& zone = head.AddComponent<sp::fps::HitZone>();
  zone.head = true;
  zone.owner = &root;
  head.AddComponent<enemies::EnemyBodyCollision>().Enemy = &root;
  sp::GameObject& hand = Child(scene, "Weapon_Hand", chest, {0.05f, 0.28f, enemies::SoldierPose::kHandReach});
  sp::GameObject& bar = Child(scene, "EnemyLife", body, {0, 2.15f, 0});
  bar.AddComponent<sp::MeshRenderer>(MeshFactory::Cube({0.8f, 0.07f, 0.07f}),
                                     std::vector<sp::Material>{sp::Material({0.85f, 0.1f, 0.08f, 1})});

  // The ragdoll, shown at death in place of the live body.
  sp::GameObject& ragdoll = Child(scene, "Soldier_Ragdoll", root, {0, 0.9f, -0.1f});
  // Already reeling back from the hit that killed it, so it falls even without a push.
  ragdoll.transform().SetLocalEulerAngles({-kRagdollLean, 0, 0});
  auto& deadModel = ragdoll.AddComponent<sp::MeshRenderer>(WholeBody(), materials);
  ragdoll.AddComponent<sp::BoxCollider>().SetCenterAndSize({0, 0, 0.05f}, {0.5f, 1.75f, 0.4f});
  auto& ragdollBody = ragdoll.AddComponent<sp::Rigidbody>();
  ragdollBody.mass = 8.0f;
  ragdollBody.angularDrag = 0.4f;
  ragdoll.AddComponent<enemies::DeadBody_Force>().Enemy = &root;

  for (const WeaponLook& look : kWeapons) {
    const sp::MeshPtr mesh = WeaponMesh(look);
    sp::GameObject& live = LiveWeapon(scene, hand, look, mesh);
    soldier.EnemyWeapon.emplace_back(&live);
    soldier.DeadBody_Weapon.emplace_back(&RagdollWeapon(scene, ragdoll, root, look, mesh));
  }
  ragdoll.SetActive(false);

  // The heavy pistol's soldier keeps its own flash; the others look for theirs at start.
  if (sp::Transform* flash = soldier.EnemyWeapon[1]->transform().Find("MuzzleFlash"))
    soldier.PistolMuzzleFlash = &flash->gameObject();
  soldier.Bullet = &bullet;
  soldier.DestroyedBody = &body;
  soldier.DeadBody = &ragdoll;
  soldier.Model = &model;
  soldier.DeadModel = &deadModel;
  soldier.EnemyLife = &bar;
  soldier.Life = 40;
  soldier.EnemyFire = {sp::Synth::kPistolShot, sp::Synth::kPistolShot, sp::Synth::kRifleShot, sp::Synth::kRifleShot,
                       sp::Synth::kRifleShot};
  soldier.EnemyDie = {sp::Synth::kDeathGrunt, sp::Synth::kDeathGrunt, sp::Synth::kDeathGrunt, sp::Synth::kDeathGrunt};

  pose.Pelvis = &pelvis;
  pose.LeftLeg = &leftLeg;
  pose.RightLeg = &rightLeg;
  pose.Chest = &chest;
  pose.Hand = &hand;
  pose.Model = &model;
  // Grenades and the objective manager look soldiers up by the tag "Enemy"; the root carries
  // "EnemyBody" (blasts, waves, the first-shot alert), so a marker at its feet carries the other.
  scene.CreateTemplate("Enemy", &root.transform()).SetTag("Enemy");
  return root;
}

} // namespace scenes
