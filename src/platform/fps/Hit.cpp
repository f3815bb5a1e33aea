/*
 * Carries one hit from the struck object up to the topmost parent and tallies what the receivers
 * made of it. DeliverHit makes the walk with the typed record; DeliverHitAs picks between that
 * walk and a plain named message carrying just the amount. WholePoints turns a fractional amount
 * into an int.
 */
#include "fps/Hit.hpp"

#include <cmath>
#include <limits>
#include <vector>

#include "core/GameObject.hpp"
#include "core/Transform.hpp"

namespace sp::fps {

Delivery DeliverHit(GameObject& target, const Hit& hit) {
  Delivery out;
  const std::string_view named = hit.kind == DamageKind::Blast ? kBlastMessage : kDamageMessage;
  Handle<GameObject> next(&target);
  while (GameObject* o = next.Get()) {
    Transform* parent = o->transform().Parent();
    // The parent is noted before any receiver runs, because a receiver may destroy this object and
    // the climb must still go on.
    Handle<GameObject> up(parent ? &parent->gameObject() : nullptr);
    // Handles, not pointers: a receiver's death may remove its neighbours.
    std::vector<Handle<Component>> receivers;
    for (Component* c : o->GetComponents<Component>())
      if (dynamic_cast<Damageable*>(c) || c->Type().FindOp(named)) receivers.emplace_back(c);
    for (auto& h : receivers) {
      Component* c = h.Get();
      if (!c) continue;
      if (auto* d = dynamic_cast<Damageable*>(c)) {
        const HitResult r = d->TakeHit(hit);
        if (r != HitResult::Ignored) ++out.taken;
        if (r == HitResult::Killed) out.killed = true;
      } else if (const OpInfo* op = c->Type().FindOp(named); op && op->arity == 1) {
        CallResult r = op->invoke(*c, {Value(hit.amount)});
        // A call that failed does not count as taken.
        if (!r.error.empty()) continue;
        if (r.routine.Valid()) c->StartRoutine(std::move(r.routine));
        ++out.taken;
      }
    }
    next = up;
  }
  return out;
}

Delivery DeliverHitAs(GameObject& target, const Hit& hit, std::string_view message) {
  if (message == kDamageMessage) return DeliverHit(target, hit);
  target.SendMessageUpwards(message, Value(hit.amount));
  return {};
}

int WholePoints(float amount) {
  if (std::isnan(amount)) return 0;
  const double t = std::trunc(static_cast<double>(amount));
  // Limits are compared as doubles, before the cast, since casting an out-of-range value is
  // undefined: 3.9 gives 3, 3e9 gives 2147483647.
  if (t >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (t <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(t);
}

} // namespace sp::fps
