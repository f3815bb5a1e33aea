#pragma once
// The navigation subsystem: the loaded navigation mesh, the path queries on it, and the crowd
// that moves every enabled NavMeshAgent. The mesh is baked off the main thread while a scene
// loads (PrepareNavMesh from SceneBuilder::Prepare) and installed on the main thread from
// SceneBuilder::Build (SetNavMesh). Agents move once per frame in Animate, after LateUpdate.

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <glm/vec3.hpp>
#include <memory>
#include <span>
#include <vector>

#include "core/EngineSystem.hpp"
#include "core/Handle.hpp"
#include "nav/NavGeometry.hpp"

namespace sp {

class NavMeshAgent;

class NavigationSystem final : public EngineSystem {
public:
  // Crowd slots made at first; the crowd doubles when it runs out.
  static constexpr int kInitialCapacity = 64;
  // Widest agent the crowd is sized for at first; a wider agent resizes it.
  static constexpr float kInitialMaxRadius = 2.0f;
  // Polygons a path query may visit and return; long enough to cross a big level.
  static constexpr int kMaxPathPolys = 4096;
  static constexpr int kSearchNodes = 8192;
  // Corners pulled from an agent's position before its kept corners must be met.
  static constexpr int kProbeCorners = 4;
  // How far an agent's replan clock may drift from the crowd's before its kept corners go.
  static constexpr double kClockTolerance = 1e-3;
  // Each move, one agent in this many looks for a shortcut to what it sees along its path.
  static constexpr std::size_t kShortcutStride = 4;

  NavigationSystem();
  ~NavigationSystem() override;
  NavigationSystem(const NavigationSystem&) = delete;
  NavigationSystem& operator=(const NavigationSystem&) = delete;

  // For scene builders, on the loading thread: the baked mesh for the geometry, from the
  // cache under cacheDir when it holds it. Empty (and logged) when the geometry cannot bake.
  [[nodiscard]] static std::vector<std::uint8_t> PrepareNavMesh(const NavGeometry& geometry,
                                                                const NavBuildSettings& settings,
                                                                const std::filesystem::path& cacheDir,
                                                                const std::function<void(float)>& progress = {});

  // Install a baked mesh (main thread); enabled agents are placed on it. A blob that does not
  // load is logged and leaves no mesh.
  bool SetNavMesh(std::span<const std::uint8_t> blob);
  // Drop the mesh; agents stay enabled but stand still until a mesh comes.
  void ClearNavMesh();
  [[nodiscard]] bool HasNavMesh() const { return mesh_ != nullptr; }

  // The point on the mesh nearest to pos within maxDistance (horizontally and vertically).
  [[nodiscard]] bool SamplePosition(glm::vec3 pos, float maxDistance, glm::vec3& hit) const;
  // Length of the walkable path from one point to another (each snapped to the mesh); the
  // path ends at the reachable point nearest to `to` when `to` cannot be reached. -1 when
  // either point is off the mesh.
  [[nodiscard]] float PathLength(glm::vec3 from, glm::vec3 to);
  // The corners of that same path, `from` excluded and its end included; empty when either
  // point is off the mesh.
  [[nodiscard]] std::vector<glm::vec3> PathCorners(glm::vec3 from, glm::vec3 to);
  // Agents standing on the mesh in the crowd.
  [[nodiscard]] int PlacedAgentCount() const;

  // Moves the crowd by the frame's scaled time, then writes positions back to the agents'
  // transforms; scaled time 0 moves nobody.
  void Animate(double dt) override;
  // The next scene brings its own mesh.
  void SceneUnloading(Scene& scene) override;
  [[nodiscard]] const char* StateName() const override { return "navigation"; }
  // Every agent in the crowd: where it stands, its velocity, its target and corridor ends.
  void HashState(StateHasher& h) const override;

private:
  friend class NavMeshAgent;
  struct DetourFree {
    void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
    void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
    void operator()(dtCrowd* p) const { dtFreeCrowd(p); }
  };

  // --- Called by agents ---
  // An agent became enabled: place it on the mesh (now, or when a mesh comes).
  void Join(NavMeshAgent& agent);
  // An agent became disabled: free its crowd slot and forget its path.
  void Leave(NavMeshAgent& agent);
  bool SetDestination(NavMeshAgent& agent, glm::vec3 target);
  void ResetPath(NavMeshAgent& agent);
  void SetStopped(NavMeshAgent& agent, bool stopped);
  bool Warp(NavMeshAgent& agent, glm::vec3 pos);
  [[nodiscard]] float RemainingDistance(const NavMeshAgent& agent);
  [[nodiscard]] glm::vec3 Velocity(const NavMeshAgent& agent) const;

  // --- Crowd bookkeeping ---
  // Put the agent into the crowd at pos snapped to the mesh; false when pos is off the mesh.
  bool Place(NavMeshAgent& agent, glm::vec3 pos, bool logFailure);
  void Unplace(NavMeshAgent& agent);
  // Ask the crowd to walk the agent to its destination again.
  void RequestMove(NavMeshAgent& agent);
  // Remake the crowd larger or for wider agents, keeping every agent where it stands.
  void RebuildCrowd(int capacity, float maxRadius);
  [[nodiscard]] dtCrowdAgentParams ParamsOf(const NavMeshAgent& agent) const;
  // Whether the crowd's corridor leads all the way to the agent's destination polygon.
  [[nodiscard]] bool CorridorComplete(const NavMeshAgent& agent) const;
  // Length of a path over given polygons from start to end.
  [[nodiscard]] float StraightLength(const float* start, const float* end, const dtPolyRef* path, int count);
  // Length of the agent's corridor from where it stands, reusing the corners of its last
  // full measure once the path pulled from here meets one of them.
  [[nodiscard]] float CorridorLength(const NavMeshAgent& agent);
  // Length of a fresh path search from start to end.
  [[nodiscard]] float SearchLength(dtPolyRef startRef, const float* start, dtPolyRef endRef, const float* end);
  // Snap to the mesh, searching outward up to maxDistance.
  bool Snap(glm::vec3 pos, float maxDistance, dtPolyRef& ref, glm::vec3& out) const;
  // Arrival and replanning after the crowd moved.
  void AfterMove(NavMeshAgent& agent, float dt);
  // Shortcut the corridors of this move's share of the agents to what they see ahead.
  void ShortcutCorridors();

  std::unique_ptr<dtNavMesh, DetourFree> mesh_;
  std::unique_ptr<dtNavMeshQuery, DetourFree> query_;
  std::unique_ptr<dtCrowd, DetourFree> crowd_;
  dtQueryFilter filter_;
  int capacity_ = kInitialCapacity;
  float maxRadius_ = kInitialMaxRadius;
  // The agent in each crowd slot.
  std::vector<Handle<NavMeshAgent>> slots_;
  // Every enabled agent, placed or waiting for a mesh.
  std::vector<Handle<NavMeshAgent>> members_;
  // Counts crowd updates, so remaining distances are measured at most once per move.
  std::uint64_t moveSerial_ = 1;
  // Seconds the crowd has moved, to tell a corridor the crowd planned again from one it kept.
  double crowdClock_ = 0.0;
  // Which share of the agents looks for shortcuts this move (0 .. kShortcutStride - 1).
  std::size_t shortcutTurn_ = 0;
  // Scratch buffers for path queries, kept to avoid allocating every frame.
  std::vector<dtPolyRef> pathBuffer_;
  std::vector<float> straightBuffer_;
};

} // namespace sp
