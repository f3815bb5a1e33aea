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
// The first component of that type name on the object, or null.
[[nodiscard]] sp::Component* ComponentNamed(const sp::GameObject& o, std::string_view type);
// Switch the component of that type name on the object on or off, when there is one.
void SwitchComponent(const sp::GameObject& o, std::string_view type, bool on);

// Add a box collider fitted to the object's own mesh (a unit box when it has none).
sp::BoxCollider& AddFittedBox(sp::GameObject& o);

} // namespace enemies
