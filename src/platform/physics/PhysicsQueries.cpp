// PhysicsWorld's queries: ray casts and sphere overlaps.
#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <utility>

#include "core/GameObject.hpp"
#include "physics/PhysicsEntries.hpp"
#include "physics/PhysicsWorld.hpp"
#include "physics/RayGrid.hpp"
#include "physics/Rigidbody.hpp"

namespace sp {

namespace {
// Whether a query with this mask and trigger choice takes the collider.
bool Accepts(const ColliderEntry& e, std::uint32_t mask, bool triggers) {
  // Place has already folded out-of-range layers to 0, so the shift stays within the mask. Layer 3
  // tests bit 1u << 3 = 8: mask 12 takes it, mask 4 does not.
  return (mask & (1u << static_cast<unsigned>(e.layer))) != 0 && (triggers || !e.trigger);
}

// Proxies worth testing: standalone colliders that pass, and bodies (their children are
// filtered one by one, as each child may sit on another layer).
bool ProxyAccepted(const btBroadphaseProxy* p, std::uint32_t mask, bool triggers) {
  const auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
  // A standalone collider's answer is final, even when it is a refusal. Only objects that are not
  // one go on to the body check.
  if (const ColliderEntry* e = StandaloneOf(o)) return Accepts(*e, mask, triggers);
  return BodyOf(o) != nullptr;
}

// One accepted hit. The fraction runs from 0 at the ray's start to 1 at its end, and the normal is
// in world space but need not have unit length, as MakeHit normalizes it.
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
    // For a compound, m_triangleIndex carries the child index, which is how RayTestObject fills it
    // too. Without shape info, -1 says that no part is known.
    ColliderEntry* e = ColliderAt(r.m_collisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
    // A body passes needsCollision whatever its children's layers are, so each child is filtered
    // here. Returning the unchanged fraction keeps a refused child from shortening the ray and
    // hiding what lies behind it.
    if (!e || !Accepts(*e, mask_, triggers_)) return m_closestHitFraction;
    const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                           : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // Here m_closestHitFraction is never lowered, so the ray keeps its full length and colliders
    // behind a hit are still reported.
    if (all_) {
      hits.push_back({e, r.m_hitFraction, n});
      m_collisionObject = r.m_collisionObject;
      return m_closestHitFraction;
    }
    // Strictly less, so of two hits at the same fraction the first one reported stays.
    if (r.m_hitFraction < m_closestHitFraction) {
      m_closestHitFraction = r.m_hitFraction;
      m_collisionObject = r.m_collisionObject;
      nearest = {e, r.m_hitFraction, n};
    }
    return m_closestHitFraction;
  }
  std::uint32_t mask_;
  bool triggers_, all_;
  std::vector<RayHitRecord> hits; // every hit (all), unsorted
  RayHitRecord nearest;           // the nearest hit (not all); entry null without one
};

// Collects every collider touching a probe object.
struct OverlapCollector final : btCollisionWorld::ContactResultCallback {
  OverlapCollector(const btCollisionObject& probe, std::uint32_t mask, bool triggers)
      : probe_(probe), mask_(mask), triggers_(triggers) {}
  bool needsCollision(btBroadphaseProxy* p) const override { return ProxyAccepted(p, mask_, triggers_); }
  btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int i0,
                           const btCollisionObjectWrapper* w1, int, int i1) override {
    // The probe may come as either side of the pair, so the other side is found by comparing with
    // its address.
    const bool probeFirst = w0->getCollisionObject() == &probe_;
    const btCollisionObjectWrapper* other = probeFirst ? w1 : w0;
    // The wrapper's own index names a compound's child. When it is negative, the index passed for
    // that same side is used instead.
    const int index = other->m_index >= 0 ? other->m_index : (probeFirst ? i1 : i0);
    ColliderEntry* e = ColliderAt(other->getCollisionObject(), index);
    // One pair can report several contact points, and a body several children. The search keeps
    // each collider in the list once.
    if (e && Accepts(*e, mask_, triggers_) && std::find(found.begin(), found.end(), e) == found.end())
      found.push_back(e);
    return 0.0f;
  }
  const btCollisionObject& probe_;
  std::uint32_t mask_;
  bool triggers_;
  std::vector<ColliderEntry*> found;
};

// A ray's answer from the exact tests of the simple shapes.
enum class RayAnswer { Hit, Miss, NotSimple };

// Where the segment p + t d (t in 0..1) first enters the sphere at c, or false. A segment
// starting inside never enters, as with Bullet's own convex ray test.
bool SegmentSphere(const btVector3& p, const btVector3& d, const btVector3& c, btScalar r, btScalar& t) {
  // Solves |m + t d|^2 = r^2, that is a t^2 + 2 b t + cc = 0, with the factors of 2 cancelled.
  // With p = (-3,0,0), d = (4,0,0), c at the origin and r = 1: cc = 8, b = -12, a = 16, disc = 16,
  // so t = (12 - 4) / 16 = 0.5, the point x = -1.
  const btVector3 m = p - c;
  const btScalar cc = m.dot(m) - r * r;
  if (cc <= 0.0f) return false;
  const btScalar b = m.dot(d);
  // Moving away or sideways from outside can never enter. A zero d gives b = 0 and leaves here
  // too, before the division by a.
  if (b >= 0.0f) return false;
  const btScalar a = d.dot(d);
  const btScalar disc = b * b - a * cc;
  if (disc < 0.0f) return false;
  // The smaller root is the entry, the larger one the exit. With cc > 0 and b < 0 it is not
  // negative, so only the upper end needs a check.
  t = (-b - std::sqrt(disc)) / a;
  return t <= 1.0f;
}

// The segment against an upright capsule about the local `axis` (cylinder half height h).
bool SegmentCapsule(const btVector3& p, const btVector3& d, int axis, btScalar r, btScalar h, btScalar& t,
                    btVector3& n) {
  const int u = (axis + 1) % 3, w = (axis + 2) % 3;
  const auto inside = [&](const btVector3& q) {
    // The capsule is every point within r of its core segment, so clamping along the axis gives
    // the core point nearest to q.
    const btScalar along = std::clamp(q[axis], -h, h);
    btVector3 c(0, 0, 0);
    c[axis] = along;
    return (q - c).length2() <= r * r;
  };
  if (inside(p)) return false;
  // Any value above 1 means nothing was hit yet, as valid fractions end at 1.
  btScalar best = 2.0f;
  // The side: the infinite cylinder, kept where it lies between the caps.
  const btScalar a = d[u] * d[u] + d[w] * d[w];
  // A segment parallel to the axis cannot cross the side, and a would be a divisor near zero. Only
  // the end spheres can stop it.
  if (a > 1e-12f) {
    const btScalar b = p[u] * d[u] + p[w] * d[w];
    const btScalar c = p[u] * p[u] + p[w] * p[w] - r * r;
    const btScalar disc = b * b - a * c;
    // With c <= 0 the start is within the radius of the infinite cylinder, so the capsule can only
    // be entered through an end sphere.
    if (disc >= 0.0f && c > 0.0f && b < 0.0f) {
      // With r = 0.5, h = 1, the axis along y, p = (-2,0,0) and d = (4,0,0): a = 16, b = -8, c =
      // 3.75, disc = 4, so s = (8 - 2) / 16 = 0.375, the point x = -0.5.
      const btScalar s = (-b - std::sqrt(disc)) / a;
      const btScalar y = p[axis] + s * d[axis];
      if (s <= 1.0f && y >= -h && y <= h) {
        best = s;
        n = p + d * s;
        // Dropping the part along the axis leaves the outward radial direction. It has length r,
        // and the caller normalizes it.
        n[axis] = 0.0f;
      }
    }
  }
  // Both end spheres are tested whole. Their halves inside the cylinder do no harm, since a
  // segment reaching them through the side has a smaller fraction there already.
  for (const btScalar end : {-h, h}) {
    btVector3 c(0, 0, 0);
    c[axis] = end;
    btScalar s = 0.0f;
    if (SegmentSphere(p, d, c, r, s) && s < best) {
      best = s;
      n = p + d * s - c;
    }
  }
  if (best > 1.0f) return false;
  t = best;
  return true;
}

// The exact answer of a box, sphere or capsule at `pose` for the segment from..to: the
// fraction along it and the world normal at the entry point.
RayAnswer RaySimpleShape(const btCollisionShape& shape, const btTransform& pose, const btVector3& from,
                         const btVector3& to, btScalar& fraction, btVector3& normal) {
  const int type = shape.getShapeType();
  if (type != BOX_SHAPE_PROXYTYPE && type != SPHERE_SHAPE_PROXYTYPE && type != CAPSULE_SHAPE_PROXYTYPE)
    return RayAnswer::NotSimple;
  // The pose only rotates and moves, so a fraction found in local space holds unchanged for the
  // world segment. d keeps the segment's full length, which makes t = 1 its end.
  const btVector3 p = pose.invXform(from);
  const btVector3 d = pose.invXform(to) - p;
  btVector3 n(0, 0, 0);
  btScalar t = 0.0f;
  if (type == BOX_SHAPE_PROXYTYPE) {
    const btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
    // Slab test: enter is the latest entry over the three axes and leave the earliest exit. For
    // half extents of 1, p = (-3,0,0) and d = (4,0,0), x gives 0.5 to 1 while y and z are parallel
    // and inside, so the hit is at 0.5 with normal -x.
    btScalar enter = -1.0f, leave = 2.0f;
    int enterAxis = -1;
    for (int i = 0; i < 3; ++i) {
      // Parallel to this pair of faces: either outside them for the whole segment, or they set no
      // limit. This also avoids dividing by almost zero.
      if (std::abs(d[i]) < 1e-12f) {
        if (p[i] < -half[i] || p[i] > half[i]) return RayAnswer::Miss;
        continue;
      }
      btScalar t0 = (-half[i] - p[i]) / d[i], t1 = (half[i] - p[i]) / d[i];
      // A negative direction meets the far face first, so the two are put in order.
      if (t0 > t1) std::swap(t0, t1);
      if (t0 > enter) {
        enter = t0;
        enterAxis = i;
      }
      leave = std::min(leave, t1);
      if (enter > leave) return RayAnswer::Miss;
    }
    // Starting inside (or on the surface, going in) is no hit, as with Bullet's own test.
    if (enterAxis < 0 || enter <= 0.0f || enter > 1.0f) return RayAnswer::Miss;
    t = enter;
    // The normal faces back against the ray: moving towards +x enters through the -x face.
    n[enterAxis] = d[enterAxis] > 0.0f ? -1.0f : 1.0f;
  } else if (type == SPHERE_SHAPE_PROXYTYPE) {
    if (!SegmentSphere(p, d, btVector3(0, 0, 0), static_cast<const btSphereShape&>(shape).getRadius(), t))
      return RayAnswer::Miss;
    n = p + d * t;
  } else {
    const auto& capsule = static_cast<const btCapsuleShape&>(shape);
    if (!SegmentCapsule(p, d, capsule.getUpAxis(), capsule.getRadius(), capsule.getHalfHeight(), t, n))
      return RayAnswer::Miss;
  }
  // A normal this short has no usable direction to normalize.
  if (n.length2() < 1e-20f) return RayAnswer::Miss;
  fraction = t;
  normal = pose.getBasis() * n.normalized();
  return RayAnswer::Hit;
}

// Tests one candidate object: the simple shapes (alone or as a body's parts) exactly, the
// rest with Bullet's own test.
void RayTestObject(const btCollisionObject& object, const btVector3& from, const btVector3& to,
                   btCollisionWorld::RayResultCallback& collector) {
  const btCollisionShape* shape = object.getCollisionShape();
  const btTransform& pose = object.getWorldTransform();
  btScalar fraction = 0.0f;
  btVector3 normal(0, 0, 0);
  if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    const int count = compound->getNumChildShapes();
    // The simple path is taken only if every child qualifies. This is settled before any child is
    // tested, so that the fallback below never repeats a hit already reported.
    bool simple = true;
    for (int i = 0; i < count && simple; ++i) {
      const int type = compound->getChildShape(i)->getShapeType();
      simple = type == BOX_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE || type == CAPSULE_SHAPE_PROXYTYPE;
    }
    if (simple) {
      for (int i = 0; i < count; ++i) {
        const btTransform childPose = pose * compound->getChildTransform(i);
        if (RaySimpleShape(*compound->getChildShape(i), childPose, from, to, fraction, normal) != RayAnswer::Hit)
          continue;
        // Read afresh for each child, because addSingleResult may have lowered the limit for the
        // children after it.
        if (fraction >= collector.m_closestHitFraction) continue;
        // The child index goes where RayCollector looks for it, so the hit resolves to that
        // child's collider and not just to the body.
        btCollisionWorld::LocalShapeInfo info{-1, i};
        btCollisionWorld::LocalRayResult result(&object, &info, normal, fraction);
        collector.addSingleResult(result, true);
      }
      return;
    }
  } else {
    const RayAnswer answer = RaySimpleShape(*shape, pose, from, to, fraction, normal);
    // A miss from an exact test is final. Only NotSimple goes on to Bullet's test.
    if (answer == RayAnswer::Miss) return;
    if (answer == RayAnswer::Hit) {
      if (fraction < collector.m_closestHitFraction) {
        btCollisionWorld::LocalRayResult result(&object, nullptr, normal, fraction);
        collector.addSingleResult(result, true);
      }
      return;
    }
  }
  // Reached by other shapes and by compounds with at least one child that is not simple. Bullet
  // takes the ray's ends as transforms, of which only the origins matter here.
  const btTransform fromT(btMatrix3x3::getIdentity(), from);
  const btTransform toT(btMatrix3x3::getIdentity(), to);
  btCollisionWorld::rayTestSingle(fromT, toT, const_cast<btCollisionObject*>(&object), shape, pose, collector);
}

// The record must hold an entry. The distance is in world units: fraction 0.25 of a ray 40 long
// gives 10.
RaycastHit MakeHit(const RayHitRecord& h, const btVector3& from, const btVector3& to, float length) {
  RaycastHit hit;
  hit.point = ToGlm(from.lerp(to, h.fraction));
  hit.normal = glm::normalize(ToGlm(h.normal));
  hit.distance = h.fraction * length;
  hit.collider = Handle<Collider>(h.entry->collider);
  // Triggers and meshes under a body are standalone objects, but Place still records their body,
  // so hits on them name the rigidbody as well.
  hit.rigidbody = h.entry->body ? Handle<Rigidbody>(h.entry->body->body) : Handle<Rigidbody>();
  hit.gameObject = Handle<GameObject>(&h.entry->collider->gameObject());
  return hit;
}

// The ray's ends, or false for a ray that cannot hit anything.
bool RayEnds(glm::vec3 origin, glm::vec3 direction, float maxDistance, btVector3& from, btVector3& to, float& length) {
  const float dirLength = glm::length(direction);
  length = std::min(maxDistance, PhysicsWorld::kMaxRayDistance);
  // Written as negated comparisons so that NaN is refused along with zero and negative values.
  if (!(dirLength > 1e-12f) || !(length > 0.0f)) return false;
  from = ToBt(origin);
  // The direction may have any length: (0,0,2) with a distance of 10 ends 10 units away, not 20.
  to = ToBt(origin + direction / dirLength * length);
  return true;
}
} // namespace

// Sorts the world's objects into those expected to stay put and the rest. Bodies have no
// standalone entry and count as moving, as does a static collider once SyncCollider has seen it
// move.
void PhysicsWorld::BuildRayGrid() const {
  rayFixed_.clear();
  rayMoving_.clear();
  const btCollisionObjectArray& objects = world_->getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i) {
    const ColliderEntry* e = StandaloneOf(objects[i]);
    (e && !e->mobile ? rayFixed_ : rayMoving_).push_back(objects[i]);
  }
  rayGrid_->Build(rayFixed_, rayMoving_);
  rayLayoutStale_ = false;
}

std::optional<RaycastHit> PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                                std::uint32_t layerMask, bool hitTriggers) const {
  btVector3 from, to;
  float length = 0.0f;
  if (!RayEnds(origin, direction, maxDistance, from, to, length)) return std::nullopt;
  RayCollector collector(layerMask, hitTriggers, false);
  // A changed layout forces a rebuild. If only poses changed, Refresh is tried first and the
  // rebuild follows only when it returns false. Doing this on demand means steps without a Raycast
  // pay nothing for the grid.
  if (rayLayoutStale_ || (rayMovingStale_ && !rayGrid_->Refresh())) BuildRayGrid();
  rayMovingStale_ = false;
  // The limit is a callback because it shrinks with each nearer hit. It is given in world units,
  // so the fraction is scaled by the ray's length.
  rayGrid_->Walk(
      from, to, length, [&] { return collector.m_closestHitFraction * length; },
      [&](const btCollisionObject& object) {
        if (collector.needsCollision(const_cast<btBroadphaseProxy*>(object.getBroadphaseHandle())))
          RayTestObject(object, from, to, collector);
      },
      [&](const btCollisionObject& object, btScalar fraction, const btVector3& normal) {
        // This callback receives a finished fraction and normal, so no shape test is needed, but
        // the layer and trigger filter still applies.
        if (fraction >= collector.m_closestHitFraction ||
            !collector.needsCollision(const_cast<btBroadphaseProxy*>(object.getBroadphaseHandle())))
          return;
        btCollisionWorld::LocalRayResult result(&object, nullptr, normal, fraction);
        collector.addSingleResult(result, true);
      });
  if (!collector.nearest.entry) return std::nullopt;
  return MakeHit(collector.nearest, from, to, length);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                                 std::uint32_t layerMask, bool hitTriggers) const {
  std::vector<RaycastHit> out;
  btVector3 from, to;
  float length = 0.0f;
  if (!RayEnds(origin, direction, maxDistance, from, to, length)) return out;
  RayCollector collector(layerMask, hitTriggers, true);
  // Goes through Bullet's own world test, not the ray grid, so neither stale flag matters here.
  world_->rayTest(from, to, collector);
  auto& hits = collector.hits;
  // One hit per collider (a mesh reports every triangle crossed): keep its nearest.
  std::sort(hits.begin(), hits.end(), [](const RayHitRecord& a, const RayHitRecord& b) {
    // Grouping by id puts a collider's hits side by side, nearest first, which std::unique needs
    // to keep the right one. A 0.6, B 0.3, A 0.2 becomes A 0.2, A 0.6, B 0.3, and then A 0.2, B
    // 0.3.
    return a.entry != b.entry ? a.entry->id < b.entry->id : a.fraction < b.fraction;
  });
  hits.erase(std::unique(hits.begin(), hits.end(),
                         [](const RayHitRecord& a, const RayHitRecord& b) { return a.entry == b.entry; }),
             hits.end());
  // The first sort ordered by id, so the survivors are sorted again to return them from near to
  // far.
  std::sort(hits.begin(), hits.end(),
            [](const RayHitRecord& a, const RayHitRecord& b) { return a.fraction < b.fraction; });
  out.reserve(hits.size());
  for (const RayHitRecord& h : hits) out.push_back(MakeHit(h, from, to, length));
  return out;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(glm::vec3 centre, float radius, std::uint32_t layerMask,
                                                   bool hitTriggers) const {
  std::vector<Collider*> out;
  // Also refuses a NaN radius, for which the comparison is false.
  if (!(radius > 0.0f)) return out;
  btSphereShape sphere(radius);
  // The probe is never added to the world, so it wakes nothing and leaves no pairs behind. It
  // points to the shape above, which must outlive the test.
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
