/*
 * Carries an object's name, tag and active state, and the components and messages that hang on it.
 * State changes run downwards: SetActive stores the object's own flag and RefreshActive carries
 * the result through the subtree, waking, enabling or disabling components through the scene.
 * Messages go to one object's components, or up the chain of ancestors. Templates take plain field
 * changes and skip the scene's indexes, lists and hooks.
 */
#include "core/GameObject.hpp"

#include "core/DebugLog.hpp"
#include "core/Engine.hpp"
#include "core/Scene.hpp"

namespace sp {

GameObject::GameObject(Scene& scene, std::string name, bool isTemplate)
    : scene_(&scene), name_(std::move(name)), template_(isTemplate) {}

GameObject::~GameObject() = default;

void GameObject::SetName(std::string name) {
  if (template_) {
    name_ = std::move(name);
    return;
  }
  // Taken out while it still has the old name and put back under the new one, so the index never
  // sees a name that changed beneath it.
  scene_->UnindexName(*this);
  name_ = std::move(name);
  scene_->IndexName(*this);
}

void GameObject::SetTag(std::string tag) {
  if (template_) {
    tag_ = std::move(tag);
    return;
  }
  scene_->UnindexTag(*this);
  tag_ = std::move(tag);
  scene_->IndexTag(*this);
}

void GameObject::SetActive(bool on) {
  if (activeSelf_ == on) return;
  activeSelf_ = on;
  if (template_) return;
  Transform* parent = transform_->Parent();
  // A root counts as having an active parent. Switching on a child of an inactive parent sets
  // activeSelf_ alone: the hierarchy state stays false and no hook runs.
  RefreshActive(parent ? parent->gameObject().activeInHierarchy_ : true);
}

void GameObject::RefreshActive(bool parentActive) {
  const bool now = !template_ && activeSelf_ && parentActive;
  // Descendants depend on this object only through activeInHierarchy_, so an unchanged value ends
  // the walk for the whole subtree.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  scene_->SyncTagIndex(*this);
  // Hooks may add components or flip this object again; walk by index and stop if the
  // state changed under us (the nested call has then done the rest).
  for (std::size_t i = 0; i < components_.size() && activeInHierarchy_ == now; ++i) {
    Component& c = *components_[i];
    if (c.destroyed_) continue;
    if (now) {
      if (!c.awoken_) {
        // During a batch, a component that has not woken is left asleep; Attach has queued its
        // object in batchObjects_.
        if (!scene_->Batching()) scene_->WakeComponent(c);
      } else if (c.enabled_) {
        scene_->EnableComponent(c);
      }
    } else {
      scene_->DisableComponent(c);
      scene_->engine().scheduler().StopAll(c);
    }
  }
  if (activeInHierarchy_ != now) return;
  // Copied, because hooks run by the children may change the list during the loop.
  const std::vector<Transform*> children = transform_->Children();
  // Passes the member rather than `now`, so if a child's hook flips this object, the remaining
  // children get the current state.
  for (Transform* child : children) child->gameObject().RefreshActive(activeInHierarchy_);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  c->object_ = this;
  // Taken before the move, which leaves `c` null.
  Component& ref = *c;
  components_.push_back(std::move(c));
  if (template_) return;
  scene_->AddToLists(ref);
  if (scene_->Batching()) {
    scene_->batchObjects_.push_back(this);
    return;
  }
  if (activeInHierarchy_) scene_->WakeComponent(ref);
}

void GameObject::SendMessage(std::string_view name, const Value& arg) const {
  // Snapshot: a receiver may add components to this object.
  std::vector<Handle<Component>> receivers;
  for (const auto& c : components_)
    if (!c->destroyed_ && c->Type().FindOp(name)) receivers.emplace_back(c.get());
  // An earlier receiver may have destroyed a later one; its handle then reads null. A refused or
  // failing receiver is logged and the rest still get the message.
  for (auto& h : receivers) {
    Component* c = h.Get();
    if (!c) continue;
    const OpInfo* op = c->Type().FindOp(name);
    ValueList args;
    if (op->arity == 1) {
      if (arg.IsNull()) {
        LogWarning("message \"{}\" to {} needs an argument", name, c->Type().name);
        continue;
      }
      args.push_back(arg);
    } else if (op->arity > 1) {
      LogWarning("message \"{}\": {} takes {} arguments", name, c->Type().name, op->arity);
      continue;
    }
    CallResult r = op->invoke(*c, args);
    if (!r.error.empty()) LogWarning("message \"{}\" to {}: {}", name, c->Type().name, r.error);
    else if (r.routine.Valid()) c->StartRoutine(std::move(r.routine));
  }
}

void GameObject::SendMessageUpwards(std::string_view name, const Value& arg) const {
  Handle<GameObject> next(const_cast<GameObject*>(this));
  while (GameObject* o = next.Get()) {
    Transform* parent = o->transform_->Parent();
    // The parent is noted before delivery, so a receiver that moves the object does not alter the
    // next stop; if that parent is destroyed meanwhile, the walk ends.
    Handle<GameObject> up(parent ? &parent->gameObject() : nullptr);
    o->SendMessage(name, arg);
    next = up;
  }
}

Component* GameObject::GetComponentInParent(const TypeInfo& type) const {
  for (const GameObject* o = this; o; o = o->transform_->Parent() ? &o->transform_->Parent()->gameObject() : nullptr)
    for (const auto& c : o->components_)
      if (!c->destroyed_ && c->Type().Is(type)) return c.get();
  return nullptr;
}

// --- reflection helpers declared in Reflection.hpp ---
namespace refs {
GameObject* ObjectOf(const ObjectRef& r) {
  // The component decides when it is alive; otherwise the object handle is used.
  if (Component* c = r.component.Get()) return &c->gameObject();
  return r.object.Get();
}
Transform* TransformOf(GameObject* o) { return o ? &o->transform() : nullptr; }
Component* ComponentOf(const ObjectRef& r) { return r.component.Get(); }
Component* FindComponent(GameObject* o, const std::function<bool(Component*)>& pred) {
  if (!o) return nullptr;
  // Components already marked destroyed are passed to `pred` too.
  for (const auto& c : o->Components())
    if (pred(c.get())) return c.get();
  return nullptr;
}
ObjectRef RefTo(GameObject* o) { return {Handle<GameObject>(o), {}}; }
ObjectRef RefTo(Component* c) {
  if (!c) return {};
  return {Handle<GameObject>(&c->gameObject()), Handle<Component>(c)};
}
} // namespace refs

} // namespace sp
