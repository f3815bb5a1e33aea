#pragma once
// What a contact callback hears about the other side of a contact that has just begun.

#include <glm/vec3.hpp>

#include "core/Handle.hpp"

namespace sp {

class Collider;
class GameObject;
class Rigidbody;

// One side's view of a new contact; every field describes the other collider.
struct Collision {
  Handle<GameObject> gameObject;    // the other collider's object
  Handle<Collider> collider;        // the other collider
  Handle<Rigidbody> rigidbody;      // the body the other collider belongs to; null when static
  glm::vec3 point{0.0f};            // a world point of the contact
  glm::vec3 normal{0.0f};           // unit normal pointing from the other collider toward this one
  glm::vec3 relativeVelocity{0.0f}; // other's velocity minus this one's at the point, before the step resolved it
};

} // namespace sp
