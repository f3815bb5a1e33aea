/*
 * Forwards settings, velocities and pushes to the Bullet body reached through entry_. While entry_
 * is null, settings just stay in their fields, velocities wait in the pending members and pushes
 * are dropped. A kinematic body ignores velocity writes and pushes as well. Each change of motion
 * that does go through ends by activating the body, because Bullet does not move a sleeping one.
 */
#include "physics/Rigidbody.hpp"

#include <glm/geometric.hpp>

#include "core/Engine.hpp"
#include "core/Transform.hpp"
#include "physics/PhysicsEntries.hpp"
#include "physics/PhysicsWorld.hpp"

namespace sp {

void Rigidbody::Reflect(TypeBuilder<Rigidbody>& t) {
  t.Field("mass", &Rigidbody::mass);
  t.Field("drag", &Rigidbody::drag);
  t.Field("angularDrag", &Rigidbody::angularDrag);
  t.Field("isKinematic", &Rigidbody::isKinematic);
  t.Field("useGravity", &Rigidbody::useGravity);
}

// world_ and entry_ stay null in the copy; if they were shared, destroying the copy would remove
// the source's body from the world.
Rigidbody::Rigidbody(const Rigidbody& o)
    : ComponentOf(o),
      mass(o.mass),
      drag(o.drag),
      angularDrag(o.angularDrag),
      isKinematic(o.isKinematic),
      useGravity(o.useGravity) {}

Rigidbody::~Rigidbody() {
  if (world_) world_->RemoveBody(*this, false);
}

void Rigidbody::OnEnable() {
  // Without a PhysicsWorld in the engine the component simply stays detached, and its calls take
  // the paths for a null entry_.
  if (auto* w = engine().System<PhysicsWorld>()) w->AddBody(*this);
}

void Rigidbody::OnDisable() {
  if (world_) world_->RemoveBody(*this, true);
}

void Rigidbody::SetMass(float m) {
  // The field is written first because ApplyBodySettings is handed only the entry, not the new
  // value. The other setters keep the same order.
  mass = m;
  if (entry_) world_->ApplyBodySettings(*entry_);
}
void Rigidbody::SetDrag(float d) {
  drag = d;
  if (entry_) world_->ApplyBodySettings(*entry_);
}
void Rigidbody::SetAngularDrag(float d) {
  angularDrag = d;
  if (entry_) world_->ApplyBodySettings(*entry_);
}
void Rigidbody::SetKinematic(bool on) {
  isKinematic = on;
  if (entry_) world_->ApplyBodySettings(*entry_);
}
void Rigidbody::SetUseGravity(bool on) {
  useGravity = on;
  if (entry_) world_->ApplyBodySettings(*entry_);
}

glm::vec3 Rigidbody::velocity() const { return entry_ ? ToGlm(entry_->rb->getLinearVelocity()) : pendingVelocity_; }

void Rigidbody::SetVelocity(glm::vec3 v) {
  if (!entry_) {
    pendingVelocity_ = v;
    return;
  }
  // The value is discarded here, not stored as pending, so it does not come back when the body
  // turns dynamic.
  if (entry_->kinematic) return;
  entry_->rb->setLinearVelocity(ToBt(v));
  entry_->rb->activate(true);
}

glm::vec3 Rigidbody::angularVelocity() const {
  return entry_ ? ToGlm(entry_->rb->getAngularVelocity()) : pendingAngular_;
}

void Rigidbody::SetAngularVelocity(glm::vec3 w) {
  if (!entry_) {
    pendingAngular_ = w;
    return;
  }
  if (entry_->kinematic) return;
  entry_->rb->setAngularVelocity(ToBt(w));
  entry_->rb->activate(true);
}

glm::vec3 Rigidbody::position() const { return transform().position(); }

void Rigidbody::AddForce(glm::vec3 force, ForceMode mode) {
  if (!entry_ || entry_->kinematic) return;
  btRigidBody& rb = *entry_->rb;
  const btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force:
      rb.applyCentralForce(f);
      break;
    case ForceMode::Acceleration:
      // Bullet divides force by mass, so multiplying first cancels it: an acceleration of 10 on a
      // mass of 4 becomes a force of 40 and speeds the body up by 10 again.
      rb.applyCentralForce(f * entry_->mass);
      break;
    case ForceMode::Impulse:
      rb.applyCentralImpulse(f);
      break;
    case ForceMode::VelocityChange:
      rb.setLinearVelocity(rb.getLinearVelocity() + f);
      break;
  }
  rb.activate(true);
}

void Rigidbody::AddForceAtPosition(glm::vec3 force, glm::vec3 point, ForceMode mode) {
  if (!entry_ || entry_->kinematic) return;
  btRigidBody& rb = *entry_->rb;
  // Bullet expects the point as a world-space offset from the body's centre of mass, not as a
  // world position.
  const btVector3 arm = ToBt(point) - rb.getWorldTransform().getOrigin();
  const btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force:
      rb.applyForce(f, arm);
      break;
    case ForceMode::Acceleration:
      rb.applyForce(f * entry_->mass, arm);
      break;
    case ForceMode::Impulse:
      rb.applyImpulse(f, arm);
      break;
    case ForceMode::VelocityChange:
      // The mass cancels for the linear part only: a change of 3 on a mass of 4 is an impulse of
      // 12. The spin it causes still depends on the body's inertia.
      rb.applyImpulse(f * entry_->mass, arm);
      break;
  }
  rb.activate(true);
}

void Rigidbody::AddTorque(glm::vec3 torque, ForceMode mode) {
  if (!entry_ || entry_->kinematic) return;
  btRigidBody& rb = *entry_->rb;
  const btVector3 t = ToBt(torque);
  const auto stepLength = static_cast<btScalar>(Time::kFixedDeltaTime);
  switch (mode) {
    // Force and Impulse go through the body's inertia, so the same torque turns a body with more
    // inertia more slowly.
    case ForceMode::Force:
      rb.applyTorque(t);
      break;
    case ForceMode::Impulse:
      rb.applyTorqueImpulse(t);
      break;
    // Mass-free spin changes go straight to the angular velocity; Acceleration spreads over one step.
    case ForceMode::Acceleration:
      rb.setAngularVelocity(rb.getAngularVelocity() + t * stepLength);
      break;
    case ForceMode::VelocityChange:
      rb.setAngularVelocity(rb.getAngularVelocity() + t);
      break;
  }
  rb.activate(true);
}

void Rigidbody::AddExplosionForce(float strength, glm::vec3 centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
  if (!entry_ || entry_->kinematic) return;
  const glm::vec3 at = position();
  const float distance = glm::length(at - centre);
  float falloff = 1.0f;
  if (radius > 0.0f) {
    if (distance > radius) return;
    // At distance 4 in a radius of 10 the factor is 0.6, so a strength of 500 pushes with 300. The
    // distance is taken from the true centre, not the lowered one.
    falloff = 1.0f - distance / radius;
  }
  // Lowering the centre tips the push upward, which throws things into the air.
  const glm::vec3 from = centre - glm::vec3(0.0f, upwardsModifier, 0.0f);
  // With the centre at the origin, a body at (3, 0, 0) and a modifier of 3, this is (3, 3, 0): a
  // push 45 degrees upward.
  glm::vec3 dir = at - from;
  const float len = glm::length(dir);
  // A body sitting on the lowered centre has no direction to normalise, so it is pushed straight
  // up instead of dividing by zero.
  dir = len > 1e-6f ? dir / len : glm::vec3(0.0f, 1.0f, 0.0f);
  AddForce(dir * (strength * falloff), mode);
}

// Detached and kinematic bodies report false, so false does not prove that the body is being
// simulated.
bool Rigidbody::IsSleeping() const { return entry_ && !entry_->kinematic && !entry_->rb->isActive(); }

void Rigidbody::WakeUp() {
  if (entry_) entry_->rb->activate(true);
}

} // namespace sp
