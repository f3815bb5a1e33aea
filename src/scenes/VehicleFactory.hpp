#pragma once
// Places a level's vehicles from its layout: tanks with their stand-by points, helicopters with
// their hover points, jets, gun turrets on their pedestals, and submarines in a stretch of
// harbour water.

#include <glm/vec3.hpp>

#include "render/TextureFactory.hpp"

namespace sp {
class GameObject;
class Scene;
} // namespace sp

namespace scenes {

struct EnemyPlacement;

class VehicleFactory {
public:
  // Width of the harbour basin a submarine lies in.
  static constexpr float kHarbourWidth = 14.0f;
  // Length of that basin, along the quay.
  static constexpr float kHarbourLength = 40.0f;
  // How deep the submarine's keel sits below the water.
  static constexpr float kSubmarineDraught = 1.1f;

  // The camouflage of a zone's vehicles (mission 0..5).
  [[nodiscard]] static sp::CamoPalette PaletteOf(int zone);
  // One vehicle under `parent`, positions relative to the zone's centre `origin`; null for a
  // kind that is not a vehicle. Points it drives or flies to are siblings, so they stay put.
  static sp::GameObject* Place(sp::Scene& scene, sp::GameObject& parent, const EnemyPlacement& placement,
                               glm::vec3 origin);
};

} // namespace scenes
