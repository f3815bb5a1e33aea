#pragma once
// Ray casts that look through the shooter: bullets and the motor's probes start inside or
// beside their own character's colliders, which must not stop them.

#include <cstdint>
#include <optional>

#include "physics/PhysicsWorld.hpp"

namespace sp {
class GameObject;
}

namespace sp::fps {

// The nearest hit on the masked layers whose object is not `ignoreRoot` or below it (triggers
// never count). With no root to ignore it is a plain ray cast.
[[nodiscard]] std::optional<RaycastHit> NearestHit(const PhysicsWorld& world, glm::vec3 origin, glm::vec3 direction,
                                                   float distance, std::uint32_t layerMask,
                                                   const GameObject* ignoreRoot);

// Whether the object is the root or lies below it.
[[nodiscard]] bool IsUnder(const GameObject& object, const GameObject& root);

} // namespace sp::fps
