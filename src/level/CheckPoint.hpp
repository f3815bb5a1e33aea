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
  // The name scenes and the console know it by.
  static constexpr const char* kTypeName = "CheckPoint";
  // The fields and operations the console reaches.
  static void Reflect(sp::TypeBuilder<CheckPoint>& t);

  sp::Handle<sp::GameObject> GameManager; // the object named "GameManager", found at start

  // Finds the level catalogue's object.
  void Start() override;
  // The player's body passing switches the point off and marks the catalogue.
  void OnTriggerEnter(sp::Collider& other) override;
};

} // namespace level
