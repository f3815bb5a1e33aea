#pragma once
// The world's records of what it put into Bullet for each collider and body, and the small
// conversions between Bullet and GLM. Only the physics sources include this header.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "physics/Collider.hpp"

namespace sp {

class Rigidbody;
struct BodyEntry;

// Which record a Bullet object's user pointer names (its user index says).
enum class EntryKind : int { None = -1, Body = 1, Collider = 2 };

struct ColliderEntry {
  Collider* collider = nullptr;
  std::uint64_t id = 0;
  std::size_t index = 0;     // slot in the world's list
  BodyEntry* body = nullptr; // the body it moves with or reports, if any
  bool placed = false;       // in the simulation (a compound child or an object of its own)
  bool inCompound = false;
  int childIndex = -1;
  bool trigger = false;     // isTrigger as placed
  int layer = 0;            // the object's layer as placed
  bool buildFailed = false; // the described shape cannot be built (an empty mesh)
  bool warnedLayer = false; // said once that its object's layer is outside the table
  ShapeDesc built;          // the description the shape was built from
  glm::vec3 builtScale{1.0f};
  glm::mat4 seen{0.0f};          // the transform's matrix when last synced
  std::uint32_t seenChanges = 0; // its worldChanges() then
  std::int64_t movedStep = 0;    // the step a standalone static object last moved
  bool mobile = false;           // a standalone object that moved since it was placed
  // Declared in the order they may be torn down in reverse: data, then shapes, then object.
  std::shared_ptr<const MeshData> meshSource;
  std::unique_ptr<btTriangleIndexVertexArray> meshArray;
  std::unique_ptr<btBvhTriangleMeshShape> meshBvh;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object; // standalone only
};

struct BodyEntry {
  Rigidbody* body = nullptr;
  std::uint64_t id = 0;
  std::size_t index = 0;
  std::vector<ColliderEntry*> children;  // compound children by child index
  std::vector<ColliderEntry*> followers; // own objects that report this body (triggers, meshes)
  bool inWorld = false;
  bool written = false; // pose written back this step
  // The settings as last applied, to notice field writes.
  float mass = 0.0f, drag = -1.0f, angularDrag = -1.0f;
  bool kinematic = false, gravity = true;
  int layer = 0;
  double dampingDt = 0.0;
  glm::mat4 seen{0.0f};
  std::uint32_t seenChanges = 0;
  // State before the step, for contact velocities and swept tests.
  btVector3 preLinear{0, 0, 0}, preAngular{0, 0, 0};
  btTransform preTransform = btTransform::getIdentity();
  // Continuous collision: sweep a sphere when a step moves the body further than this.
  float ccdThreshold = 0.0f, sweptRadius = 0.0f;
  btVector3 localCenter{0, 0, 0};
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> rb;
};

inline btVector3 ToBt(glm::vec3 v) { return {v.x, v.y, v.z}; }
inline glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(glm::quat q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

inline EntryKind KindOf(const btCollisionObject* o) {
  const int k = o ? o->getUserIndex() : -1;
  return k == static_cast<int>(EntryKind::Body) || k == static_cast<int>(EntryKind::Collider)
             ? static_cast<EntryKind>(k)
             : EntryKind::None;
}
inline BodyEntry* BodyOf(const btCollisionObject* o) {
  return KindOf(o) == EntryKind::Body ? static_cast<BodyEntry*>(o->getUserPointer()) : nullptr;
}
inline ColliderEntry* StandaloneOf(const btCollisionObject* o) {
  return KindOf(o) == EntryKind::Collider ? static_cast<ColliderEntry*>(o->getUserPointer()) : nullptr;
}
// The body an object moves with or reports: its own record, or a standalone collider's body.
inline BodyEntry* OwnerBody(const btCollisionObject* o) {
  if (BodyEntry* b = BodyOf(o)) return b;
  if (ColliderEntry* e = StandaloneOf(o)) return e->body;
  return nullptr;
}
inline bool IsTriggerObject(const btCollisionObject* o) {
  const ColliderEntry* e = StandaloneOf(o);
  return e && e->trigger;
}
// The collider behind a hit: a standalone object's own, or a body's compound child.
inline ColliderEntry* ColliderAt(const btCollisionObject* o, int childIndex) {
  if (ColliderEntry* e = StandaloneOf(o)) return e;
  BodyEntry* b = BodyOf(o);
  if (!b || b->children.empty()) return nullptr;
  if (childIndex >= 0 && childIndex < static_cast<int>(b->children.size()))
    return b->children[static_cast<std::size_t>(childIndex)];
  return b->children.size() == 1 ? b->children.front() : nullptr;
}
// Velocity of a point moving with the body as it was before the step; zero for static things.
inline btVector3 PointVelocity(const BodyEntry* b, const btVector3& p) {
  if (!b) return {0, 0, 0};
  return b->preLinear + b->preAngular.cross(p - b->preTransform.getOrigin());
}

} // namespace sp
