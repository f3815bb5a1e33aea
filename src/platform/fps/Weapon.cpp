/*
 * Turns one trigger decision into bullets, flash and sound. Shoot asks PelletDirection for each
 * pellet's direction and passes it to Launch, which copies the template at the muzzle and tells
 * the copy whom to ignore. Ammunition and fire rate are not checked here, so a caller must do that
 * first. The flash outlives the call: flashUntil_ holds its end time, and Update or OnDisable
 * switches it off.
 */
#include "fps/Weapon.hpp"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "audio/AudioSource.hpp"
#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "core/Transform.hpp"
#include "fps/HitscanBullet.hpp"
#include "fps/ThrownProjectile.hpp"
#include "physics/Rigidbody.hpp"

namespace sp::fps {

void Weapon::Reflect(TypeBuilder<Weapon>& t) {
  t.Field("weaponName", &Weapon::weaponName)
      .Field("automatic", &Weapon::automatic)
      .Field("fireRate", &Weapon::fireRate)
      .Field("pellets", &Weapon::pellets)
      .Field("spread", &Weapon::spread)
      .Field("recoil", &Weapon::recoil)
      .Field("reloadTime", &Weapon::reloadTime)
      .Field("autoReload", &Weapon::autoReload)
      .Field("unitsPerShot", &Weapon::unitsPerShot)
      .Field("bank", &Weapon::bank)
      .Field("reserveBank", &Weapon::reserveBank)
      .Field("bulletTemplate", &Weapon::bulletTemplate)
      .Field("launchSpeed", &Weapon::launchSpeed)
      .Field("launchUpAngle", &Weapon::launchUpAngle)
      .Field("muzzle", &Weapon::muzzle)
      .Field("muzzleFlash", &Weapon::muzzleFlash)
      .Field("muzzleFlashTime", &Weapon::muzzleFlashTime)
      .Field("fireSound", &Weapon::fireSound)
      .Field("reloadSound", &Weapon::reloadSound)
      .Field("emptySound", &Weapon::emptySound)
      .Field("zoomFieldOfView", &Weapon::zoomFieldOfView)
      .Field("shotsFired", &Weapon::shotsFired);
}

Transform& Weapon::MuzzleTransform() const {
  if (Transform* m = muzzle.Get()) return *m;
  return transform();
}

glm::vec3 Weapon::PelletDirection(int) {
  const Transform& m = MuzzleTransform();
  const glm::vec3 aim = m.forward();
  if (spread <= 0.0f) return aim;
  // Uniform over the cone's cap: cos(angle) uniform between cos(spread) and 1.
  Random& rng = engine().random("weapons");
  const float cosMax = std::cos(glm::radians(spread));
  // With spread 60, cosMax is 0.5; a draw of 0.5 gives cosA 0.75, about 41 degrees off the aim.
  // Drawing the angle itself evenly would crowd pellets around the centre.
  const float cosA = 1.0f - rng.Value() * (1.0f - cosMax);
  // Rounding can push cosA * cosA just past 1; the max keeps the root from becoming NaN.
  const float sinA = std::sqrt(std::max(0.0f, 1.0f - cosA * cosA));
  const float turn = rng.Value() * glm::two_pi<float>();
  return glm::normalize(aim * cosA + (m.right() * std::cos(turn) + m.up() * std::sin(turn)) * sinA);
}

GameObject* Weapon::Launch(GameObject& shooter, glm::vec3 direction) {
  GameObject* source = bulletTemplate.Get();
  if (!source) return nullptr;
  glm::vec3 dir = direction;
  if (launchUpAngle != 0.0f) {
    // Turning about this axis raises the aim: (0, 0, 1) tilted by 30 degrees becomes about (0,
    // 0.5, 0.87). An aim straight up or down gives a zero axis that cannot be normalized, so it
    // stays untilted.
    const glm::vec3 axis = glm::cross(dir, glm::vec3(0, 1, 0));
    if (glm::length(axis) > 1e-4f) dir = glm::angleAxis(glm::radians(launchUpAngle), glm::normalize(axis)) * dir;
  }
  // The look rotation needs an up vector that is not parallel to dir, hence world z for
  // near-vertical shots.
  const glm::quat rotation = glm::quatLookAtLH(dir, std::abs(dir.y) > 0.999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0));
  GameObject& copy = scene().Instantiate(*source, MuzzleTransform().position(), rotation);
  for (auto* bullet : copy.GetComponentsInChildren<HitscanBullet>(true))
    bullet->ignoreRoot = Handle<GameObject>(&shooter);
  for (auto* thrown : copy.GetComponentsInChildren<ThrownProjectile>(true))
    thrown->ignoreRoot = Handle<GameObject>(&shooter);
  // At 0 the body's velocity is left alone. Only a Rigidbody on the copy's own root object is
  // launched.
  if (launchSpeed > 0.0f)
    if (auto* body = copy.GetComponent<Rigidbody>()) body->SetVelocity(dir * launchSpeed);
  return &copy;
}

void Weapon::Shoot(GameObject& shooter) {
  // A pellet count of 0 or less still fires one.
  for (int i = 0; i < std::max(pellets, 1); ++i) Launch(shooter, PelletDirection(i));
  ++shotsFired;
  if (GameObject* flash = muzzleFlash.Get()) {
    flash->SetActive(true);
    // A shot made while the flash is lit moves the end time, so rapid fire keeps it on.
    flashUntil_ = engine().time().time() + muzzleFlashTime;
  }
  if (!fireSound.empty())
    if (auto* source = gameObject().GetComponentInParent<AudioSource>()) source->PlayOneShot(fireSound, 1.0f);
  OnFired();
}

void Weapon::Update() {
  if (flashUntil_ >= 0.0 && engine().time().time() >= flashUntil_) {
    flashUntil_ = -1.0;
    if (GameObject* flash = muzzleFlash.Get()) flash->SetActive(false);
  }
}

void Weapon::OnDisable() {
  // Put away mid-flash: the flash must not stay on until the weapon comes back.
  if (GameObject* flash = muzzleFlash.Get(); flash && flashUntil_ >= 0.0) flash->SetActive(false);
  flashUntil_ = -1.0;
}

} // namespace sp::fps
