#pragma once
// The base of every collider. A collider belongs to the nearest enabled Rigidbody on its object
// or up its parents (it then moves with that body); without one it is static and follows its
// own transform. It joins the physics world while enabled on an active object.

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "core/Component.hpp"

namespace sp {

class PhysicsWorld;
class Rigidbody;
struct ColliderEntry;

// Triangles of a mesh collider; every index is checked against the vertices when it is set.
struct MeshData {
  std::vector<glm::vec3> vertices;
  std::vector<std::uint32_t> indices; // three per triangle
};

// The kinds of shape a collider can have.
enum class ShapeKind { Box, Sphere, Capsule, Mesh };

// Everything that decides a collider's shape; the world rebuilds the shape when it changes.
struct ShapeDesc {
  ShapeKind kind = ShapeKind::Box;
  glm::vec3 center{0.0f}; // in the object's local space, before its scale
  // Box: full size. Sphere: x is the radius. Capsule: x radius, y full height, z axis (0 X, 1 Y, 2 Z).
  glm::vec3 size{1.0f};
  std::shared_ptr<const MeshData> mesh; // Mesh only
  friend bool operator==(const ShapeDesc&, const ShapeDesc&) = default;
};

class Collider : public Component {
public:
  static constexpr const char* kTypeName = "Collider";
  static void Reflect(TypeBuilder<Collider>& t);
  // The reflected table shared by every collider type.
  static const TypeInfo& StaticType();

  Collider() = default;
  // A copy is detached from the world until its object wakes.
  Collider(const Collider& o);
  ~Collider() override;

  // Reports trigger entries and lets everything pass instead of colliding.
  bool isTrigger = false;
  // Centre of the shape in the object's local space.
  glm::vec3 center{0.0f};

  // Field writes are noticed at the next physics step; these apply at once (queries see them).
  void SetTrigger(bool on);
  void SetCenter(glm::vec3 c);

  // The body this collider moves with, or null for a static collider.
  [[nodiscard]] Rigidbody* attachedRigidbody() const;
  // In the physics world now (enabled, active, with a usable shape).
  [[nodiscard]] bool IsInWorld() const;
  // The shape as the fields describe it now.
  [[nodiscard]] virtual ShapeDesc Describe() const = 0;

  void OnEnable() final;
  void OnDisable() final;

protected:
  // Apply changed fields to the world now instead of at the next step.
  void Refresh();

private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  ColliderEntry* entry_ = nullptr;
};

} // namespace sp
