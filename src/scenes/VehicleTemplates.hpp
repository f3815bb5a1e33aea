#pragma once
// The enemy vehicles as templates, built from primitives: the two tanks ("JS 122" and "T-90")
// with their dummy and working turrets, machine-gun mount, gunner, loose parts and wreck; the
// helicopters ("Heli" and "Heli1") with turning rotors and fires for the crash; the jet bomber
// with its missile; the gun turret; the submarine. Shells, missiles and their explosions are
// shared by every vehicle of a scene.

#include <string>

#include "render/TextureFactory.hpp"

namespace sp {
class GameObject;
class Scene;
} // namespace sp

namespace scenes {

class VehicleTemplates {
public:
  // Damage at the centre of an enemy shell's or missile's explosion (the player has 10).
  static constexpr float kShellDamage = 0.6f;
  static constexpr float kShellRadius = 6.0f; // reach of that explosion's damage
  // Push of a shell's blast on loose bodies.
  static constexpr float kShellBlastPower = 40.0f;
  // Damage of one machine-gun bullet of a tank.
  static constexpr float kTankMgDamage = 0.08f;
  // Driving speed of the tanks on the navigation mesh, units per second.
  static constexpr float kTankSpeed = 4.0f;

  // A tank of that model name ("JS 122" or "T-90") in the palette's camouflage.
  static sp::GameObject& Tank(sp::Scene& scene, const std::string& model, sp::CamoPalette palette);
  // A helicopter of that name ("Heli" or "Heli1").
  static sp::GameObject& Helicopter(sp::Scene& scene, const std::string& name, sp::CamoPalette palette);
  // The jet bomber with its missile.
  static sp::GameObject& Jet(sp::Scene& scene);
  // The gun turret's head, which turns and falls apart, in the palette's camouflage.
  static sp::GameObject& Turret(sp::Scene& scene, sp::CamoPalette palette);
  // The submarine lying in its harbour.
  static sp::GameObject& Submarine(sp::Scene& scene);
  // The enemy shell ("Bomb" once fired), shared by the vehicles of a scene.
  static sp::GameObject& Shell(sp::Scene& scene);
  // The explosion an enemy shell or missile makes.
  static sp::GameObject& ShellExplosion(sp::Scene& scene);
};

} // namespace scenes
