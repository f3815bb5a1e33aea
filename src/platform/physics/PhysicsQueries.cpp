// PhysicsWorld's queries: ray casts and sphere overlaps.
#include <algorithm>
#include <utility>

#include <glm/geometric.hpp>

#include "core/GameObject.hpp"
#include "physics/PhysicsEntries.hpp"
#include "physics/PhysicsWorld.hpp"
#include "physics/Rigidbody.hpp"

namespace sp {

namespace {
// Whether a query with this mask and trigger choice takes the collider.
bool Accepts(const ColliderEntry& e, std::uint32_t mask, bool triggers) {
  return (mask & (1u << static_cast<unsigned>(e.layer))) != 0 && (triggers || !e.trigger);
}

// Proxies worth testing: standalone colliders that pass, and bodies (their children are
// filtered one by one, as each child may sit on another layer).
bool ProxyAccepted(const btBroadphaseProxy* p, std::uint32_t mask, bool triggers) {
  const auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
  if (const ColliderEntry* e = StandaloneOf(o)) return Accepts(*e, mask, triggers);
  return BodyOf(o) != nullptr;
}

struct RayHitRecord {
  ColliderEntry* entry = nullptr;
  float fraction = 1.0f;
  btVector3 normal{0, 0, 0};
};

// Collects the nearest hit, or every hit, of one ray.
struct RayCollector final : btCollisionWorld::RayResultCallback {
  RayCollector(std::uint32_t mask, bool triggers, bool all) : mask_(mask), triggers_(triggers), all_(all) {}
  bool needsCollision(btBroadphaseProxy* p) const override { return ProxyAccepted(p, mask_, triggers_); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    ColliderEntry* e = ColliderAt(r.m_collisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
    if (!e || !Accepts(*e, mask_, triggers_)) return m_closestHitFraction;
    const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (all_) {
      hits.push_back({e, r.m_hitFraction, n});
      m_collisionObject = r.m_collisionObject;
      return m_closestHitFraction;
    }
    if (r.m_hitFraction < m_closestHitFraction) {
      m_closestHitFraction = r.m_hitFraction;
      m_collisionObject = r.m_collisionObject;
      hits.assign(1, {e, r.m_hitFraction, n});
    }
    return m_closestHitFraction;
  }
  std::uint32_t mask_;
  bool triggers_, all_;
  std::vector<RayHitRecord> hits;
};

// Collects every collider touching a probe object.
struct OverlapCollector final : btCollisionWorld::ContactResultCallback {
  OverlapCollector(const btCollisionObject& probe, std::uint32_t mask, bool triggers) : probe_(probe), mask_(mask), triggers_(triggers) {}
  bool needsCollision(btBroadphaseProxy* p) const override { return ProxyAccepted(p, mask_, triggers_); }
  btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int i0, const btCollisionObjectWrapper* w1, int,
                           int i1) override {
    const bool probeFirst = w0->getCollisionObject() == &probe_;
    const btCollisionObjectWrapper* other = probeFirst ? w1 : w0;
    const int index = other->m_index >= 0 ? other->m_index : (probeFirst ? i1 : i0);
    ColliderEntry* e = ColliderAt(other->getCollisionObject(), index);
    if (e && Accepts(*e, mask_, triggers_) && std::find(found.begin(), found.end(), e) == found.end()) found.push_back(e);
    return 0.0f;
  }
  const btCollisionObject& probe_;
  std::uint32_t mask_;
  bool triggers_;
  std::vector<ColliderEntry*> found;
};

// The objects whose bounds the ray crosses, with the distance at which it enters each.
struct RayCandidates final : btBroadphaseRayCallback {
  RayCandidates(const btVector3& from, const btVector3& to, std::vector<std::pair<float, btCollisionObject*>>& out)
      : from_(from), out_(out) {
    btVector3 dir = to - from;
    dir.normalize();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = dir[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
    }
    m_lambda_max = dir.dot(to - from);
  }
  bool process(const btBroadphaseProxy* p) override {
    btVector3 bounds[2] = {p->m_aabbMin, p->m_aabbMax};
    btScalar enter = 0.0f;
    if (btRayAabb2(from_, m_rayDirectionInverse, m_signs, bounds, enter, 0.0f, m_lambda_max))
      out_.emplace_back(enter, static_cast<btCollisionObject*>(p->m_clientObject));
    return true;
  }
  btVector3 from_;
  std::vector<std::pair<float, btCollisionObject*>>& out_;
};

RaycastHit MakeHit(const RayHitRecord& h, const btVector3& from, const btVector3& to, float length) {
  RaycastHit hit;
  hit.point = ToGlm(from.lerp(to, h.fraction));
  hit.normal = glm::normalize(ToGlm(h.normal));
  hit.distance = h.fraction * length;
  hit.collider = Handle<Collider>(h.entry->collider);
  hit.rigidbody = h.entry->body ? Handle<Rigidbody>(h.entry->body->body) : Handle<Rigidbody>();
  hit.gameObject = Handle<GameObject>(&h.entry->collider->gameObject());
  return hit;
}

// The ray's ends, or false for a ray that cannot hit anything.
bool RayEnds(glm::vec3 origin, glm::vec3 direction, float maxDistance, btVector3& from, btVector3& to, float& length) {
  const float dirLength = glm::length(direction);
  length = std::min(maxDistance, PhysicsWorld::kMaxRayDistance);
  if (!(dirLength > 1e-12f) || !(length > 0.0f)) return false;
  from = ToBt(origin);
  to = ToBt(origin + direction / dirLength * length);
  return true;
}
} // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, std::uint32_t layerMask,
                                                bool hitTriggers) const {
  btVector3 from, to;
  float length = 0.0f;
  if (!RayEnds(origin, direction, maxDistance, from, to, length)) return std::nullopt;
  RayCollector collector(layerMask, hitTriggers, false);
  // Nearest first, stopping at the first object that starts beyond the best hit so far: in a
  // crowded level most of what a long ray's bounds cross is never tested exactly.
  thread_local std::vector<std::pair<float, btCollisionObject*>> candidates;
  candidates.clear();
  RayCandidates gather(from, to, candidates);
  broadphase_->rayTest(from, to, gather);
  std::sort(candidates.begin(), candidates.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  const btTransform fromT(btQuaternion::getIdentity(), from);
  const btTransform toT(btQuaternion::getIdentity(), to);
  for (const auto& [enter, object] : candidates) {
    if (enter > collector.m_closestHitFraction * length) break;
    if (!collector.needsCollision(object->getBroadphaseHandle())) continue;
    btCollisionWorld::rayTestSingle(fromT, toT, object, object->getCollisionShape(), object->getWorldTransform(), collector);
  }
  if (collector.hits.empty()) return std::nullopt;
  return MakeHit(collector.hits.front(), from, to, length);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance, std::uint32_t layerMask,
                                                 bool hitTriggers) const {
  std::vector<RaycastHit> out;
  btVector3 from, to;
  float length = 0.0f;
  if (!RayEnds(origin, direction, maxDistance, from, to, length)) return out;
  RayCollector collector(layerMask, hitTriggers, true);
  world_->rayTest(from, to, collector);
  auto& hits = collector.hits;
  // One hit per collider (a mesh reports every triangle crossed): keep its nearest.
  std::sort(hits.begin(), hits.end(), [](const RayHitRecord& a, const RayHitRecord& b) {
    return a.entry != b.entry ? a.entry->id < b.entry->id : a.fraction < b.fraction;
  });
  hits.erase(std::unique(hits.begin(), hits.end(), [](const RayHitRecord& a, const RayHitRecord& b) { return a.entry == b.entry; }),
             hits.end());
  std::sort(hits.begin(), hits.end(), [](const RayHitRecord& a, const RayHitRecord& b) { return a.fraction < b.fraction; });
  out.reserve(hits.size());
  for (const RayHitRecord& h : hits) out.push_back(MakeHit(h, from, to, length));
  return out;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(glm::vec3 centre, float radius, std::uint32_t layerMask, bool hitTriggers) const {
  std::vector<Collider*> out;
  if (!(radius > 0.0f)) return out;
  btSphereShape sphere(radius);
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(centre)));
  OverlapCollector collector(probe, layerMask, hitTriggers);
  world_->contactTest(&probe, collector);
  out.reserve(collector.found.size());
  for (ColliderEntry* e : collector.found) out.push_back(e->collider);
  return out;
}

} // namespace sp
