/*
 * Passes an agent's orders and queries on to the NavigationSystem and keeps the agent's own flags
 * in step. Enabling joins the crowd and disabling leaves it; while crowdIndex_ is negative,
 * SetDestination fails and the distance and velocity queries answer zero. The system is looked up
 * on each call and may be absent, which gives the same false or zero.
 */
#include "nav/NavMeshAgent.hpp"

#include "core/DebugLog.hpp"
#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "nav/NavigationSystem.hpp"

namespace sp {

void NavMeshAgent::Reflect(TypeBuilder<NavMeshAgent>& t) {
  t.Field("speed", &NavMeshAgent::speed)
      .Field("angularSpeed", &NavMeshAgent::angularSpeed)
      .Field("acceleration", &NavMeshAgent::acceleration)
      .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
      .Field("radius", &NavMeshAgent::radius)
      .Field("height", &NavMeshAgent::height);
  t.Op("SetDestination", &NavMeshAgent::DestinationOp)
      .Op("Warp", &NavMeshAgent::WarpOp)
      .Op("ResetPath", &NavMeshAgent::ResetPath)
      .Op("Stop", &NavMeshAgent::Stop)
      .Op("Resume", &NavMeshAgent::Resume);
}

// Runtime fields stay at their defaults, so a copy of a moving agent starts with no slot, no
// destination and not stopped.
NavMeshAgent::NavMeshAgent(const NavMeshAgent& o)
    : ComponentOf(o),
      speed(o.speed),
      angularSpeed(o.angularSpeed),
      acceleration(o.acceleration),
      stoppingDistance(o.stoppingDistance),
      radius(o.radius),
      height(o.height) {}

NavigationSystem* NavMeshAgent::System() const { return engine().System<NavigationSystem>(); }

void NavMeshAgent::OnEnable() {
  if (NavigationSystem* nav = System()) {
    nav->Join(*this);
  } else if (!warnedNoSystem_) {
    warnedNoSystem_ = true;
    LogWarning("navmesh: the agent on {} has no navigation system to move it", gameObject().name());
  }
}

void NavMeshAgent::OnDisable() {
  // Leave runs while crowdIndex_ still holds its value; the fields are cleared afterwards, even
  // without a system. stopped_ is not reset here.
  if (NavigationSystem* nav = System()) nav->Leave(*this);
  crowdIndex_ = -1;
  hasDestination_ = false;
  arrived_ = false;
}

bool NavMeshAgent::SetDestination(glm::vec3 target) {
  NavigationSystem* nav = System();
  if (!nav || crowdIndex_ < 0) {
    LogWarning("navmesh: {} cannot take a destination: its agent is not on a navigation mesh", gameObject().name());
    return false;
  }
  return nav->SetDestination(*this, target);
}

void NavMeshAgent::ResetPath() {
  if (NavigationSystem* nav = System()) nav->ResetPath(*this);
  hasDestination_ = false;
  arrived_ = false;
}

void NavMeshAgent::Stop() {
  if (stopped_) return;
  stopped_ = true;
  if (NavigationSystem* nav = System()) nav->SetStopped(*this, true);
}

void NavMeshAgent::Resume() {
  if (!stopped_) return;
  stopped_ = false;
  if (NavigationSystem* nav = System()) nav->SetStopped(*this, false);
}

bool NavMeshAgent::Warp(glm::vec3 pos) {
  NavigationSystem* nav = System();
  // This asks only for an enabled component, not for a crowd slot, so an agent that is off the
  // mesh is still handed to the system.
  if (!nav || !isActiveAndEnabled()) return false;
  return nav->Warp(*this, pos);
}

float NavMeshAgent::remainingDistance() const {
  if (!hasDestination_ || arrived_ || crowdIndex_ < 0) return 0.0f;
  NavigationSystem* nav = System();
  return nav ? nav->RemainingDistance(*this) : 0.0f;
}

glm::vec3 NavMeshAgent::velocity() const {
  if (crowdIndex_ < 0) return glm::vec3(0.0f);
  NavigationSystem* nav = System();
  return nav ? nav->Velocity(*this) : glm::vec3(0.0f);
}

} // namespace sp
