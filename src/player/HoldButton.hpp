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
  static constexpr const char* kTypeName = "HoldButton";
  static void Reflect(sp::TypeBuilder<HoldButton>& t);

  sp::Handle<sp::Component> Target;   // the component told; others on its object are not
  std::string PressOperation;
  std::string ReleaseOperation;
  bool Held = false;

  void Update() override;
  void OnDisable() override;

private:
  void Call(const std::string& op);
};

} // namespace player
