#pragma once
// A second, stateless set of button handlers: each one forwards to the player's input.

#include "core/Component.hpp"

namespace player {

class NewPlayerController final : public sp::ComponentOf<NewPlayerController> {
public:
  static constexpr const char* kTypeName = "NewPlayerController";
  static void Reflect(sp::TypeBuilder<NewPlayerController>& t);

  void Fire();
  void StopFire();
  void Reload();
  void Crouch();
  void StopCrouch();
  void Run();
  void StopRun();
  void WeaponChange();
};

} // namespace player
