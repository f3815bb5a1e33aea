#pragma once
// A navigation agent: walks its object over the navigation mesh to a destination, avoiding
// other agents, with the object's Y following the ground. The NavigationSystem moves it once
// per frame after LateUpdate. Switching the component off stops it and frees its crowd slot;
// switching it on places it again where its object stands, snapped to the mesh.

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "core/Component.hpp"

namespace sp {

class NavigationSystem;

class NavMeshAgent final : public ComponentOf<NavMeshAgent> {
public:
  static constexpr const char* kTypeName = "NavMeshAgent";
  static void Reflect(TypeBuilder<NavMeshAgent>& t);

  NavMeshAgent() = default;
  // A copy takes the settings only; it is placed on the mesh when it wakes.
  NavMeshAgent(const NavMeshAgent& o);

  // --- Settings (read by the crowd every frame) ---
  float speed = 3.5f;            // top speed, units/s
  float angularSpeed = 120.0f;   // how fast the object turns to face its velocity, degrees/s
  float acceleration = 8.0f;     // units/s^2, for speeding up and braking
  float stoppingDistance = 0.0f; // the agent stops this far (along the path) from its destination
  float radius = 0.5f;           // other agents keep out of this circle
  float height = 2.0f;

  // --- Orders ---
  // Walk to the point on the mesh nearest to target; false when the agent is not on a mesh
  // or no mesh lies near the target. The path is measured at once.
  bool SetDestination(glm::vec3 target);
  // Forget the destination and slow to a halt.
  void ResetPath();
  // Halt but keep the destination; Resume walks on.
  void Stop();
  void Resume();
  // Move straight to pos (snapped to the mesh) without walking; the destination is kept.
  bool Warp(glm::vec3 pos);

  // --- State ---
  // The destination on the mesh (the snapped point), or the last one set.
  [[nodiscard]] glm::vec3 destination() const { return destination_; }
  // Path length still to walk; 0 without a destination and once within stopping distance.
  // Valid from the frame the destination is set.
  [[nodiscard]] float remainingDistance() const;
  // A destination is set and a path leads toward it.
  [[nodiscard]] bool hasPath() const { return hasDestination_; }
  [[nodiscard]] bool isStopped() const { return stopped_; }
  // Within stopping distance of the destination (or as near as the mesh allows).
  [[nodiscard]] bool arrived() const { return hasDestination_ && arrived_; }
  // Standing on a mesh in the crowd.
  [[nodiscard]] bool isOnNavMesh() const { return crowdIndex_ >= 0; }
  // World velocity, units/s.
  [[nodiscard]] glm::vec3 velocity() const;

  void OnEnable() override;
  void OnDisable() override;

private:
  friend class NavigationSystem;
  // Console entry points: vectors arrive as three numbers.
  void DestinationOp(float x, float y, float z) { SetDestination({x, y, z}); }
  void WarpOp(float x, float y, float z) { Warp({x, y, z}); }
  [[nodiscard]] NavigationSystem* System() const;

  // Runtime state, owned by the navigation system; never copied.
  int crowdIndex_ = -1;
  bool hasDestination_ = false;
  bool arrived_ = false;
  bool stopped_ = false;
  bool warnedNoSystem_ = false;
  glm::vec3 destination_{0.0f};
  std::uint32_t destinationRef_ = 0;
  glm::vec3 lastWritten_{0.0f};
  // Seconds spent near the end without getting closer.
  float stalled_ = 0.0f;
  float lastRemaining_ = 0.0f;
  // Settings last handed to the crowd: speed, acceleration, radius, height.
  float pushed_[4] = {0, 0, 0, 0};
  // The corners of the last full measure of the corridor (xyz each), the path length left
  // after each, and the corridor's target, its replan clock and the crowd's clock then.
  mutable std::vector<float> corners_;
  mutable std::vector<float> tails_;
  mutable glm::vec3 cornersTarget_{0.0f};
  mutable float cornersReplanTime_ = 0.0f;
  mutable double cornersClock_ = 0.0;
  // Remaining distance measured at this move serial (0: not measured).
  mutable float remaining_ = 0.0f;
  mutable std::uint64_t remainingSerial_ = 0;
};

} // namespace sp
