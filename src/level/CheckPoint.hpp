#pragma once
// A one-shot checkpoint: the player's body passing through it is reported to the level
// catalogue, and its trigger switches itself off.

#include "core/Component.hpp"
#include "core/Handle.hpp"

namespace sp {
class GameObject;
}

namespace level {

class CheckPoint final : public sp::ComponentOf<CheckPoint> {
public:
  static constexpr const char* kTypeName = "CheckPoint";
  static void Reflect(sp::TypeBuilder<CheckPoint>& t);

  sp::Handle<sp::GameObject> GameManager;   // the object named "GameManager", found at start

  void Start() override;
  void OnTriggerEnter(sp::Collider& other) override;
};

} // namespace level
