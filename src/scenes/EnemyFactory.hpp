#pragma once
// Fills a level's enemy groups from its layout: a soldier for every placement (its type,
// destination, combat position and patrol), the oil drums among them, and the explosion the
// drums make. Templates are built once per scene and shared by every group.

#include <glm/vec3.hpp>

namespace sp {
class GameObject;
class Scene;
} // namespace sp

namespace scenes {

struct EnemyGroup;
struct EnemyPlacement;

class EnemyFactory {
public:
  // A resupply crate standing at `at` under `parent`: a box that gives its rounds to the
  // player who walks into it (set AmmoCrate::Rounds).
  static sp::GameObject& PlaceCrate(sp::Scene& scene, sp::GameObject& parent, glm::vec3 at);
  // Push of the drum explosion on loose bodies.
  static constexpr float kDrumBlastPower = 40.0f;
  // Width of the ground the fallen land on, around the zone of the level played.
  static constexpr float kGroundSize = 280.0f;

  // The scene's soldier, drum and explosion templates (built on first use in that scene).
  static sp::GameObject& SoldierTemplate(sp::Scene& scene);   // the soldier
  static sp::GameObject& DrumTemplate(sp::Scene& scene);      // the oil drum
  static sp::GameObject& ExplosionTemplate(sp::Scene& scene); // the drum's explosion

  // Put the group's soldiers and drums under `group`; positions are relative to the zone's
  // centre `origin`. A group of the level being played also gets ground for the fallen.
  static void Populate(sp::Scene& scene, sp::GameObject& group, const EnemyGroup& content, glm::vec3 origin);
  // One soldier under `parent`; its combat position is a sibling object, never a child, so it
  // stays where the level put it while the soldier walks.
  static sp::GameObject& PlaceSoldier(sp::Scene& scene, sp::GameObject& parent, const EnemyPlacement& placement,
                                      glm::vec3 origin);
  // One oil drum under `parent`, at a world position.
  static sp::GameObject& PlaceDrum(sp::Scene& scene, sp::GameObject& parent, glm::vec3 at);
};

} // namespace scenes
