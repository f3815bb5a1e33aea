#pragma once
// The guns in hand as our own models: their parts (boxes and tubes in material slots), the
// materials, where each sits before the eye and where its shots leave. The player's camera
// carries them; the armory's cards show them.

#include <glm/vec3.hpp>
#include <vector>

#include "render/Material.hpp"
#include "render/MeshFactory.hpp"

namespace scenes {

// Material slots of a gun in hand.
inline constexpr int kSteel = 0;     // receiver, slide, barrel
inline constexpr int kFurniture = 1; // stock, grip, handguard, tube
inline constexpr int kFittings = 2;  // sights, magazine, muzzle parts

// A gun in hand: its parts, their materials, where it sits before the eye, where shots leave.
struct GunModel {
  std::vector<sp::MeshPart> parts;
  std::vector<sp::Material> materials;
  glm::vec3 hand;                          // the weapon object's place under the camera
  glm::vec3 muzzle;                        // the muzzle's place on the weapon
  float flashScale = 1.0f;                 // the muzzle flash's size against the stock flash
  float kickBack = 0.04f, kickRise = 4.0f; // the model's kick at each shot (metres, degrees)
};

[[nodiscard]] GunModel PistolModel();
[[nodiscard]] GunModel RifleModel();
[[nodiscard]] GunModel ShotgunModel();
[[nodiscard]] GunModel GrenadeModel();
[[nodiscard]] GunModel LauncherModel();

} // namespace scenes
