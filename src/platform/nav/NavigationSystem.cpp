#include "nav/NavigationSystem.hpp"

#include <DetourAlloc.h>
#include <DetourCommon.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>

#include "core/DebugLog.hpp"
#include "core/GameObject.hpp"
#include "core/StateHash.hpp"
#include "core/Transform.hpp"
#include "nav/NavMeshAgent.hpp"
#include "nav/NavMeshBlob.hpp"
#include "nav/NavMeshCache.hpp"

namespace sp {

static_assert(sizeof(dtPolyRef) == sizeof(std::uint32_t), "agents keep polygon references in 32 bits");

namespace {
// How far from the mesh an agent may stand and still be placed on it.
constexpr float kPlaceDistance = 2.0f;
// How far from the mesh a destination may lie; it moves to the nearest point on the mesh.
constexpr float kDestinationSearch = 50.0f;
// Searches always reach at least this far up and down, so an object standing a little
// above the ground still finds it.
constexpr float kMinVerticalReach = 3.0f;
// With no stopping distance, an agent this close to the end of its path has arrived (the
// crowd slows agents down near the goal, so they would otherwise creep toward it forever).
constexpr float kArriveTolerance = 0.1f;
// A transform further than this from where the crowd last put it was moved by game code.
constexpr float kMovedEpsilon = 1e-3f;
// A destination closer than this to the current one is the same order again.
constexpr float kSameDestination = 0.01f;
// An agent within its radius of the end that has got no closer for this long has arrived:
// avoidance keeps agents a little off the mesh's edges, so a goal right on an edge is never
// quite reached.
constexpr float kStallTime = 0.25f;
constexpr float kStallSpeed = 0.1f; // units/s of progress below which it counts as stuck
// Below this speed (units/s) an agent keeps its facing.
constexpr float kMinTurnSpeed = 0.05f;
// Obstacle-avoidance preset the agents use (index into the crowd's table set up below).
constexpr unsigned char kAvoidanceQuality = 1;
constexpr float kSeparationWeight = 2.0f;
// Ranges relative to the agent's radius for neighbour queries and path shortcuts.
constexpr float kCollisionRangeRadii = 12.0f;
constexpr float kOptimizeRangeRadii = 30.0f;
constexpr float kMinRadius = 0.05f;
constexpr float kMinHeight = 0.1f;

float Distance(const float* a, const float* b) { return std::sqrt(dtVdistSqr(a, b)); }

float WrapAngle(float a) {
  while (a > glm::pi<float>()) a -= glm::two_pi<float>();
  while (a < -glm::pi<float>()) a += glm::two_pi<float>();
  return a;
}
} // namespace

NavigationSystem::NavigationSystem()
    : pathBuffer_(static_cast<std::size_t>(kMaxPathPolys)),
      straightBuffer_(static_cast<std::size_t>(kMaxPathPolys) * 3) {}

NavigationSystem::~NavigationSystem() {
  // The crowd and the query point into the mesh, so they go first.
  crowd_.reset();
  query_.reset();
  mesh_.reset();
}

std::vector<std::uint8_t> NavigationSystem::PrepareNavMesh(const NavGeometry& geometry,
                                                           const NavBuildSettings& settings,
                                                           const std::filesystem::path& cacheDir,
                                                           const std::function<void(float)>& progress) {
  NavMeshCache cache(cacheDir);
  NavBuildResult result = cache.GetOrBuild(geometry, settings, progress);
  return result.ok() ? std::move(result.data) : std::vector<std::uint8_t>{};
}

bool NavigationSystem::SetNavMesh(std::span<const std::uint8_t> blob) {
  ClearNavMesh();
  std::string why;
  const auto view = NavMeshBlob::Unpack(blob, &why);
  if (!view) {
    LogError("navmesh: the mesh data is damaged or empty ({}); this scene has no navigation", why);
    return false;
  }
  mesh_.reset(dtAllocNavMesh());
  dtNavMeshParams params{};
  std::memcpy(params.orig, view->params.origin, sizeof(params.orig));
  params.tileWidth = view->params.tileWidth;
  params.tileHeight = view->params.tileDepth;
  params.maxTiles = view->params.maxTiles;
  params.maxPolys = view->params.maxPolysPerTile;
  if (!mesh_ || dtStatusFailed(mesh_->init(&params))) {
    LogError("navmesh: the mesh parameters were refused; this scene has no navigation");
    mesh_.reset();
    return false;
  }
  for (const auto& tile : view->tiles) {
    // Detour keeps and frees the tile memory itself, so it gets its own copy.
    auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(tile.size()), DT_ALLOC_PERM));
    std::memcpy(data, tile.data(), tile.size());
    if (dtStatusFailed(mesh_->addTile(data, static_cast<int>(tile.size()), DT_TILE_FREE_DATA, 0, nullptr))) {
      dtFree(data);
      LogError("navmesh: a tile of the mesh was refused; this scene has no navigation");
      mesh_.reset();
      return false;
    }
  }
  query_.reset(dtAllocNavMeshQuery());
  if (!query_ || dtStatusFailed(query_->init(mesh_.get(), kSearchNodes))) {
    LogError("navmesh: the path search could not start");
    query_.reset();
    mesh_.reset();
    return false;
  }
  RebuildCrowd(capacity_, maxRadius_);
  for (const auto& h : std::vector<Handle<NavMeshAgent>>(members_))
    if (NavMeshAgent* agent = h.Get(); agent && agent->crowdIndex_ < 0)
      Place(*agent, agent->transform().position(), true);
  return true;
}

void NavigationSystem::ClearNavMesh() {
  for (auto& h : slots_)
    if (NavMeshAgent* agent = h.Get()) {
      agent->crowdIndex_ = -1;
      // Polygon references die with the mesh, and so does the path.
      agent->hasDestination_ = false;
      agent->arrived_ = false;
    }
  slots_.clear();
  crowd_.reset();
  query_.reset();
  mesh_.reset();
}

void NavigationSystem::SceneUnloading(Scene&) { ClearNavMesh(); }

bool NavigationSystem::Snap(glm::vec3 pos, float maxDistance, dtPolyRef& ref, glm::vec3& out) const {
  if (!query_) return false;
  // Widen the search step by step so the usual near hit stays cheap.
  for (float e = std::min(1.0f, maxDistance);; e = std::min(e * 4.0f, maxDistance)) {
    const float extents[3] = {e, std::max(e, kMinVerticalReach), e};
    dtPolyRef found = 0;
    float nearest[3];
    // The search box picks polygons by their bounds, so the nearest point on one can lie
    // outside the box; only a point inside it counts.
    if (dtStatusSucceed(query_->findNearestPoly(&pos.x, extents, &filter_, &found, nearest)) && found &&
        std::abs(nearest[0] - pos.x) <= extents[0] && std::abs(nearest[1] - pos.y) <= extents[1] &&
        std::abs(nearest[2] - pos.z) <= extents[2]) {
      ref = found;
      out = {nearest[0], nearest[1], nearest[2]};
      return true;
    }
    if (e >= maxDistance) return false;
  }
}

bool NavigationSystem::SamplePosition(glm::vec3 pos, float maxDistance, glm::vec3& hit) const {
  dtPolyRef ref = 0;
  return Snap(pos, maxDistance, ref, hit);
}

float NavigationSystem::PathLength(glm::vec3 from, glm::vec3 to) {
  dtPolyRef a = 0, b = 0;
  glm::vec3 start, end;
  if (!Snap(from, kPlaceDistance, a, start) || !Snap(to, kDestinationSearch, b, end)) return -1.0f;
  return SearchLength(a, &start.x, b, &end.x);
}

std::vector<glm::vec3> NavigationSystem::PathCorners(glm::vec3 from, glm::vec3 to) {
  std::vector<glm::vec3> corners;
  dtPolyRef a = 0, b = 0;
  glm::vec3 start, end;
  if (!query_ || !Snap(from, kPlaceDistance, a, start) || !Snap(to, kDestinationSearch, b, end)) return corners;
  int n = 0;
  query_->findPath(a, b, &start.x, &end.x, &filter_, pathBuffer_.data(), &n, kMaxPathPolys);
  if (n == 0) return corners;
  float goal[3];
  dtVcopy(goal, &end.x);
  if (pathBuffer_[static_cast<std::size_t>(n) - 1] != b)
    query_->closestPointOnPoly(pathBuffer_[static_cast<std::size_t>(n) - 1], &end.x, goal, nullptr);
  int count = 0;
  query_->findStraightPath(&start.x, goal, pathBuffer_.data(), n, straightBuffer_.data(), nullptr, nullptr, &count,
                           kMaxPathPolys);
  for (int i = 0; i < count; ++i) {
    const float* p = &straightBuffer_[static_cast<std::size_t>(i) * 3];
    if (i == 0 && Distance(p, &start.x) < 1e-3f) continue;
    corners.emplace_back(p[0], p[1], p[2]);
  }
  return corners;
}

int NavigationSystem::PlacedAgentCount() const {
  return static_cast<int>(
      std::count_if(slots_.begin(), slots_.end(), [](const auto& h) { return h.Get() != nullptr; }));
}

float NavigationSystem::StraightLength(const float* start, const float* end, const dtPolyRef* path, int count) {
  int n = 0;
  query_->findStraightPath(start, end, path, count, straightBuffer_.data(), nullptr, nullptr, &n, kMaxPathPolys);
  float sum = 0.0f;
  const float* prev = start;
  for (int i = 0; i < n; ++i) {
    const float* p = &straightBuffer_[static_cast<std::size_t>(i) * 3];
    sum += Distance(prev, p);
    prev = p;
  }
  return sum;
}

// The string pulled from a point along a corridor restarts at each corner it makes, so the
// path after a corner depends only on the corner and the corridor beyond it. The crowd pulls
// a few corners along each corridor every move: when they reach its end, they are the whole
// path. Otherwise, as an agent walks, its corridor changes only near the front: pulling a few
// corners from where it stands meets a corner of the last full measure, and the length after
// that is read off. The crowd's own corners of this frame are tried first. A new target
// or a replanned corridor takes a full measure again.
float NavigationSystem::CorridorLength(const NavMeshAgent& agent) {
  const dtCrowdAgent* ag = crowd_->getAgent(agent.crowdIndex_);
  if (ag->ncorners > 0 && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END) != 0) {
    float sum = Distance(ag->npos, ag->cornerVerts);
    for (int i = 1; i < ag->ncorners; ++i) sum += Distance(&ag->cornerVerts[(i - 1) * 3], &ag->cornerVerts[i * 3]);
    return sum;
  }
  const float* target = ag->corridor.getTarget();
  const dtPolyRef* path = ag->corridor.getPath();
  const int count = ag->corridor.getPathCount();
  const NavMeshAgent& a = agent;
  // The crowd restarts an agent's replan clock whenever it plans the corridor again.
  const double drift =
      std::abs(static_cast<double>(ag->targetReplanTime - a.cornersReplanTime_) - (crowdClock_ - a.cornersClock_));
  const bool sameCorridor = !a.corners_.empty() && a.cornersTarget_ == glm::vec3(target[0], target[1], target[2]) &&
                            drift < kClockTolerance * (1.0 + crowdClock_ - a.cornersClock_);
  // The first corner the crowd steered to this frame is usually one of them already.
  const auto keptTail = [&](const float* p, float& tail) {
    for (std::size_t k = 0; k < a.tails_.size(); ++k) {
      const float* c = &a.corners_[k * 3];
      if (c[0] == p[0] && c[1] == p[1] && c[2] == p[2]) {
        tail = a.tails_[k];
        return true;
      }
    }
    return false;
  };
  float tail = 0.0f;
  if (sameCorridor && ag->ncorners > 0) {
    // The crowd's corners of this frame, up to the first that was kept.
    float sum = Distance(ag->npos, ag->cornerVerts);
    for (int i = 0; i < ag->ncorners; ++i) {
      if (i > 0) sum += Distance(&ag->cornerVerts[(i - 1) * 3], &ag->cornerVerts[i * 3]);
      if (keptTail(&ag->cornerVerts[i * 3], tail)) return sum + tail;
    }
  }
  if (sameCorridor) {
    float probe[kProbeCorners * 3];
    int n = 0;
    query_->findStraightPath(ag->npos, target, path, count, probe, nullptr, nullptr, &n, kProbeCorners);
    float sum = 0.0f;
    const float* prev = ag->npos;
    for (int i = 0; i < n; ++i) {
      const float* p = &probe[i * 3];
      sum += Distance(prev, p);
      prev = p;
      if (keptTail(p, tail)) return sum + tail;
    }
  }
  int n = 0;
  query_->findStraightPath(ag->npos, target, path, count, straightBuffer_.data(), nullptr, nullptr, &n, kMaxPathPolys);
  a.corners_.assign(straightBuffer_.begin(), straightBuffer_.begin() + static_cast<std::ptrdiff_t>(n) * 3);
  a.tails_.assign(static_cast<std::size_t>(n), 0.0f);
  for (int i = n - 2; i >= 0; --i)
    a.tails_[static_cast<std::size_t>(i)] =
        a.tails_[static_cast<std::size_t>(i) + 1] +
        Distance(&a.corners_[static_cast<std::size_t>(i) * 3], &a.corners_[static_cast<std::size_t>(i + 1) * 3]);
  a.cornersTarget_ = glm::vec3(target[0], target[1], target[2]);
  a.cornersReplanTime_ = ag->targetReplanTime;
  a.cornersClock_ = crowdClock_;
  return n > 0 ? Distance(ag->npos, &a.corners_[0]) + a.tails_[0] : 0.0f;
}

float NavigationSystem::SearchLength(dtPolyRef startRef, const float* start, dtPolyRef endRef, const float* end) {
  if (!query_ || !startRef || !endRef) return 0.0f;
  int n = 0;
  query_->findPath(startRef, endRef, start, end, &filter_, pathBuffer_.data(), &n, kMaxPathPolys);
  if (n == 0) return 0.0f;
  float goal[3];
  dtVcopy(goal, end);
  // Out of reach: the path ends at the nearest point of the last polygon it reaches.
  if (pathBuffer_[static_cast<std::size_t>(n) - 1] != endRef)
    query_->closestPointOnPoly(pathBuffer_[static_cast<std::size_t>(n) - 1], end, goal, nullptr);
  return StraightLength(start, goal, pathBuffer_.data(), n);
}

dtCrowdAgentParams NavigationSystem::ParamsOf(const NavMeshAgent& agent) const {
  dtCrowdAgentParams p{};
  p.radius = std::max(kMinRadius, agent.radius);
  p.height = std::max(kMinHeight, agent.height);
  p.maxAcceleration = std::max(0.0f, agent.acceleration);
  // A stopped agent keeps its path and brakes to a halt.
  p.maxSpeed = agent.stopped_ ? 0.0f : std::max(0.0f, agent.speed);
  p.collisionQueryRange = p.radius * kCollisionRangeRadii;
  p.pathOptimizationRange = p.radius * kOptimizeRangeRadii;
  p.separationWeight = kSeparationWeight;
  // The shortcuts to what an agent sees are taken in Animate (ShortcutCorridors), not by the
  // crowd itself.
  p.updateFlags =
      DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
  p.obstacleAvoidanceType = kAvoidanceQuality;
  p.queryFilterType = 0;
  return p;
}

void NavigationSystem::RebuildCrowd(int capacity, float maxRadius) {
  std::vector<Handle<NavMeshAgent>> agents;
  for (auto& h : slots_)
    if (NavMeshAgent* agent = h.Get()) {
      agents.push_back(h);
      agent->crowdIndex_ = -1;
    }
  slots_.clear();
  crowd_.reset();
  capacity_ = capacity;
  maxRadius_ = maxRadius;
  if (!mesh_) return;
  crowd_.reset(dtAllocCrowd());
  if (!crowd_ || !crowd_->init(capacity_, maxRadius_, mesh_.get())) {
    LogError("navmesh: the crowd could not start; agents stand still");
    crowd_.reset();
    return;
  }
  // Avoidance presets from coarse to fine: velocity bias, then divisions, rings and depth of
  // the adaptive sampling. The agents' own (1) tries one ring of seven velocities and refines
  // the best once, 16 samples a move; a single pass of the coarsest leaves an agent stuck short
  // of a goal on the mesh's edge. Divisions are odd: with an even count the crowd's sampling
  // leaves the last velocity of each ring unwritten and tries whatever its stack held there,
  // so the same frame moved agents differently from run to run.
  const struct {
    float bias;
    unsigned char divs, rings, depth;
  } kPresets[] = {{0.5f, 5, 2, 1}, {0.5f, 7, 1, 2}, {0.5f, 7, 2, 3}, {0.5f, 7, 3, 3}};
  static_assert(kAvoidanceQuality < 4);
  for (int i = 0; i < 4; ++i) {
    dtObstacleAvoidanceParams p = *crowd_->getObstacleAvoidanceParams(i);
    p.velBias = kPresets[i].bias;
    p.adaptiveDivs = kPresets[i].divs;
    p.adaptiveRings = kPresets[i].rings;
    p.adaptiveDepth = kPresets[i].depth;
    crowd_->setObstacleAvoidanceParams(i, &p);
  }
  slots_.assign(static_cast<std::size_t>(capacity_), {});
  for (auto& h : agents)
    if (NavMeshAgent* agent = h.Get()) Place(*agent, agent->lastWritten_, false);
}

bool NavigationSystem::Place(NavMeshAgent& agent, glm::vec3 pos, bool logFailure) {
  agent.corners_.clear();
  if (!crowd_) return false;
  dtPolyRef ref = 0;
  glm::vec3 snapped;
  if (!Snap(pos, kPlaceDistance, ref, snapped)) {
    if (logFailure)
      LogWarning("navmesh: the agent on {} stands too far from the navigation mesh to be placed",
                 agent.gameObject().name());
    return false;
  }
  if (agent.radius > maxRadius_) RebuildCrowd(capacity_, agent.radius);
  if (!crowd_) return false;
  const dtCrowdAgentParams params = ParamsOf(agent);
  int index = crowd_->addAgent(&snapped.x, &params);
  if (index < 0) {
    RebuildCrowd(capacity_ * 2, maxRadius_);
    if (!crowd_) return false;
    index = crowd_->addAgent(&snapped.x, &params);
    if (index < 0) return false;
  }
  slots_[static_cast<std::size_t>(index)] = &agent;
  agent.crowdIndex_ = index;
  agent.pushed_[0] = params.maxSpeed;
  agent.pushed_[1] = params.maxAcceleration;
  agent.pushed_[2] = params.radius;
  agent.pushed_[3] = params.height;
  agent.transform().SetPosition(snapped);
  agent.lastWritten_ = snapped;
  agent.remainingSerial_ = 0;
  if (agent.hasDestination_ && !agent.arrived_) RequestMove(agent);
  return true;
}

void NavigationSystem::Unplace(NavMeshAgent& agent) {
  agent.corners_.clear();
  if (agent.crowdIndex_ < 0) return;
  if (crowd_) crowd_->removeAgent(agent.crowdIndex_);
  if (static_cast<std::size_t>(agent.crowdIndex_) < slots_.size())
    slots_[static_cast<std::size_t>(agent.crowdIndex_)] = {};
  agent.crowdIndex_ = -1;
}

void NavigationSystem::RequestMove(NavMeshAgent& agent) {
  agent.corners_.clear();
  if (agent.crowdIndex_ < 0 || !crowd_) return;
  crowd_->requestMoveTarget(agent.crowdIndex_, agent.destinationRef_, &agent.destination_.x);
}

void NavigationSystem::Join(NavMeshAgent& agent) {
  const Handle<NavMeshAgent> h(agent);
  if (std::find(members_.begin(), members_.end(), h) == members_.end()) members_.push_back(h);
  if (agent.crowdIndex_ < 0 && crowd_) Place(agent, agent.transform().position(), true);
}

void NavigationSystem::Leave(NavMeshAgent& agent) {
  Unplace(agent);
  const Handle<NavMeshAgent> h(agent);
  std::erase_if(members_, [&](const Handle<NavMeshAgent>& m) { return m == h || !m; });
}

bool NavigationSystem::SetDestination(NavMeshAgent& agent, glm::vec3 target) {
  if (agent.crowdIndex_ < 0 || !crowd_) return false;
  dtPolyRef ref = 0;
  glm::vec3 snapped;
  if (!Snap(target, kDestinationSearch, ref, snapped)) {
    LogWarning("navmesh: no navigation mesh near the destination ({:.1f}, {:.1f}, {:.1f}) of {}", target.x, target.y,
               target.z, agent.gameObject().name());
    return false;
  }
  // Game code often repeats the same order every step; restarting the crowd's plan each time
  // would keep it from ever finishing a long one.
  if (agent.hasDestination_ && !agent.arrived_ && ref == agent.destinationRef_ &&
      glm::distance(snapped, agent.destination_) < kSameDestination)
    return true;
  agent.destination_ = snapped;
  agent.destinationRef_ = ref;
  agent.hasDestination_ = true;
  agent.arrived_ = false;
  agent.stalled_ = 0.0f;
  agent.lastRemaining_ = std::numeric_limits<float>::max();
  const dtCrowdAgent* ag = crowd_->getAgent(agent.crowdIndex_);
  // Measured now, so the caller can read the remaining distance in this same frame; the
  // crowd plans its own corridor over the next frames.
  const float length = SearchLength(ag->corridor.getFirstPoly(), ag->npos, ref, &snapped.x);
  if (length <= std::max(agent.stoppingDistance, kArriveTolerance)) {
    agent.arrived_ = true;
    crowd_->resetMoveTarget(agent.crowdIndex_);
    return true;
  }
  agent.remaining_ = length;
  agent.remainingSerial_ = moveSerial_;
  RequestMove(agent);
  return true;
}

void NavigationSystem::ResetPath(NavMeshAgent& agent) {
  if (agent.crowdIndex_ >= 0 && crowd_) crowd_->resetMoveTarget(agent.crowdIndex_);
}

void NavigationSystem::SetStopped(NavMeshAgent& agent, bool) {
  if (agent.crowdIndex_ < 0 || !crowd_) return;
  const dtCrowdAgentParams params = ParamsOf(agent);
  crowd_->updateAgentParameters(agent.crowdIndex_, &params);
  agent.pushed_[0] = params.maxSpeed;
}

bool NavigationSystem::Warp(NavMeshAgent& agent, glm::vec3 pos) {
  dtPolyRef ref = 0;
  glm::vec3 snapped;
  if (!crowd_ || !Snap(pos, kPlaceDistance, ref, snapped)) return false;
  Unplace(agent);
  return Place(agent, snapped, true);
}

bool NavigationSystem::CorridorComplete(const NavMeshAgent& agent) const {
  const dtCrowdAgent* ag = crowd_->getAgent(agent.crowdIndex_);
  return ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->corridor.getPathCount() > 0 &&
         ag->corridor.getLastPoly() == agent.destinationRef_;
}

float NavigationSystem::RemainingDistance(const NavMeshAgent& agent) {
  if (agent.crowdIndex_ < 0 || !crowd_ || !agent.hasDestination_ || agent.arrived_) return 0.0f;
  if (agent.remainingSerial_ == moveSerial_) return agent.remaining_;
  const dtCrowdAgent* ag = crowd_->getAgent(agent.crowdIndex_);
  float length = 0.0f;
  if (CorridorComplete(agent)) {
    length = CorridorLength(agent);
  } else {
    // The crowd is still planning (or holds only part of a long path): search afresh.
    length = SearchLength(ag->corridor.getFirstPoly(), ag->npos, agent.destinationRef_, &agent.destination_.x);
  }
  agent.remaining_ = length;
  agent.remainingSerial_ = moveSerial_;
  return length;
}

glm::vec3 NavigationSystem::Velocity(const NavMeshAgent& agent) const {
  if (agent.crowdIndex_ < 0 || !crowd_) return glm::vec3(0.0f);
  const float* v = crowd_->getAgent(agent.crowdIndex_)->vel;
  return {v[0], v[1], v[2]};
}

// Runs once per frame after LateUpdate (the engine's animation slot) with the frame's scaled
// time: game code has given its orders for the frame, the crowd moves everyone together, and
// the new positions are written to the transforms for the next frame's code to see.
void NavigationSystem::Animate(double dt) {
  if (!crowd_) return;
  float widest = maxRadius_;
  for (const auto& h : slots_)
    if (const NavMeshAgent* agent = h.Get()) widest = std::max(widest, agent->radius);
  if (widest > maxRadius_) RebuildCrowd(capacity_, widest);
  if (!crowd_) return;

  for (std::size_t i = 0; i < slots_.size(); ++i) {
    NavMeshAgent* agent = slots_[i].Get();
    if (!agent) {
      if (crowd_->getAgent(static_cast<int>(i))->active) crowd_->removeAgent(static_cast<int>(i));
      continue;
    }
    // Game code moved the object itself: the agent continues from there.
    const glm::vec3 pos = agent->transform().position();
    if (glm::distance(pos, agent->lastWritten_) > kMovedEpsilon) {
      Unplace(*agent);
      if (!Place(*agent, pos, true)) continue;
    }
    const dtCrowdAgentParams params = ParamsOf(*agent);
    if (params.maxSpeed != agent->pushed_[0] || params.maxAcceleration != agent->pushed_[1] ||
        params.radius != agent->pushed_[2] || params.height != agent->pushed_[3]) {
      crowd_->updateAgentParameters(agent->crowdIndex_, &params);
      agent->pushed_[0] = params.maxSpeed;
      agent->pushed_[1] = params.maxAcceleration;
      agent->pushed_[2] = params.radius;
      agent->pushed_[3] = params.height;
    }
  }
  if (dt <= 0.0) return;
  ShortcutCorridors();
  crowd_->update(static_cast<float>(dt), nullptr);
  crowdClock_ += static_cast<float>(dt);
  ++moveSerial_;
  for (auto& h : slots_)
    if (NavMeshAgent* agent = h.Get()) AfterMove(*agent, static_cast<float>(dt));
}

// The crowd's own version of this casts a ray from every agent to its corner after next on
// every move, as far as that corner is, and in a wide level that is most of a long corridor.
// The same shortcut taken for a share of the agents each move keeps paths as straight at a
// fraction of the cost: each agent still looks again a few times a second.
void NavigationSystem::ShortcutCorridors() {
  for (std::size_t i = shortcutTurn_; i < slots_.size(); i += kShortcutStride) {
    if (!slots_[i].Get()) continue;
    dtCrowdAgent* ag = crowd_->getEditableAgent(static_cast<int>(i));
    if (!ag || !ag->active || ag->state != DT_CROWDAGENT_STATE_WALKING ||
        ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->ncorners == 0)
      continue;
    const float* next = &ag->cornerVerts[std::min(1, ag->ncorners - 1) * 3];
    ag->corridor.optimizePathVisibility(next, ag->params.pathOptimizationRange, query_.get(), &filter_);
  }
  shortcutTurn_ = (shortcutTurn_ + 1) % kShortcutStride;
}

void NavigationSystem::AfterMove(NavMeshAgent& agent, float dt) {
  const dtCrowdAgent* ag = crowd_->getAgent(agent.crowdIndex_);
  const glm::vec3 pos(ag->npos[0], ag->npos[1], ag->npos[2]);
  Transform& t = agent.transform();
  t.SetPosition(pos);
  agent.lastWritten_ = pos;

  // Turn toward the direction of travel about the vertical axis, at most angularSpeed.
  const glm::vec3 flat(ag->vel[0], 0.0f, ag->vel[2]);
  if (glm::length(flat) > kMinTurnSpeed && agent.angularSpeed > 0.0f) {
    const glm::vec3 f = t.forward();
    const float current = (f.x * f.x + f.z * f.z) > 1e-8f ? std::atan2(f.x, f.z) : 0.0f;
    const float wanted = std::atan2(flat.x, flat.z);
    const float step = glm::radians(agent.angularSpeed) * dt;
    const float turn = std::clamp(WrapAngle(wanted - current), -step, step);
    t.SetRotation(glm::angleAxis(current + turn, glm::vec3(0.0f, 1.0f, 0.0f)));
  }

  if (!agent.hasDestination_ || agent.arrived_ || ag->targetState != DT_CROWDAGENT_TARGET_VALID) return;
  const float threshold = std::max(agent.stoppingDistance, kArriveTolerance);
  const bool nearEnd = Distance(ag->npos, ag->corridor.getTarget()) <= std::max(threshold, agent.radius);
  if (!nearEnd) {
    agent.stalled_ = 0.0f;
    return;
  }
  // Near the end of the corridor: the full remaining path decides. A corridor that ends short
  // of the destination (a very long path) is planned again from here.
  const float remaining = RemainingDistance(agent);
  // Progress along the path, not speed: an agent pressing on an edge jitters on the spot.
  const bool stuck = remaining <= agent.radius && agent.lastRemaining_ - remaining < kStallSpeed * dt;
  agent.lastRemaining_ = remaining;
  agent.stalled_ = stuck ? agent.stalled_ + dt : 0.0f;
  if (remaining <= threshold || agent.stalled_ >= kStallTime) {
    agent.arrived_ = true;
    agent.stalled_ = 0.0f;
    crowd_->resetMoveTarget(agent.crowdIndex_);
  } else if (!CorridorComplete(agent) && remaining > threshold &&
             Distance(ag->npos, ag->corridor.getTarget()) <= threshold) {
    RequestMove(agent);
  }
}

void NavigationSystem::HashState(StateHasher& h) const {
  h.Add(static_cast<std::uint64_t>(moveSerial_));
  h.Add(crowdClock_);
  h.Add(static_cast<std::uint64_t>(shortcutTurn_));
  h.Add(static_cast<std::uint64_t>(members_.size()));
  if (!crowd_) return;
  for (int i = 0; i < crowd_->getAgentCount(); ++i) {
    const dtCrowdAgent* ag = crowd_->getAgent(i);
    h.Add(ag->active);
    if (!ag->active) continue;
    h.Add(glm::vec3(ag->npos[0], ag->npos[1], ag->npos[2]));
    h.Add(glm::vec3(ag->vel[0], ag->vel[1], ag->vel[2]));
    h.Add(static_cast<int>(ag->state));
    h.Add(static_cast<int>(ag->targetState));
    h.Add(static_cast<std::uint64_t>(ag->targetRef));
    h.Add(static_cast<std::uint64_t>(ag->corridor.getPathCount()));
  }
}

} // namespace sp
