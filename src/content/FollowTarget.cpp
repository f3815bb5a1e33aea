/*
 * Copies the target's rotation and offset position each LateUpdate, staying put without an active
 * target.
 */
#include "content/FollowTarget.hpp"

#include "core/GameObject.hpp"
#include "core/Transform.hpp"

namespace content {

void FollowTarget::Reflect(sp::TypeBuilder<FollowTarget>& t) {
  t.Field("Target", &FollowTarget::Target).Field("Offset", &FollowTarget::Offset);
}

void FollowTarget::LateUpdate() {
  sp::Transform* target = Target.Get();
  if (!target || !target->gameObject().activeInHierarchy()) return;
  transform().SetRotation(target->rotation());
  // With the target turned 180 degrees about Y, Offset {1, 0, 0} lands at x - 1.
  transform().SetPosition(target->position() + target->rotation() * Offset);
}

} // namespace content
