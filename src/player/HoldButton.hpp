#pragma once
// An on-screen button that is held rather than clicked: it calls one operation when the
// pointer goes down on it and another when it lets go (fire, run). Both are delivered like a
// click's handlers to the components of the target object that declare them.

#include <string>

#include "core/Component.hpp"
#include "core/Handle.hpp"

namespace sp {
class GameObject;
}

namespace player {

class HoldButton final : public sp::ComponentOf<HoldButton> {
public:
  // The name scenes and the console know it by.
  static constexpr const char* kTypeName = "HoldButton";
  // Target, the two operations and Held, for the console.
  static void Reflect(sp::TypeBuilder<HoldButton>& t);

  sp::Handle<sp::Component> Target; // the component told; others on its object are not
  std::string PressOperation;       // called when the pointer goes down
  std::string ReleaseOperation;     // called when it lets go
  bool Held = false;                // the pointer is down on the button

  // Calls the press or release operation when the pointer's state changes.
  void Update() override;
  // Lets go of a held button, so nothing stays pressed while hidden.
  void OnDisable() override;

private:
  void Call(const std::string& op);
};

} // namespace player
