#pragma once
// The game's models, composed of primitives: soldiers, a tank, crates, rocks, walls. Meshes
// are built once and shared; materials are per copy so skins can differ.

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "render/Material.hpp"
#include "render/Mesh.hpp"
#include "render/TextureFactory.hpp"

namespace sp {
class GameObject;
class Scene;
class Transform;
} // namespace sp

namespace scenes {

class Models {
public:
  // Material slots of a soldier: 0 uniform, 1 skin, 2 helmet and vest, 3 weapon.
  static constexpr int kSoldierSlots = 4;
  // Looks per palette: seeds fold onto this many texture sets, shared by every copy.
  static constexpr std::uint32_t kLookVariants = 2;

  // A standing soldier about 1.8 units tall, feet at the origin, facing +Z, rifle in hand.
  [[nodiscard]] static sp::MeshPtr Soldier();
  // The soldier's materials by slot, in a palette; the seed varies the look.
  [[nodiscard]] static std::vector<sp::Material> SoldierMaterials(sp::CamoPalette palette, std::uint32_t seed);
  // A main battle tank about 7 units long, tracks on the ground, gun along +Z.
  [[nodiscard]] static sp::MeshPtr Tank();
  // The tank's materials, as for the soldier.
  [[nodiscard]] static std::vector<sp::Material> TankMaterials(sp::CamoPalette palette, std::uint32_t seed);

  // The placement of a mesh part: at p, turned by yaw (y) then pitch (x) then roll (z), degrees.
  [[nodiscard]] static glm::mat4 At(glm::vec3 p, glm::vec3 rotationDegrees = {0, 0, 0});
  // An object at the position carrying a mesh and its materials.
  static sp::GameObject& Place(sp::Scene& scene, std::string name, const sp::MeshPtr& mesh,
                               std::vector<sp::Material> materials, glm::vec3 position, float yawDegrees = 0,
                               sp::Transform* parent = nullptr);
};

} // namespace scenes
