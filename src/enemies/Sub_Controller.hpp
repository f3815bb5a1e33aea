#pragma once
// Marks a submarine lying in a harbour: it only looks up the player when it starts.

#include "core/Component.hpp"
#include "core/Handle.hpp"

namespace sp {
class GameObject;
}

namespace enemies {

class Sub_Controller final : public sp::ComponentOf<Sub_Controller> {
public:
  // The name scenes and the console know it by.
  static constexpr const char* kTypeName = "Sub_Controller";
  // Player, for the console.
  static void Reflect(sp::TypeBuilder<Sub_Controller>& t);

  sp::Handle<sp::GameObject> Player; // "Player", found at start

  // Finds the player.
  void Start() override;
};

} // namespace enemies
