// PhysicsWorld's shapes: building Bullet shapes from colliders' descriptions and placing them.
#include <algorithm>
#include <glm/common.hpp>

#include "core/DebugLog.hpp"
#include "core/GameObject.hpp"
#include "core/Transform.hpp"
#include "physics/PhysicsEntries.hpp"
#include "physics/PhysicsWorld.hpp"
#include "physics/Rigidbody.hpp"

namespace sp {

namespace {
// Smallest half extent or radius a shape is built with.
constexpr float kMinExtent = 1e-3f;
// Bullet's usual collision margin; small boxes get a smaller one so their size stays true.
constexpr float kBoxMargin = 0.04f;
} // namespace

// Gives the collider's pose in the body's frame for its compound child. Scale never enters the
// pose, only the offset, because BuildShape already bakes it into the shape.
btTransform PhysicsWorld::ChildPose(const BodyEntry& b, const ColliderEntry& e) const {
  const Transform& ct = e.collider->transform();
  const glm::vec3 offset = e.built.center * ct.lossyScale();
  if (&e.collider->gameObject() == &b.body->gameObject()) return btTransform(btQuaternion::getIdentity(), ToBt(offset));
  const Transform& bt = b.body->transform();
  const glm::quat toBody = glm::inverse(bt.rotation());
  // Goes through world space, then back by the body's inverse rotation: with an unrotated body at
  // (10,0,0) and an unrotated collider at (12,0,0) offset by (0,1,0), the child sits at (2,1,0).
  const glm::vec3 world = ct.position() + ct.rotation() * offset;
  return btTransform(ToBt(toBody * ct.rotation()), ToBt(toBody * (world - bt.position())));
}

// World pose for colliders that get their own collision object: static ones, triggers and meshes,
// even below a body.
btTransform PhysicsWorld::StandalonePose(const ColliderEntry& e) const {
  const Transform& ct = e.collider->transform();
  const glm::quat rot = ct.rotation();
  return btTransform(ToBt(rot), ToBt(ct.position() + rot * (e.built.center * ct.lossyScale())));
}

// Place fills built and builtScale (absolute values) first, and calls this only while the entry is
// unplaced, since the reset frees the old shape. False means no shape was made.
bool PhysicsWorld::BuildShape(ColliderEntry& e) {
  e.shape.reset();
  const ShapeDesc& d = e.built;
  const glm::vec3 s = e.builtScale;
  switch (d.kind) {
    case ShapeKind::Box: {
      const glm::vec3 half = glm::max(glm::abs(d.size) * 0.5f * s, glm::vec3(kMinExtent));
      auto box = std::make_unique<btBoxShape>(ToBt(half));
      // A half extent of 0.02 gives a margin of 0.01 instead of 0.04.
      box->setMargin(std::min(kBoxMargin, 0.5f * std::min({half.x, half.y, half.z})));
      e.shape = std::move(box);
      break;
    }
    case ShapeKind::Sphere:
      // A Bullet sphere stays round, so the largest axis scale wins.
      e.shape = std::make_unique<btSphereShape>(std::max(std::abs(d.size.x) * std::max({s.x, s.y, s.z}), kMinExtent));
      break;
    case ShapeKind::Capsule: {
      const int axis = static_cast<int>(d.size.z);
      const float across = axis == 0 ? std::max(s.y, s.z) : axis == 2 ? std::max(s.x, s.y) : std::max(s.x, s.z);
      const float radius = std::max(std::abs(d.size.x) * across, kMinExtent);
      // Bullet wants the length without the caps: radius 0.5, height 2 and a scale of 3 along the
      // axis give 6 - 1 = 5. A capsule shorter than its caps becomes a sphere.
      const float cylinder = std::max(std::abs(d.size.y) * s[axis] - 2.0f * radius, 0.0f);
      if (axis == 0) e.shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
      else if (axis == 2) e.shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
      else e.shape = std::make_unique<btCapsuleShape>(radius, cylinder);
      break;
    }
    case ShapeKind::Mesh: {
      if (!d.mesh || d.mesh->indices.empty()) break;
      // The tree is built unscaled and kept per mesh, so a change of scale alone only makes a new
      // wrapper.
      if (e.meshSource != d.mesh) {
        e.meshBvh.reset();
        e.meshArray.reset();
        e.meshSource = d.mesh;
        const MeshData& m = *d.mesh;
        // Bullet reads these buffers in place, so the mesh's indices and vertices must outlive the
        // array and not move.
        e.meshArray = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(m.indices.size() / 3),
            reinterpret_cast<int*>(const_cast<std::uint32_t*>(m.indices.data())),
            static_cast<int>(3 * sizeof(std::uint32_t)), static_cast<int>(m.vertices.size()),
            const_cast<btScalar*>(&m.vertices.front().x), static_cast<int>(sizeof(glm::vec3)));
        e.meshBvh = std::make_unique<btBvhTriangleMeshShape>(e.meshArray.get(), true);
      }
      e.shape = std::make_unique<btScaledBvhTriangleMeshShape>(e.meshBvh.get(), ToBt(s));
      break;
    }
  }
  // Place checks this flag to skip retrying an unchanged description and scale, which also keeps
  // the warning from repeating every step.
  e.buildFailed = !e.shape;
  // A mesh collider waits for its triangles without complaint; an empty set is worth a line.
  if (e.buildFailed && d.mesh)
    LogWarning("collider on \"{}\" has no triangles; it stays out of the physics world",
               e.collider->gameObject().name());
  return !e.buildFailed;
}

} // namespace sp
