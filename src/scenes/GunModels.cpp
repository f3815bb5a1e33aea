#include "scenes/GunModels.hpp"

#include "scenes/Models.hpp"
#include "scenes/TextureLibrary.hpp"

namespace scenes {

namespace {
constexpr float kInHandGlow = 0.05f; // of the colour, linear

sp::MeshPart Box(glm::vec3 size, glm::vec3 at, int slot, glm::vec3 turn = {0, 0, 0}) {
  return {sp::MeshFactory::Cube(size), Models::At(at, turn), slot};
}
// A cylinder lying along the barrel (+Z).
sp::MeshPart Tube(float radius, float length, glm::vec3 at, int slot, int segments = 14) {
  return {sp::MeshFactory::Cylinder(radius, length, segments), Models::At(at, {90, 0, 0}), slot};
}

std::vector<sp::Material> GunMaterials(glm::vec4 steel, glm::vec4 furniture, glm::vec4 fittings,
                                       sp::ImagePtr furnitureTexture) {
  // Blued steel and bare fittings are metal that takes the sky's light; the furniture is
  // polymer, wood or cloth. A gun in hand is often on its own shadowed side (the sun behind
  // the player): a faint glow of its own keeps its shapes readable there.
  std::vector<sp::Material> out = {sp::Material(steel, TextureLibrary::Metal(3), 0.35f, 0.45f),
                                   sp::Material(furniture, std::move(furnitureTexture), 0.55f, 0.0f),
                                   sp::Material(fittings, TextureLibrary::Metal(5), 0.4f, 0.35f)};
  for (sp::Material& m : out) m.emission = glm::vec3(m.color) * kInHandGlow;
  return out;
}
} // namespace

GunModel PistolModel() {
  GunModel g;
  g.parts = {
      Box({0.034f, 0.036f, 0.19f}, {0, 0.022f, 0.0f}, kSteel),                     // slide
      Box({0.03f, 0.022f, 0.17f}, {0, -0.006f, 0.005f}, kFurniture),               // frame
      Box({0.03f, 0.105f, 0.045f}, {0, -0.06f, -0.06f}, kFurniture, {0, -14, 0}),  // grip
      Box({0.026f, 0.012f, 0.05f}, {0, -0.112f, -0.073f}, kFittings, {0, -14, 0}), // magazine base
      Box({0.008f, 0.03f, 0.05f}, {0, -0.03f, 0.005f}, kFurniture),                // trigger guard
      Tube(0.008f, 0.03f, {0, 0.022f, 0.1f}, kSteel),                              // barrel tip
      Box({0.006f, 0.01f, 0.012f}, {0, 0.045f, 0.085f}, kFittings),                // front sight
      Box({0.03f, 0.01f, 0.012f}, {0, 0.045f, -0.085f}, kFittings),                // rear sight
      Box({0.036f, 0.02f, 0.04f}, {0, 0.022f, -0.06f}, kFittings),                 // slide serrations
  };
  g.materials = GunMaterials({0.62f, 0.63f, 0.66f, 1}, {0.28f, 0.28f, 0.3f, 1}, {0.42f, 0.42f, 0.44f, 1},
                             TextureLibrary::Concrete(9));
  g.hand = {0.16f, -0.16f, 0.42f};
  g.muzzle = {0, 0.022f, 0.116f};
  g.flashScale = 0.8f;
  g.kickBack = 0.035f;
  g.kickRise = 9.0f;
  return g;
}

GunModel RifleModel() {
  GunModel g;
  g.parts = {
      Box({0.046f, 0.062f, 0.3f}, {0, 0, 0}, kSteel),                             // receiver
      Box({0.05f, 0.056f, 0.22f}, {0, 0.002f, 0.26f}, kFurniture),                // handguard
      Tube(0.011f, 0.2f, {0, 0.008f, 0.46f}, kSteel),                             // barrel
      Tube(0.016f, 0.05f, {0, 0.008f, 0.58f}, kFittings),                         // flash hider
      Box({0.03f, 0.15f, 0.065f}, {0, -0.1f, 0.07f}, kFittings, {0, 12, 0}),      // magazine
      Box({0.03f, 0.085f, 0.04f}, {0, -0.07f, -0.085f}, kFurniture, {0, -18, 0}), // pistol grip
      Box({0.04f, 0.06f, 0.2f}, {0, -0.012f, -0.25f}, kFurniture),                // stock
      Box({0.044f, 0.1f, 0.025f}, {0, -0.03f, -0.36f}, kFittings),                // butt pad
      Box({0.02f, 0.012f, 0.26f}, {0, 0.037f, 0.02f}, kFittings),                 // rail
      Box({0.022f, 0.035f, 0.03f}, {0, 0.06f, -0.11f}, kFittings),                // rear sight
      Box({0.008f, 0.045f, 0.012f}, {0, 0.05f, 0.36f}, kFittings),                // front sight post
      Box({0.012f, 0.02f, 0.05f}, {0, -0.035f, -0.01f}, kFittings),               // trigger guard
  };
  g.materials = GunMaterials({0.4f, 0.41f, 0.42f, 1}, {0.2f, 0.21f, 0.19f, 1}, {0.26f, 0.26f, 0.27f, 1},
                             TextureLibrary::Concrete(11));
  g.hand = {0.15f, -0.17f, 0.32f};
  g.muzzle = {0, 0.008f, 0.61f};
  g.flashScale = 1.2f;
  g.kickBack = 0.025f;
  g.kickRise = 2.5f;
  return g;
}

GunModel ShotgunModel() {
  GunModel g;
  g.parts = {
      Box({0.048f, 0.066f, 0.24f}, {0, 0, 0}, kSteel),                                    // receiver
      Tube(0.014f, 0.44f, {0, 0.018f, 0.34f}, kSteel),                                    // barrel
      Tube(0.012f, 0.32f, {0, -0.014f, 0.28f}, kSteel),                                   // magazine tube
      Tube(0.024f, 0.15f, {0, -0.014f, 0.25f}, kFurniture, 16),                           // pump
      Box({0.03f, 0.08f, 0.04f}, {0, -0.065f, -0.1f}, kFurniture, {0, -22, 0}),           // grip
      Box({0.04f, 0.07f, 0.24f}, {0, -0.03f, -0.24f}, kFurniture, {0, -6, 0}),            // stock
      Box({0.044f, 0.105f, 0.025f}, {0, -0.05f, -0.365f}, kFittings, {0, -6, 0}),         // butt pad
      Box({0.012f, 0.02f, 0.05f}, {0, -0.04f, -0.02f}, kFittings),                        // trigger guard
      {sp::MeshFactory::Sphere(0.006f, 8, 6), Models::At({0, 0.034f, 0.55f}), kFittings}, // bead sight
      Box({0.02f, 0.008f, 0.2f}, {0, 0.036f, 0.01f}, kFittings),                          // top rib
  };
  g.materials =
      GunMaterials({0.3f, 0.3f, 0.32f, 1}, {0.55f, 0.36f, 0.2f, 1}, {0.12f, 0.12f, 0.12f, 1}, TextureLibrary::Dirt(21));
  g.hand = {0.15f, -0.17f, 0.3f};
  g.muzzle = {0, 0.018f, 0.57f};
  g.flashScale = 1.3f;
  g.kickBack = 0.07f;
  g.kickRise = 8.0f;
  return g;
}

GunModel GrenadeModel() {
  GunModel g;
  g.parts = {
      {sp::MeshFactory::Sphere(0.04f, 14, 10), Models::At({0, 0, 0}), kFurniture},        // body
      {sp::MeshFactory::Cylinder(0.016f, 0.03f, 12), Models::At({0, 0.045f, 0}), kSteel}, // fuse head
      Box({0.012f, 0.07f, 0.008f}, {0, 0.02f, 0.042f}, kFittings, {0, -8, 0}),            // spoon
      Box({0.03f, 0.004f, 0.03f}, {0.02f, 0.06f, 0}, kFittings),                          // pin ring
  };
  g.materials =
      GunMaterials({0.45f, 0.45f, 0.47f, 1}, {0.3f, 0.36f, 0.24f, 1}, {0.5f, 0.5f, 0.52f, 1}, TextureLibrary::Metal(7));
  g.hand = {0.18f, -0.19f, 0.5f};
  g.muzzle = {0, 0, 0.05f};
  g.kickBack = 0.08f;
  g.kickRise = -10.0f; // the throw goes forward, not up
  return g;
}

GunModel LauncherModel() {
  GunModel g;
  g.parts = {
      Tube(0.052f, 0.8f, {0, 0, 0.1f}, kFurniture, 18),                                             // tube
      Tube(0.062f, 0.07f, {0, 0, 0.5f}, kSteel, 18),                                                // front ring
      Tube(0.066f, 0.1f, {0, 0, -0.32f}, kSteel, 18),                                               // rear flare
      {sp::MeshFactory::Cone(0.045f, 0.12f, 16), Models::At({0, 0, 0.56f}, {90, 0, 0}), kFittings}, // warhead
      Box({0.03f, 0.09f, 0.045f}, {0, -0.09f, 0.02f}, kSteel, {0, -15, 0}),                         // grip
      Box({0.03f, 0.08f, 0.04f}, {0, -0.085f, 0.24f}, kSteel),                                      // fore grip
      Box({0.03f, 0.045f, 0.13f}, {-0.075f, 0.035f, 0.12f}, kSteel),                                // optical sight
      Box({0.02f, 0.02f, 0.02f}, {-0.075f, 0.035f, 0.05f}, kFittings),                              // sight eyepiece
      Box({0.09f, 0.03f, 0.16f}, {0, -0.06f, -0.14f}, kFittings),                                   // shoulder pad
  };
  g.materials = GunMaterials({0.2f, 0.21f, 0.2f, 1}, {0.34f, 0.4f, 0.26f, 1}, {0.42f, 0.44f, 0.36f, 1},
                             TextureLibrary::Camouflage(sp::CamoPalette::Woodland, 1));
  g.hand = {0.2f, -0.15f, 0.38f};
  g.muzzle = {0, 0, 0.56f};
  g.flashScale = 2.5f;
  g.kickBack = 0.1f;
  g.kickRise = 6.0f;
  return g;
}

} // namespace scenes
