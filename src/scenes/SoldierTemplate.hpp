#pragma once
// The enemy soldier as a template: the root "Enemy" (tagged "EnemyBody") with its controller,
// animator, navigation agent, box collider and voice; a live body of posable parts whose head
// collider sits seven levels below the root; five weapons with muzzle points and flashes; a
// health bar; and the ragdoll shown at death with its five loose weapons. Also the bullet
// the soldiers fire.

#include "render/TextureFactory.hpp"

namespace sp {
class GameObject;
class Scene;
} // namespace sp

namespace scenes {

class SoldierTemplate {
public:
  // The soldier's animator graph, under the content folder.
  static constexpr const char* kGraph = "anim/soldier.json";
  // Names of the parts between the root and the head, root side first.
  static constexpr const char* kHeadPath[] = {"Soldier_Body", "Bip_Pelvis", "Bip_Spine",   "Bip_Spine1",
                                              "Bip_Spine2",   "Bip_Neck",   "genSWAT_Head"};

  // The soldier template, its uniform in the palette until the level's skins are applied.
  static sp::GameObject& Build(sp::Scene& scene, sp::CamoPalette palette);
  // The template of a soldier's bullet.
  static sp::GameObject& BuildBullet(sp::Scene& scene);
};

} // namespace scenes
