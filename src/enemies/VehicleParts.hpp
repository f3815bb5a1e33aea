#pragma once
// Small pieces the vehicles share: turning a part toward a point, and reaching a component of
// another folder (the player's radius explosion) or another vehicle by its type name, so the
// vehicles need no header of the layers above them.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string_view>

namespace sp {
class Component;
class GameObject;
class BoxCollider;
class Transform;
} // namespace sp

namespace enemies {

// The rotation whose forward (+z) runs along `direction`; identity for a zero direction.
[[nodiscard]] glm::quat LookRotation(glm::vec3 direction);
// Turn `part` a step toward looking at `target`: spherical interpolation by `factor` (0..1).
void TurnToward(sp::Transform& part, glm::vec3 target, float factor);
// Arm an enemy shell's explosion for the player: its area damage on (the player's own
// explosion, a radius explosion of the framework) and, unless told to keep it, its push on
// vehicles off.
void ArmAgainstPlayer(const sp::GameObject& explosion, bool keepPush = false);

// Add a box collider fitted to the object's own mesh (a unit box when it has none).
sp::BoxCollider& AddFittedBox(sp::GameObject& o);

} // namespace enemies
