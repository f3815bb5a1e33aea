/*
 * Reduces Bullet's contact manifolds to one sorted list of collider-id pairs per step and compares
 * it with the previous step's list to find the new ones. Collect does this and appends to begun_,
 * where entries wait until TakeBegun empties it. Deliver uses no tracker state: it works on the
 * list it is given and resolves the handles again before each callback, as an earlier handler may
 * have removed something. previous_ has to stay sorted, because Collect looks pairs up in it by
 * binary search.
 */
#include "physics/ContactTracker.hpp"

#include <algorithm>

#include "core/GameObject.hpp"
#include "physics/Collision.hpp"
#include "physics/PhysicsEntries.hpp"
#include "physics/Rigidbody.hpp"

namespace sp {

namespace {
// Manifold points closer than this count as touching; Bullet keeps points a little apart too.
constexpr float kTouchDistance = 0.01f;

Handle<Rigidbody> BodyHandle(const ColliderEntry& e) {
  return e.body ? Handle<Rigidbody>(e.body->body) : Handle<Rigidbody>();
}

// Components that hear about a collider's contacts: its object's, then its body object's.
void Receivers(const Collider& self, std::vector<Handle<Component>>& out) {
  out.clear();
  GameObject& own = self.gameObject();
  for (Component* c : own.GetComponents<Component>()) out.emplace_back(c);
  // The body's object is skipped when it is the collider's own, or its components would hear about
  // the contact twice.
  if (Rigidbody* body = self.attachedRigidbody(); body && &body->gameObject() != &own)
    for (Component* c : body->gameObject().GetComponents<Component>()) out.emplace_back(c);
}

void DeliverSide(const ContactTracker::Begin& e, bool sideA, std::vector<Handle<Component>>& receivers) {
  const Handle<Collider>& selfHandle = sideA ? e.a : e.b;
  const Handle<Collider>& otherHandle = sideA ? e.b : e.a;
  Collider* self = selfHandle.Get();
  Collider* other = otherHandle.Get();
  // A collider switched off or removed by an earlier handler of this step reports nothing more.
  if (!self || !other || !self->IsInWorld() || !other->IsInWorld()) return;
  Receivers(*self, receivers);
  Collision collision;
  collision.gameObject = Handle<GameObject>(&other->gameObject());
  collision.collider = otherHandle;
  collision.rigidbody = sideA ? e.bodyB : e.bodyA;
  collision.point = e.point;
  // The stored vectors are from A's side, so B gets them negated: a normalTowardA of (0, 1, 0)
  // reaches B as (0, -1, 0).
  collision.normal = sideA ? e.normalTowardA : -e.normalTowardA;
  collision.relativeVelocity = sideA ? e.velocityBMinusA : -e.velocityBMinusA;
  for (const Handle<Component>& h : receivers) {
    Component* c = h.Get();
    Collider* o = otherHandle.Get();
    // With either collider gone there is nothing left to report, so the side ends; a lost or
    // inactive receiver below only loses its own call.
    if (!o || !selfHandle.Get()) return;
    if (!c || !c->gameObject().activeInHierarchy()) continue;
    if (e.trigger) c->OnTriggerEnter(*o);
    else c->OnCollisionEnter(collision);
  }
}
} // namespace

void ContactTracker::Collect(btDispatcher& dispatcher) {
  current_.clear();
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (points == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    // A manifold's points nearly always belong to one pair of colliders (a body's compound
    // can make several): keep each pair's deepest point of this manifold.
    const std::size_t first = current_.size();
    for (int j = 0; j < points; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      const float distance = pt.getDistance();
      if (distance > kTouchDistance) continue;
      ColliderEntry* e0 = ColliderAt(o0, pt.m_index0);
      ColliderEntry* e1 = ColliderAt(o1, pt.m_index1);
      if (!e0 || !e1 || e0 == e1) continue;
      const bool swapped = e1->id < e0->id;
      // The lower id goes first, so a pair has the same key whichever way round Bullet stores it.
      // Ids 9 and 4 give the key {4, 9} with swapped set, and a is then e1.
      const Pair key = swapped ? Pair{e1->id, e0->id} : Pair{e0->id, e1->id};
      // Only this manifold's touches are searched. The same pair from another manifold gets its
      // own entry and is merged after the sort.
      auto same = std::find_if(current_.begin() + static_cast<std::ptrdiff_t>(first), current_.end(),
                               [&](const Touch& t) { return t.key == key; });
      if (same == current_.end()) {
        Touch t;
        t.key = key;
        t.distance = distance;
        t.a = swapped ? e1 : e0;
        t.b = swapped ? e0 : e1;
        t.manifold = m;
        t.point = j;
        t.swapped = swapped;
        current_.push_back(t);
      } else if (distance < same->distance) {
        same->distance = distance;
        same->point = j;
      }
    }
  }
  // One entry per pair, its deepest point first.
  std::sort(current_.begin(), current_.end(),
            [](const Touch& x, const Touch& y) { return x.key != y.key ? x.key < y.key : x.distance < y.distance; });
  next_.clear();
  for (std::size_t i = 0; i < current_.size(); ++i) {
    const Touch& t = current_[i];
    if (i > 0 && current_[i - 1].key == t.key) continue;
    next_.push_back(t.key);
    // The key is already in next_, so a pair that goes on touching stays known without being
    // reported again.
    if (std::binary_search(previous_.begin(), previous_.end(), t.key)) continue;
    const btManifoldPoint& pt = t.manifold->getContactPoint(t.point);
    const btVector3 point = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
    // Bullet's normal points from object 1 toward object 0.
    const btVector3 v0 = PointVelocity(OwnerBody(t.manifold->getBody0()), point);
    const btVector3 v1 = PointVelocity(OwnerBody(t.manifold->getBody1()), point);
    Begin b;
    b.trigger = t.a->trigger || t.b->trigger;
    b.a = Handle<Collider>(t.a->collider);
    b.b = Handle<Collider>(t.b->collider);
    b.bodyA = BodyHandle(*t.a);
    b.bodyB = BodyHandle(*t.b);
    b.point = ToGlm(point);
    // The normal points toward object 0, which is b when swapped, hence the sign change.
    b.normalTowardA = t.swapped ? -ToGlm(pt.m_normalWorldOnB) : ToGlm(pt.m_normalWorldOnB);
    b.velocityBMinusA = t.swapped ? ToGlm(v0 - v1) : ToGlm(v1 - v0);
    begun_.push_back(b);
  }
  previous_.swap(next_);
}

std::vector<ContactTracker::Begin> ContactTracker::TakeBegun() {
  std::vector<Begin> out;
  out.swap(begun_);
  return out;
}

void ContactTracker::Forget(std::uint64_t colliderId) {
  // Erasing keeps the remaining pairs in order, so the binary search still holds. Entries waiting
  // in begun_ stay, and DeliverSide checks them later.
  std::erase_if(previous_, [colliderId](const Pair& p) { return p.a == colliderId || p.b == colliderId; });
}

void ContactTracker::Deliver(const std::vector<Begin>& begun) {
  std::vector<Handle<Component>> receivers;
  for (const Begin& e : begun) {
    DeliverSide(e, true, receivers);
    DeliverSide(e, false, receivers);
  }
}

} // namespace sp
