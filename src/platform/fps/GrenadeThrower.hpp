#pragma once
// A weapon that throws: the shot leaves throwDelay after the trigger (the wind-up), tilted up
// by the launch angle at the launch speed, and its stock is the weapon bank itself (no reserve,
// no reload). Put away during the wind-up, nothing is thrown and the stock gets its unit back.

#include "fps/Weapon.hpp"

namespace sp::fps {

class GrenadeThrower : public ComponentOf<GrenadeThrower, Weapon> {
public:
  static constexpr const char* kTypeName = "FpsGrenadeThrower";
  static void Reflect(TypeBuilder<GrenadeThrower>& t);
  // Its own delayed release of the grenade, by its declared name.
  static constexpr Message<> kRelease{"Release"};

  GrenadeThrower();

  float throwDelay = 0.3f; // seconds of scaled time from the trigger to the release

  void Shoot(GameObject& shooter) override;
  // The end of the wind-up (a delayed call).
  void Release();
  // Whether a throw is winding up.
  [[nodiscard]] bool Winding() const { return pendingShooter_ != nullptr; }

private:
  Handle<GameObject> pendingShooter_;
};

} // namespace sp::fps
