#pragma once
// Keeps an object at a point of another object (position and turn), after everything moved
// in the frame. The gameplay camera rides the player's eye this way, so it and its listener
// stay in the scene when the player's own objects are switched off at death.

#include <glm/vec3.hpp>

#include "core/Component.hpp"
#include "core/Handle.hpp"

namespace sp {
class Transform;
}

namespace content {

class FollowTarget final : public sp::ComponentOf<FollowTarget> {
public:
  static constexpr const char* kTypeName = "FollowTarget";
  static void Reflect(sp::TypeBuilder<FollowTarget>& t);

  sp::Handle<sp::Transform> Target;   // the point followed; while it is inactive the object holds still
  glm::vec3 Offset{0.0f};             // in the target's own frame

  void LateUpdate() override;
};

} // namespace content
