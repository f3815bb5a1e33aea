#pragma once
// The physics simulation on Bullet. Each fixed step it pushes moved transforms (static
// colliders, kinematic bodies, dynamic bodies moved by hand) into the simulation, steps it once
// by the fixed step, writes dynamic bodies' poses back to their transforms, then delivers the
// contact and trigger callbacks that began in that step. It also answers ray casts and sphere
// overlaps. Colliders and bodies join and leave it through their enable hooks.

#include <array>
#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "core/EngineSystem.hpp"
#include "core/Handle.hpp"

class btBroadphaseInterface;
class btCollisionDispatcher;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btSequentialImpulseConstraintSolver;
class btCollisionObject;
class btTransform;

namespace sp {

class Collider;
class ContactTracker;
class GameObject;
class RayGrid;
class Rigidbody;
struct BodyEntry;
struct ColliderEntry;

// The nearest (or one of all) hits of a ray.
struct RaycastHit {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f}; // surface normal at the hit, facing the ray
  float distance = 0.0f;  // from the ray's origin
  Handle<Collider> collider;
  Handle<Rigidbody> rigidbody;   // null for a static collider
  Handle<GameObject> gameObject; // the collider's object
};

class PhysicsWorld final : public EngineSystem {
public:
  static constexpr int kLayerCount = 32;
  static constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
  // Rays asked for longer than this are cut to it (Bullet needs a finite end).
  static constexpr float kMaxRayDistance = 100000.0f;

  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // One physics step: sync, simulate dt, write back, deliver callbacks.
  void FixedStep(double dt) override;
  [[nodiscard]] const char* StateName() const override { return "physics"; }
  // Every body in the world: its velocities, whether it sleeps; then the step count.
  void HashState(StateHasher& h) const override;

  [[nodiscard]] glm::vec3 gravity() const { return gravity_; }
  // Gravity for every body that uses it (default (0, -9.81, 0)).
  void SetGravity(glm::vec3 g);

  // Whether colliders on the two layers touch; every pair does by default. Layers outside
  // 0..31 are refused with a warning.
  void SetLayerCollision(int a, int b, bool collide);
  [[nodiscard]] bool LayersCollide(int a, int b) const;

  // --- Queries (they see the world as of the last step or SyncTransforms) ---
  // The nearest hit along the ray on the masked layers; triggers only when asked.
  [[nodiscard]] std::optional<RaycastHit> Raycast(glm::vec3 origin, glm::vec3 direction,
                                                  float maxDistance = kMaxRayDistance,
                                                  std::uint32_t layerMask = kAllLayers, bool hitTriggers = false) const;
  // Every collider the ray crosses, one hit each, nearest first.
  [[nodiscard]] std::vector<RaycastHit> RaycastAll(glm::vec3 origin, glm::vec3 direction,
                                                   float maxDistance = kMaxRayDistance,
                                                   std::uint32_t layerMask = kAllLayers,
                                                   bool hitTriggers = false) const;
  // Every collider on the masked layers touching the sphere (triggers too unless told not).
  // The pointers are good for this frame only.
  [[nodiscard]] std::vector<Collider*> OverlapSphere(glm::vec3 centre, float radius,
                                                     std::uint32_t layerMask = kAllLayers,
                                                     bool hitTriggers = true) const;
  // Push moved transforms and changed fields into the simulation now, so queries see them.
  void SyncTransforms();

  // Counts of what is in the world (for tests and benchmarks).
  [[nodiscard]] std::size_t BodyCount() const { return bodies_.size(); }
  [[nodiscard]] std::size_t ColliderCount() const { return colliders_.size(); }

private:
  friend class Collider;
  friend class Rigidbody;
  struct PairFilter;

  // --- Membership, called by the components' hooks ---
  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  // Re-read a collider's fields now.
  void RefreshCollider(ColliderEntry& e);
  void AddBody(Rigidbody& r);
  // rehome: hand the body's colliders to the next body up or make them static (off while the
  // scene is tearing objects down).
  void RemoveBody(Rigidbody& r, bool rehome);
  // Apply a body's changed fields now.
  void ApplyBodySettings(BodyEntry& b);

  // --- Placement of colliders in the simulation ---
  void Place(ColliderEntry& e);
  void Unplace(ColliderEntry& e);
  bool BuildShape(ColliderEntry& e);
  [[nodiscard]] BodyEntry* NearestBody(const GameObject& o) const;
  [[nodiscard]] btTransform ChildPose(const BodyEntry& b, const ColliderEntry& e) const;
  [[nodiscard]] btTransform StandalonePose(const ColliderEntry& e) const;
  void BodyShapeChanged(BodyEntry& b);
  void AddToWorld(BodyEntry& b);
  void RemoveFromWorld(BodyEntry& b);
  void WakeAround(const btCollisionObject& o);
  [[nodiscard]] int LayerOf(const GameObject& o) const;

  // --- The step ---
  void SyncCollider(ColliderEntry& e);
  void SyncBody(BodyEntry& b, double dt);
  void SweepFastBodies();
  void WriteBack();
  // The broadphase box around every dynamic body in the world, so a moved collider far from
  // all of them skips the search for bodies to wake.
  void GatherWakeBounds();
  [[nodiscard]] bool MayWake(const btCollisionObject& o) const;

  std::array<std::uint32_t, kLayerCount> masks_{};
  glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
  double dt_ = 0.02;
  std::int64_t step_ = 0;
  std::uint64_t nextId_ = 1;

  std::unique_ptr<PairFilter> filter_;
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::unique_ptr<ContactTracker> tracker_;
  std::vector<std::unique_ptr<ColliderEntry>> colliders_;
  std::vector<std::unique_ptr<BodyEntry>> bodies_;
  // The nearest-hit rays' grid of every object, brought up to date by the first ray after a
  // change: the moving objects' boxes are read again after every step or sync, and the whole
  // grid is laid out again when objects join or leave or a static collider first moves.
  std::unique_ptr<RayGrid> rayGrid_;
  mutable bool rayMovingStale_ = true;
  mutable bool rayLayoutStale_ = true;
  // Lay the ray grid out again over every object in the world.
  void BuildRayGrid() const;
  // Scratch lists of BuildRayGrid, kept so a rebuild allocates nothing once the world settled.
  mutable std::vector<const btCollisionObject*> rayFixed_, rayMoving_;
  // While the step syncs transforms, Bullet itself brings the bounds of every awake object up
  // to date before it looks for pairs, so the sync leaves that to it.
  bool boundsByStep_ = false;
  // GatherWakeBounds' box; not valid once a body changes shape or joins or leaves the world.
  glm::vec3 wakeLo_{0.0f}, wakeHi_{0.0f};
  bool wakeBoundsValid_ = false;
  bool anyWakeable_ = false;
};

} // namespace sp
