/*
 * Assembles soldier and tank meshes from primitive shapes, supplies material lists for them, and
 * puts a mesh with its materials into a scene as a new object. Each mesh part carries a number
 * that is a position in the matching material list, so the part numbers and the list order must
 * change together. A mesh is built once and then shared, while the material list is made anew on
 * each call, which lets objects of one shape differ in camouflage and wear.
 */
#include "scenes/Models.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include "core/Scene.hpp"
#include "render/MeshFactory.hpp"
#include "render/MeshRenderer.hpp"
#include "scenes/TextureLibrary.hpp"

namespace scenes {

// The rightmost rotation reaches a point first: roll about Z, then pitch about X, then yaw about
// Y, and the translation last, so p is never rotated. For example, {90, 0, 0} turns local +Y to
// +Z, which is how the upright cylinders become forward-pointing barrels.
glm::mat4 Models::At(glm::vec3 p, glm::vec3 rotationDegrees) {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), p);
  m = glm::rotate(m, glm::radians(rotationDegrees.y), {0, 1, 0});
  m = glm::rotate(m, glm::radians(rotationDegrees.x), {1, 0, 0});
  m = glm::rotate(m, glm::radians(rotationDegrees.z), {0, 0, 1});
  return m;
}

sp::MeshPtr Models::Soldier() {
  // The static's initialiser runs on the first call only; later calls return the same mesh.
  static const sp::MeshPtr mesh = [] {
    using sp::MeshFactory;
    // Positions in the list SoldierMaterials returns: 0 to 3 for its four entries. Parts are
    // placed with y = 0 at the feet and the rifle towards +Z.
    const int uniform = 0, skin = 1, gear = 2, weapon = 3;
    std::vector<sp::MeshPart> parts = {
        // legs and boots
        {MeshFactory::Capsule(0.11f, 0.9f), At({-0.12f, 0.5f, 0}), uniform},
        {MeshFactory::Capsule(0.11f, 0.9f), At({0.12f, 0.5f, 0}), uniform},
        {MeshFactory::Cube({0.16f, 0.1f, 0.28f}), At({-0.12f, 0.05f, 0.05f}), gear},
        {MeshFactory::Cube({0.16f, 0.1f, 0.28f}), At({0.12f, 0.05f, 0.05f}), gear},
        // torso, vest and belt
        {MeshFactory::Capsule(0.2f, 0.7f), At({0, 1.2f, 0}), uniform},
        {MeshFactory::Cube({0.42f, 0.38f, 0.3f}), At({0, 1.25f, 0.01f}), gear},
        // arms holding the rifle forward
        {MeshFactory::Capsule(0.07f, 0.55f), At({-0.26f, 1.28f, 0.14f}, {-70, 10, 0}), uniform},
        {MeshFactory::Capsule(0.07f, 0.55f), At({0.26f, 1.28f, 0.14f}, {-70, -10, 0}), uniform},
        // head, helmet
        {MeshFactory::Sphere(0.13f), At({0, 1.64f, 0.01f}), skin},
        {MeshFactory::Sphere(0.155f, 20, 10), At({0, 1.7f, 0}), gear},
        // rifle: body, barrel, magazine
        {MeshFactory::Cube({0.07f, 0.1f, 0.6f}), At({0.05f, 1.22f, 0.45f}), weapon},
        {MeshFactory::Cylinder(0.018f, 0.35f), At({0.05f, 1.24f, 0.9f}, {90, 0, 0}), weapon},
        {MeshFactory::Cube({0.05f, 0.16f, 0.07f}), At({0.05f, 1.12f, 0.5f}), weapon},
    };
    return MeshFactory::Combine(parts);
  }();
  return mesh;
}

std::vector<sp::Material> Models::SoldierMaterials(sp::CamoPalette palette, std::uint32_t seed) {
  // Seeds that differ by a multiple of kLookVariants give the same look. The gear's seed + 1 is
  // taken after the wrap, so it can equal kLookVariants itself.
  seed %= kLookVariants;
  return {
      sp::Material({1, 1, 1, 1}, TextureLibrary::Camouflage(palette, seed)),
      sp::Material({1, 1, 1, 1}, TextureLibrary::Skin(seed)),
      sp::Material({0.55f, 0.58f, 0.45f, 1}, TextureLibrary::Camouflage(palette, seed + 1)),
      sp::Material({0.25f, 0.25f, 0.27f, 1}, TextureLibrary::Metal(seed)),
  };
}

sp::MeshPtr Models::Tank() {
  static const sp::MeshPtr mesh = [] {
    using sp::MeshFactory;
    // Positions in the three-entry list from TankMaterials; the gun points along +Z, like the
    // soldier's rifle.
    const int hull = 0, tracks = 1, metal = 2;
    std::vector<sp::MeshPart> parts = {
        {MeshFactory::Cube({3.2f, 0.9f, 6.6f}), At({0, 0.95f, 0}), hull},
        {MeshFactory::Cube({0.8f, 0.8f, 7.0f}), At({-1.75f, 0.45f, 0}), tracks},
        {MeshFactory::Cube({0.8f, 0.8f, 7.0f}), At({1.75f, 0.45f, 0}), tracks},
        {MeshFactory::Cylinder(1.2f, 0.7f, 20), At({0, 1.75f, -0.4f}), hull},
        {MeshFactory::Cube({1.5f, 0.5f, 1.2f}), At({0, 1.85f, 0.5f}), hull},
        {MeshFactory::Cylinder(0.09f, 3.8f, 12), At({0, 1.85f, 2.9f}, {90, 0, 0}), metal},
        {MeshFactory::Cylinder(0.16f, 0.6f, 12), At({0, 1.85f, 4.7f}, {90, 0, 0}), metal},
        {MeshFactory::Cylinder(0.25f, 0.3f, 12), At({0.5f, 2.2f, -0.6f}), metal},
    };
    return MeshFactory::Combine(parts);
  }();
  return mesh;
}

std::vector<sp::Material> Models::TankMaterials(sp::CamoPalette palette, std::uint32_t seed) {
  seed %= kLookVariants;
  return {
      sp::Material({1, 1, 1, 1}, TextureLibrary::Camouflage(palette, seed)),
      sp::Material({0.3f, 0.3f, 0.3f, 1}, TextureLibrary::DarkMetal(seed)),
      sp::Material({0.45f, 0.46f, 0.42f, 1}, TextureLibrary::Metal(seed + 1)),
  };
}

// The materials must come in the order of the mesh's part numbers. Only yaw is set, so the object
// stands upright.
sp::GameObject& Models::Place(sp::Scene& scene, std::string name, const sp::MeshPtr& mesh,
                              std::vector<sp::Material> materials, glm::vec3 position, float yawDegrees,
                              sp::Transform* parent) {
  sp::GameObject& o = scene.CreateObject(std::move(name), parent);
  o.transform().SetPosition(position);
  o.transform().SetEulerAngles({0, yawDegrees, 0});
  o.AddComponent<sp::MeshRenderer>(mesh, std::move(materials));
  return o;
}

} // namespace scenes
