#include "physics/PhysicsWorld.hpp"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <utility>

#include "core/DebugLog.hpp"
#include "core/GameObject.hpp"
#include "core/StateHash.hpp"
#include "core/Transform.hpp"
#include "physics/ContactTracker.hpp"
#include "physics/PhysicsEntries.hpp"
#include "physics/RayGrid.hpp"
#include "physics/Rigidbody.hpp"

namespace sp {

namespace {
// Bodies never get lighter than this, so a zero mass cannot turn one static.
constexpr float kMinMass = 1e-4f;
// A static object that moved is kept awake this many steps after it stops, so pairs settle.
constexpr std::int64_t kRestSteps = 3;
// Inertia per kilogram of a body without colliders (about a 0.5 m sphere).
constexpr float kBareInertia = 0.1f;
// The broadphase box of a moving object reaches this many of its half extents ahead of it, so
// an object moving a little each step (a walking soldier) is not re-sorted into the tree every
// step.
constexpr float kBroadphasePrediction = 1.0f;
// The swept sphere of continuous collision is this share of the body's smallest half extent,
// so the body ends a step slightly inside what it hit and the next step reports the contact.
constexpr float kSweptShare = 0.8f;

// Active with every ancestor's own flag on and not being removed: about to stay in the scene.
bool Settled(const GameObject& o) {
  if (!o.activeInHierarchy() || o.IsDestroying()) return false;
  for (const Transform* t = &o.transform(); t; t = t->Parent())
    if (!t->gameObject().activeSelf()) return false;
  return true;
}

int GroupBit(int layer) { return static_cast<int>(1u << static_cast<unsigned>(layer)); }

// Bullet damps by v *= (1 - d)^dt; this d makes that v /= 1 + drag * dt for one step.
float Damping(float drag, double dt) {
  if (drag <= 0.0f || dt <= 0.0) return 0.0f;
  const double keep = std::pow(1.0 + dt * drag, -1.0 / dt);
  return static_cast<float>(std::clamp(1.0 - keep, 0.0, 1.0));
}

void UpdateMass(BodyEntry& b) {
  if (b.kinematic) {
    b.rb->setMassProps(0.0f, btVector3(0, 0, 0));
  } else {
    btVector3 inertia(0, 0, 0);
    if (b.compound->getNumChildShapes() > 0) b.compound->calculateLocalInertia(b.mass, inertia);
    if (!(inertia.x() > 0.0f && inertia.y() > 0.0f && inertia.z() > 0.0f))
      inertia = btVector3(1, 1, 1) * (b.mass * kBareInertia);
    b.rb->setMassProps(b.mass, inertia);
  }
  b.rb->updateInertiaTensor();
}

btTransform PoseOf(const Transform& t) { return btTransform(ToBt(t.rotation()), ToBt(t.position())); }

// Wakes the dynamic bodies whose bounds meet a box.
struct Waker final : btBroadphaseAabbCallback {
  bool process(const btBroadphaseProxy* p) override {
    auto* o = static_cast<btCollisionObject*>(p->m_clientObject);
    if (BodyEntry* b = BodyOf(o); b && !b->kinematic) o->activate(true);
    return true;
  }
};

// The swept test of a fast body: the first solid thing ahead that it moves into.
struct SweepCallback final : btCollisionWorld::ConvexResultCallback {
  SweepCallback(const BodyEntry& self, const btVector3& motion) : self_(self), motion_(motion) {}
  bool needsCollision(btBroadphaseProxy* p) const override {
    if (!ConvexResultCallback::needsCollision(p)) return false;
    const auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
    return KindOf(o) != EntryKind::None && o->hasContactResponse() && !IsTriggerObject(o) && OwnerBody(o) != &self_;
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    const btVector3 n = normalInWorldSpace
                            ? r.m_hitNormalLocal
                            : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // Grazing or moving away: no impact to stop at.
    if (n.dot(motion_) >= 0.0f) return m_closestHitFraction;
    m_closestHitFraction = std::min(m_closestHitFraction, r.m_hitFraction);
    return m_closestHitFraction;
  }
  const BodyEntry& self_;
  btVector3 motion_;
};
} // namespace

// Which pairs Bullet may consider: the layer matrix, never a body with itself, and never two
// static colliders, except that a static trigger notices a static collider moved into it.
struct PhysicsWorld::PairFilter final : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return false;
    const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    const BodyEntry* b0 = OwnerBody(o0);
    const BodyEntry* b1 = OwnerBody(o1);
    if (b0 && b0 == b1) return false;
    return b0 || b1 || IsTriggerObject(o0) != IsTriggerObject(o1);
  }
};

PhysicsWorld::PhysicsWorld()
    : filter_(std::make_unique<PairFilter>()),
      config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get())),
      tracker_(std::make_unique<ContactTracker>()),
      rayGrid_(std::make_unique<RayGrid>()) {
  masks_.fill(kAllLayers);
  broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
  // Pairs of moved objects are found once per step, tree against tree, rather than by a tree
  // search for every object that moved: a busy level moves well over a hundred every step.
  static_cast<btDbvtBroadphase&>(*broadphase_).m_deferedcollide = true;
  static_cast<btDbvtBroadphase&>(*broadphase_).m_prediction = kBroadphasePrediction;
  // Resting and static things keep their bounds; we update what we move ourselves.
  world_->setForceUpdateAllAabbs(false);
  world_->setGravity(ToBt(gravity_));
}

PhysicsWorld::~PhysicsWorld() {
  for (auto& e : colliders_) {
    if (e->object) world_->removeCollisionObject(e->object.get());
    e->collider->world_ = nullptr;
    e->collider->entry_ = nullptr;
  }
  for (auto& b : bodies_) {
    RemoveFromWorld(*b);
    b->body->world_ = nullptr;
    b->body->entry_ = nullptr;
  }
  colliders_.clear();
  bodies_.clear();
}

void PhysicsWorld::SetGravity(glm::vec3 g) {
  gravity_ = g;
  world_->setGravity(ToBt(g));
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
  rayLayoutStale_ = true;
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) {
    LogWarning("layer collision {} / {}: layers are 0..{}; ignored", a, b, kLayerCount - 1);
    return;
  }
  const auto bitA = 1u << static_cast<unsigned>(a);
  const auto bitB = 1u << static_cast<unsigned>(b);
  if (collide) {
    masks_[a] |= bitB;
    masks_[b] |= bitA;
  } else {
    masks_[a] &= ~bitB;
    masks_[b] &= ~bitA;
  }
  // Re-adding drops the pairs the old matrix allowed and finds the ones the new one allows.
  for (auto& e : colliders_)
    if (e->object && (e->layer == a || e->layer == b)) {
      world_->removeCollisionObject(e->object.get());
      world_->addCollisionObject(e->object.get(), GroupBit(e->layer), static_cast<int>(masks_[e->layer]));
    }
  for (auto& body : bodies_)
    if (body->inWorld && (body->layer == a || body->layer == b)) {
      RemoveFromWorld(*body);
      AddToWorld(*body);
    }
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
  return (masks_[a] & (1u << static_cast<unsigned>(b))) != 0;
}

int PhysicsWorld::LayerOf(const GameObject& o) const {
  const int layer = o.layer();
  return layer >= 0 && layer < kLayerCount ? layer : 0;
}

// --- membership ---

void PhysicsWorld::AddCollider(Collider& c) {
  if (c.world_) return;
  auto owned = std::make_unique<ColliderEntry>();
  ColliderEntry& e = *owned;
  e.collider = &c;
  e.id = nextId_++;
  e.index = colliders_.size();
  c.world_ = this;
  c.entry_ = &e;
  colliders_.push_back(std::move(owned));
  Place(e);
}

void PhysicsWorld::RemoveCollider(Collider& c) {
  ColliderEntry* e = c.entry_;
  c.world_ = nullptr;
  c.entry_ = nullptr;
  if (!e) return;
  Unplace(*e);
  tracker_->Forget(e->id);
  const std::size_t i = e->index;
  if (i + 1 != colliders_.size()) {
    colliders_[i] = std::move(colliders_.back());
    colliders_[i]->index = i;
  }
  colliders_.pop_back();
}

void PhysicsWorld::RefreshCollider(ColliderEntry& e) {
  rayLayoutStale_ = true;
  SyncCollider(e);
}

void PhysicsWorld::AddBody(Rigidbody& r) {
  if (r.world_) return;
  auto owned = std::make_unique<BodyEntry>();
  BodyEntry& b = *owned;
  b.body = &r;
  b.id = nextId_++;
  b.index = bodies_.size();
  b.compound = std::make_unique<btCompoundShape>(false);
  btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, b.compound.get(), btVector3(1, 1, 1));
  info.m_startWorldTransform = PoseOf(r.transform());
  b.rb = std::make_unique<btRigidBody>(info);
  b.rb->setUserPointer(&b);
  b.rb->setUserIndex(static_cast<int>(EntryKind::Body));
  // Values no field can hold, so the first apply sets everything.
  b.layer = -1;
  b.gravity = !r.useGravity;
  b.kinematic = false;
  r.world_ = this;
  r.entry_ = &b;
  bodies_.push_back(std::move(owned));
  ApplyBodySettings(b);
  b.seen = r.transform().LocalToWorld();
  b.seenChanges = r.transform().worldChanges();
  if (!b.kinematic) {
    b.rb->setLinearVelocity(ToBt(r.pendingVelocity_));
    b.rb->setAngularVelocity(ToBt(r.pendingAngular_));
  }
  // Colliders below whose nearest body this now is move into its shape.
  for (Collider* c : r.gameObject().GetComponentsInChildren<Collider>()) {
    ColliderEntry* ce = c->entry_;
    if (!ce || c->world_ != this || (ce->placed && ce->body == &b)) continue;
    if (ce->placed && NearestBody(c->gameObject()) != &b) continue;
    Unplace(*ce);
    Place(*ce);
  }
}

void PhysicsWorld::RemoveBody(Rigidbody& r, bool rehome) {
  BodyEntry* bp = r.entry_;
  r.world_ = nullptr;
  r.entry_ = nullptr;
  r.pendingVelocity_ = glm::vec3(0.0f);
  r.pendingAngular_ = glm::vec3(0.0f);
  if (!bp) return;
  BodyEntry& b = *bp;
  if (b.inWorld) WakeAround(*b.rb);
  RemoveFromWorld(b);
  std::vector<ColliderEntry*> moved = b.children;
  moved.insert(moved.end(), b.followers.begin(), b.followers.end());
  for (ColliderEntry* ce : moved) Unplace(*ce);
  // Colliders that stay go to the next body up or become static; those leaving the scene
  // are left out and removed by their own hooks.
  if (rehome)
    for (ColliderEntry* ce : moved)
      if (Settled(ce->collider->gameObject())) Place(*ce);
  const std::size_t i = b.index;
  if (i + 1 != bodies_.size()) {
    bodies_[i] = std::move(bodies_.back());
    bodies_[i]->index = i;
  }
  bodies_.pop_back();
}

void PhysicsWorld::ApplyBodySettings(BodyEntry& b) {
  const Rigidbody& r = *b.body;
  btRigidBody& rb = *b.rb;
  if (r.useGravity != b.gravity) {
    b.gravity = r.useGravity;
    if (b.gravity) {
      rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
      rb.setGravity(ToBt(gravity_));
    } else {
      rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
      rb.setGravity(btVector3(0, 0, 0));
    }
  }
  const float mass = std::max(r.mass, kMinMass);
  const int layer = LayerOf(r.gameObject());
  if (r.isKinematic != b.kinematic || layer != b.layer) {
    RemoveFromWorld(b);
    b.kinematic = r.isKinematic;
    b.layer = layer;
    int flags = rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rb.setCollisionFlags(flags);
    if (b.kinematic) {
      rb.setLinearVelocity(btVector3(0, 0, 0));
      rb.setAngularVelocity(btVector3(0, 0, 0));
      rb.forceActivationState(DISABLE_DEACTIVATION);
    } else {
      rb.forceActivationState(ACTIVE_TAG);
      rb.setDeactivationTime(0.0f);
    }
    b.mass = mass;
    UpdateMass(b);
    AddToWorld(b);
  } else if (mass != b.mass) {
    b.mass = mass;
    UpdateMass(b);
    rb.activate(true);
  }
  if (r.drag != b.drag || r.angularDrag != b.angularDrag || dt_ != b.dampingDt) {
    b.drag = r.drag;
    b.angularDrag = r.angularDrag;
    b.dampingDt = dt_;
    rb.setDamping(Damping(r.drag, dt_), Damping(r.angularDrag, dt_));
  }
}

void PhysicsWorld::AddToWorld(BodyEntry& b) {
  wakeBoundsValid_ = false;
  if (b.inWorld) return;
  rayLayoutStale_ = true;
  world_->addRigidBody(b.rb.get(), GroupBit(b.layer), static_cast<int>(masks_[b.layer]));
  b.inWorld = true;
}

void PhysicsWorld::RemoveFromWorld(BodyEntry& b) {
  wakeBoundsValid_ = false;
  if (!b.inWorld) return;
  rayLayoutStale_ = true;
  world_->removeRigidBody(b.rb.get());
  b.inWorld = false;
}

// --- placement ---

BodyEntry* PhysicsWorld::NearestBody(const GameObject& o) const {
  for (const Transform* t = &o.transform(); t; t = t->Parent())
    if (const Rigidbody* r = t->gameObject().GetComponent<Rigidbody>(); r && r->world_ == this && r->entry_)
      return r->entry_;
  return nullptr;
}

void PhysicsWorld::Place(ColliderEntry& e) {
  Collider& c = *e.collider;
  const GameObject& obj = c.gameObject();
  if (e.placed || !Settled(obj)) return;
  const ShapeDesc d = c.Describe();
  const glm::vec3 scale = glm::abs(obj.transform().lossyScale());
  if (!e.shape || d != e.built || scale != e.builtScale) {
    if (e.buildFailed && d == e.built && scale == e.builtScale) return;
    e.built = d;
    e.builtScale = scale;
    if (!BuildShape(e)) return;
  }
  rayLayoutStale_ = true;
  e.trigger = c.isTrigger;
  if (obj.layer() != LayerOf(obj) && !std::exchange(e.warnedLayer, true))
    LogWarning("\"{}\" is on layer {}, outside 0..{}; it collides as layer 0", obj.name(), obj.layer(),
               kLayerCount - 1);
  e.layer = LayerOf(obj);
  e.seen = obj.transform().LocalToWorld();
  e.seenChanges = obj.transform().worldChanges();
  BodyEntry* body = NearestBody(obj);
  e.body = body;
  if (body && !e.trigger && d.kind != ShapeKind::Mesh) {
    e.inCompound = true;
    e.childIndex = static_cast<int>(body->children.size());
    body->children.push_back(&e);
    body->compound->addChildShape(ChildPose(*body, e), e.shape.get());
    BodyShapeChanged(*body);
  } else {
    e.object = std::make_unique<btCollisionObject>();
    e.object->setCollisionShape(e.shape.get());
    e.object->setWorldTransform(StandalonePose(e));
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (e.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    e.object->setCollisionFlags(flags);
    e.object->setUserPointer(&e);
    e.object->setUserIndex(static_cast<int>(EntryKind::Collider));
    world_->addCollisionObject(e.object.get(), GroupBit(e.layer), static_cast<int>(masks_[e.layer]));
    // Awake for a few steps so a static trigger notices what it was placed around.
    e.object->setActivationState(ACTIVE_TAG);
    e.movedStep = step_;
    e.mobile = false;
    if (body) body->followers.push_back(&e);
    WakeAround(*e.object);
  }
  e.placed = true;
}

void PhysicsWorld::Unplace(ColliderEntry& e) {
  if (!e.placed) return;
  rayLayoutStale_ = true;
  if (e.inCompound) {
    BodyEntry& b = *e.body;
    const auto i = static_cast<std::size_t>(e.childIndex);
    // Bullet moves the last child into the freed slot; the list does the same.
    b.compound->removeChildShapeByIndex(e.childIndex);
    b.children[i] = b.children.back();
    b.children[i]->childIndex = e.childIndex;
    b.children.pop_back();
    BodyShapeChanged(b);
  } else {
    WakeAround(*e.object);
    world_->removeCollisionObject(e.object.get());
    e.object.reset();
    if (e.body) std::erase(e.body->followers, &e);
  }
  e.placed = false;
  e.inCompound = false;
  e.childIndex = -1;
  e.body = nullptr;
}

void PhysicsWorld::BodyShapeChanged(BodyEntry& b) {
  rayMovingStale_ = true;
  wakeBoundsValid_ = false;
  b.compound->recalculateLocalAabb();
  UpdateMass(b);
  if (b.compound->getNumChildShapes() > 0) {
    btVector3 lo, hi;
    b.compound->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 half = (hi - lo) * 0.5f;
    const float smallest = std::min({half.x(), half.y(), half.z()});
    b.localCenter = (lo + hi) * 0.5f;
    b.ccdThreshold = smallest;
    b.sweptRadius = smallest * kSweptShare;
  } else {
    b.ccdThreshold = 0.0f;
    b.sweptRadius = 0.0f;
  }
  // Bullet only sweeps single convex shapes itself; we sweep compounds (see SweepFastBodies).
  b.rb->setCcdMotionThreshold(b.ccdThreshold);
  b.rb->setCcdSweptSphereRadius(b.sweptRadius);
  if (b.inWorld) world_->updateSingleAabb(b.rb.get());
  if (!b.kinematic) b.rb->activate(true);
}

void PhysicsWorld::WakeAround(const btCollisionObject& o) {
  btVector3 lo, hi;
  o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
  Waker waker;
  broadphase_->aabbTest(lo, hi, waker);
}

// --- the step ---

void PhysicsWorld::SyncCollider(ColliderEntry& e) {
  Collider& c = *e.collider;
  const GameObject& obj = c.gameObject();
  if (!e.placed) {
    Place(e);
    return;
  }
  const Transform& t = obj.transform();
  // Most colliders of a level never move: an unchanged count spares reading their matrix.
  const bool touched = t.worldChanges() != e.seenChanges;
  const glm::mat4& m = touched ? t.LocalToWorld() : e.seen;
  const bool moved = touched && m != e.seen;
  e.seenChanges = t.worldChanges();
  bool rebuild = c.isTrigger != e.trigger || LayerOf(obj) != e.layer || c.Describe() != e.built;
  if (!rebuild && moved) {
    rebuild = glm::abs(t.lossyScale()) != e.builtScale;
    // A part moved out from under its body (reparented) belongs elsewhere now.
    if (!rebuild && e.inCompound && &obj != &e.body->body->gameObject()) rebuild = NearestBody(obj) != e.body;
  }
  if (rebuild) {
    Unplace(e);
    Place(e);
    return;
  }
  if (!moved) {
    if (e.object && e.object->getActivationState() == ACTIVE_TAG && step_ - e.movedStep > kRestSteps)
      e.object->setActivationState(ISLAND_SLEEPING);
    return;
  }
  e.seen = m;
  if (e.inCompound) {
    BodyEntry& b = *e.body;
    if (&obj == &b.body->gameObject()) return; // moves with the body itself
    b.compound->updateChildTransform(e.childIndex, ChildPose(b, e), true);
    if (b.inWorld) world_->updateSingleAabb(b.rb.get());
    wakeBoundsValid_ = false; // the body's box may have grown
    return;
  }
  e.object->setWorldTransform(StandalonePose(e));
  // The ray grid keeps it with the moving objects from now on.
  if (!std::exchange(e.mobile, true)) rayLayoutStale_ = true;
  // Awake now, so the step updates its bounds anyway.
  if (!boundsByStep_) world_->updateSingleAabb(e.object.get());
  e.object->setActivationState(ACTIVE_TAG);
  e.movedStep = step_;
  if (MayWake(*e.object)) WakeAround(*e.object);
}

void PhysicsWorld::SyncBody(BodyEntry& b, double dt) {
  const Rigidbody& r = *b.body;
  if (std::max(r.mass, kMinMass) != b.mass || r.drag != b.drag || r.angularDrag != b.angularDrag ||
      r.isKinematic != b.kinematic || r.useGravity != b.gravity || dt != b.dampingDt ||
      LayerOf(r.gameObject()) != b.layer)
    ApplyBodySettings(b);
  const Transform& t = r.transform();
  if (t.worldChanges() == b.seenChanges) return;
  b.seenChanges = t.worldChanges();
  const glm::mat4& m = t.LocalToWorld();
  if (m == b.seen) return;
  // Moved by hand (or it is kinematic): the transform wins.
  b.seen = m;
  const btTransform pose = PoseOf(r.transform());
  b.rb->setWorldTransform(pose);
  if (!b.kinematic) {
    b.rb->setInterpolationWorldTransform(pose);
    b.rb->activate(true);
  }
  // A kinematic body never sleeps, so the step updates its bounds anyway.
  if (b.inWorld && !(boundsByStep_ && b.kinematic)) world_->updateSingleAabb(b.rb.get());
}

void PhysicsWorld::GatherWakeBounds() {
  anyWakeable_ = false;
  btVector3 lo(0, 0, 0), hi(0, 0, 0);
  for (const auto& bp : bodies_) {
    const BodyEntry& b = *bp;
    if (!b.inWorld || b.kinematic) continue;
    const btBroadphaseProxy* proxy = b.rb->getBroadphaseHandle();
    if (!proxy) continue;
    if (!anyWakeable_) {
      lo = proxy->m_aabbMin;
      hi = proxy->m_aabbMax;
      anyWakeable_ = true;
    } else {
      lo.setMin(proxy->m_aabbMin);
      hi.setMax(proxy->m_aabbMax);
    }
  }
  wakeLo_ = ToGlm(lo);
  wakeHi_ = ToGlm(hi);
  wakeBoundsValid_ = true;
}

bool PhysicsWorld::MayWake(const btCollisionObject& o) const {
  if (!wakeBoundsValid_) return true;
  if (!anyWakeable_) return false;
  btVector3 lo, hi;
  o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
  return TestAabbAgainstAabb2(lo, hi, ToBt(wakeLo_), ToBt(wakeHi_));
}

void PhysicsWorld::SyncTransforms() {
  rayMovingStale_ = true;
  for (auto& b : bodies_) SyncBody(*b, dt_);
  GatherWakeBounds();
  // Placing never adds or removes entries, so the list stays put during the walk.
  for (auto& e : colliders_) SyncCollider(*e);
  wakeBoundsValid_ = false;
}

void PhysicsWorld::FixedStep(double dt) {
  if (dt <= 0.0) return;
  dt_ = dt;
  ++step_;
  boundsByStep_ = true;
  SyncTransforms();
  boundsByStep_ = false;
  for (auto& b : bodies_) {
    b->preLinear = b->rb->getLinearVelocity();
    b->preAngular = b->rb->getAngularVelocity();
    b->preTransform = b->rb->getWorldTransform();
    b->written = false;
  }
  // Zero substeps: exactly one internal step of dt, no interpolation.
  world_->stepSimulation(static_cast<btScalar>(dt), 0, static_cast<btScalar>(dt));
  SweepFastBodies();
  WriteBack();
  rayMovingStale_ = true;
  tracker_->Collect(*dispatcher_);
  const std::vector<ContactTracker::Begin> begun = tracker_->TakeBegun();
  if (!begun.empty()) ContactTracker::Deliver(begun);
}

void PhysicsWorld::SweepFastBodies() {
  for (auto& bp : bodies_) {
    BodyEntry& b = *bp;
    if (!b.inWorld || b.kinematic || b.ccdThreshold <= 0.0f || !b.rb->isActive()) continue;
    const btTransform now = b.rb->getWorldTransform();
    const btVector3 from = b.preTransform * b.localCenter;
    const btVector3 to = now * b.localCenter;
    const btVector3 motion = to - from;
    if (motion.length2() <= b.ccdThreshold * b.ccdThreshold) continue;
    btSphereShape probe(b.sweptRadius);
    SweepCallback hit(b, motion);
    hit.m_collisionFilterGroup = b.rb->getBroadphaseHandle()->m_collisionFilterGroup;
    hit.m_collisionFilterMask = b.rb->getBroadphaseHandle()->m_collisionFilterMask;
    world_->convexSweepTest(&probe, btTransform(btQuaternion::getIdentity(), from),
                            btTransform(btQuaternion::getIdentity(), to), hit);
    if (!hit.hasHit()) continue;
    // Stop where the sphere met it; the next step's contact stops the rest.
    btTransform clamped = now;
    clamped.setOrigin(b.preTransform.getOrigin() +
                      (now.getOrigin() - b.preTransform.getOrigin()) * hit.m_closestHitFraction);
    b.rb->setWorldTransform(clamped);
    b.rb->setInterpolationWorldTransform(clamped);
    world_->updateSingleAabb(b.rb.get());
  }
}

void PhysicsWorld::WriteBack() {
  for (auto& bp : bodies_) {
    BodyEntry& b = *bp;
    if (!b.inWorld) continue;
    if (b.kinematic) {
      // Bullet derived a kinematic body's velocity from this step's motion.
      b.preLinear = b.rb->getLinearVelocity();
      b.preAngular = b.rb->getAngularVelocity();
      continue;
    }
    if (!b.rb->isActive()) continue;
    const btTransform& t = b.rb->getWorldTransform();
    Transform& tr = b.body->transform();
    tr.SetPosition(ToGlm(t.getOrigin()));
    tr.SetRotation(ToGlm(t.getRotation()));
    b.written = true;
  }
  // Read back after every write: a parent's write moves its children's matrices.
  for (auto& bp : bodies_)
    if (bp->written) {
      bp->seen = bp->body->transform().LocalToWorld();
      bp->seenChanges = bp->body->transform().worldChanges();
    }
}

void PhysicsWorld::HashState(StateHasher& h) const {
  h.Add(step_);
  for (const auto& b : bodies_) {
    h.Add(b->inWorld);
    if (!b->rb) continue;
    const btVector3 v = b->rb->getLinearVelocity(), w = b->rb->getAngularVelocity();
    h.Add(glm::vec3(v.x(), v.y(), v.z()));
    h.Add(glm::vec3(w.x(), w.y(), w.z()));
    h.Add(b->rb->getActivationState());
  }
}

} // namespace sp
