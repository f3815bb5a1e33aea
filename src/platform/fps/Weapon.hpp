#pragma once
// One weapon: how it fires (rate, automatic or single shot, pellets, spread, recoil), how it
// reloads, which inventory banks feed it, and what a shot creates (a bullet or projectile
// template instantiated at the muzzle, with a flash and a sound). The weapon holder on the
// character decides when it fires; the weapon only makes the shot.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>

#include "core/Component.hpp"

namespace sp {
class GameObject;
class Transform;
} // namespace sp

namespace sp::fps {

class Weapon : public ComponentOf<Weapon> {
public:
  static constexpr const char* kTypeName = "FpsWeapon";
  static void Reflect(TypeBuilder<Weapon>& t);

  std::string weaponName;
  bool automatic = false;            // keeps firing while the trigger is held
  float fireRate = 5.0f;             // shots per second at most, automatic or not
  int pellets = 1;                   // bullets per shot (a shotgun fires several)
  float spread = 0.0f;               // degrees: each pellet leaves within this angle of the aim
  float recoil = 0.0f;               // degrees the view kicks up per shot
  float reloadTime = 1.5f;           // seconds of scaled time from the start of a reload to the refill
  bool autoReload = true;            // pulling the trigger on an empty magazine starts a reload
  int unitsPerShot = 1;              // units the shot takes from the weapon bank
  int bank = 0;                      // weapon bank of the inventory holding the loaded rounds
  int reserveBank = -1;              // reserve bank refilling it on reload; -1 never reloads
  Handle<GameObject> bulletTemplate; // instantiated per pellet at the muzzle, facing the aim
  float launchSpeed = 0.0f;          // above 0: the copy's body is given this speed along the aim
  float launchUpAngle = 0.0f;        // degrees the launch is tilted up (thrown objects)
  Handle<Transform> muzzle;          // where shots leave; the weapon's own transform when unset
  Handle<GameObject> muzzleFlash;    // shown for muzzleFlashTime at each shot
  float muzzleFlashTime = 0.05f;
  std::string fireSound;
  std::string reloadSound;
  std::string emptySound;
  float zoomFieldOfView = 0.0f; // the camera's field of view while zoomed; 0 keeps the look's own

  // Make one shot: every pellet, the flash and the sound. `shooter` is the character's root,
  // which the bullets ignore.
  virtual void Shoot(GameObject& shooter);
  // The direction of one pellet: the aim turned by a random angle within the spread.
  [[nodiscard]] virtual glm::vec3 PelletDirection(int pellet);
  // Create one bullet or projectile at the muzzle moving along `direction`; answers the copy.
  virtual GameObject* Launch(GameObject& shooter, glm::vec3 direction);
  // After each shot (all pellets made).
  virtual void OnFired() {}

  // Where shots start and the aim they follow.
  [[nodiscard]] Transform& MuzzleTransform() const;
  // Shots made so far (the console and tests read it).
  int shotsFired = 0;

  void Update() override;
  void OnDisable() override;

private:
  double flashUntil_ = -1.0;
};

} // namespace sp::fps
