/*
 * Ties a collider's enabled time to its entry in the PhysicsWorld. OnEnable asks the world to add
 * it, and OnDisable or the destructor takes it out while world_ is set. Setters write their field
 * first, then Refresh passes the entry to the world.
 */
#include "physics/Collider.hpp"

#include "core/Engine.hpp"
#include "physics/PhysicsEntries.hpp"
#include "physics/PhysicsWorld.hpp"
#include "physics/Rigidbody.hpp"

namespace sp {

namespace {
// The base table registers like every concrete type, so finds by "Collider" work.
const bool kColliderRegistered = (TypeRegistry::Add(&Collider::StaticType()), true);
} // namespace

void Collider::Reflect(TypeBuilder<Collider>& t) {
  t.Field("isTrigger", &Collider::isTrigger);
  t.Field("center", &Collider::center);
}

const TypeInfo& Collider::StaticType() {
  (void)kColliderRegistered;
  // Built once, on the first call; Index runs after Reflect has added the fields.
  static const TypeInfo info = [] {
    TypeInfo t;
    t.name = kTypeName;
    TypeBuilder<Collider> b(t);
    Reflect(b);
    t.Index();
    return t;
  }();
  return info;
}

// Leaves world_ and entry_ null, so destroying the copy cannot remove the original's entry.
Collider::Collider(const Collider& o) : Component(o), isTrigger(o.isTrigger), center(o.center) {}

Collider::~Collider() {
  // Normally gone already through OnDisable; this covers objects freed without hooks.
  if (world_) world_->RemoveCollider(*this);
}

void Collider::SetTrigger(bool on) {
  isTrigger = on;
  Refresh();
}

void Collider::SetCenter(glm::vec3 c) {
  center = c;
  Refresh();
}

Rigidbody* Collider::attachedRigidbody() const { return entry_ && entry_->body ? entry_->body->body : nullptr; }

bool Collider::IsInWorld() const { return entry_ && entry_->placed; }

void Collider::OnEnable() {
  if (auto* w = engine().System<PhysicsWorld>()) w->AddCollider(*this);
}

void Collider::OnDisable() {
  if (world_) world_->RemoveCollider(*this);
}

// Outside the world this does nothing, and the new value just stays in its field.
void Collider::Refresh() {
  if (world_ && entry_) world_->RefreshCollider(*entry_);
}

} // namespace sp
