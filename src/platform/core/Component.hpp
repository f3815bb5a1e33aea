#pragma once
// The base of every component. The engine calls the hooks below; a component overrides only
// the ones it needs, and only those that it overrides put it on the per-frame lists.

#include <string>
#include <string_view>

#include "core/Handle.hpp"
#include "core/Reflection.hpp"
#include "core/Routine.hpp"
#include "core/Value.hpp"

namespace sp {

class Collider;
class Engine;
class GameObject;
class Scene;
class Transform;
struct Collision;

// Identifies one started routine, for stopping it alone.
struct RoutineId {
  std::uint64_t value = 0;
};

class Component : public Identity {
public:
  Component() = default;
  // A copy is a detached, fresh component with the same field values (used by cloning).
  Component(const Component& other) : Identity(other), enabled_(other.enabled_) {}
  Component& operator=(const Component&) = delete;
  ~Component() override = default;

  // --- Lifecycle hooks, in the order the engine calls them ---
  // Once, when the component exists on an object active in the hierarchy (or when its object
  // first becomes active). Other components of the same batch may not have woken yet.
  virtual void Awake() {}
  // Each time it becomes enabled while its object is active; after Awake.
  virtual void OnEnable() {}
  // Once, at the start of the first frame step after it became enabled and active; never
  // inside the code that created or activated it. Every Awake of its batch has run.
  virtual void Start() {}
  // Every fixed step (0.02 s of scaled time), before the physics step.
  virtual void FixedUpdate() {}
  // Every frame, after input and before routines and delayed calls.
  virtual void Update() {}
  // Every frame, after routines and delayed calls.
  virtual void LateUpdate() {}
  // Each time it stops being enabled and active (disabled, deactivated or destroyed).
  virtual void OnDisable() {}
  // Once, when it is destroyed at the end of a frame, if it ever woke.
  virtual void OnDestroy() {}
  // When the application goes to the background (true) or comes back (false).
  virtual void OnApplicationPause(bool paused) {}
  // After a physics step, once when a contact of this object's colliders with another
  // collider begins (again only after they have separated).
  virtual void OnCollisionEnter(const Collision& collision) {}
  // After a physics step, once when another collider enters a trigger of this object.
  virtual void OnTriggerEnter(Collider& other) {}

  // --- Reflection and cloning ---
  // The reflected type of this component.
  [[nodiscard]] virtual const TypeInfo& Type() const = 0;
  // A detached copy with the same field values (references not yet remapped).
  [[nodiscard]] virtual std::unique_ptr<Component> CloneDetached() const = 0;

  // --- Where it lives ---
  [[nodiscard]] GameObject& gameObject() const { return *object_; }
  [[nodiscard]] Transform& transform() const;
  [[nodiscard]] Scene& scene() const;
  [[nodiscard]] Engine& engine() const;

  // --- Enabled state ---
  [[nodiscard]] bool enabled() const { return enabled_; }
  // Switch the component on or off; off stops Update/FixedUpdate, not routines or calls.
  void SetEnabled(bool on);
  // Enabled and on an object active in the hierarchy.
  [[nodiscard]] bool isActiveAndEnabled() const;
  [[nodiscard]] bool HasStarted() const { return started_; }

  // --- Delayed calls by name (this component's own operations) ---
  // Call the operation after the delay in scaled time.
  void Invoke(std::string_view op, double delay);
  // Call the operation after the delay in real time.
  void InvokeRealtime(std::string_view op, double delay);
  // Call the operation after the delay and then every period seconds of scaled time.
  void InvokeRepeating(std::string_view op, double delay, double period);
  // Cancel this component's pending calls of the operation.
  void CancelInvoke(std::string_view op);
  // Cancel all of this component's pending calls.
  void CancelInvoke();
  // Whether a call of the operation is pending.
  [[nodiscard]] bool IsInvoking(std::string_view op) const;
  // The same, for operations declared by a message name without an argument.
  void Invoke(const Message<>& op, double delay) { Invoke(op.name, delay); }
  void InvokeRealtime(const Message<>& op, double delay) { InvokeRealtime(op.name, delay); }
  void InvokeRepeating(const Message<>& op, double delay, double period) { InvokeRepeating(op.name, delay, period); }
  void CancelInvoke(const Message<>& op) { CancelInvoke(op.name); }
  [[nodiscard]] bool IsInvoking(const Message<>& op) const { return IsInvoking(op.name); }

  // --- Routines ---
  // Start a routine owned by this component; its first segment runs now.
  RoutineId StartRoutine(Routine routine);
  // Start a routine declared by name; an unknown name starts nothing and logs one line.
  RoutineId StartRoutine(std::string_view op);
  // The same for a routine declared by a message name without an argument.
  RoutineId StartRoutine(const Message<>& op) { return StartRoutine(op.name); }
  // Stop one routine.
  void StopRoutine(RoutineId id);
  // Stop every routine of this component.
  void StopAllRoutines();

  // --- Named messages ---
  // Deliver to every component of this object and its ancestors that declares the name.
  void SendMessageUpwards(std::string_view name, const Value& arg = {}) const;

private:
  friend class GameObject;
  friend class Scene;

  GameObject* object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool enabledCalled_ = false; // OnEnable ran and OnDisable has not yet
  bool destroyed_ = false;
  // Slots in the scene's per-frame lists (npos when absent).
  std::size_t updateSlot_ = static_cast<std::size_t>(-1);
  std::size_t fixedSlot_ = static_cast<std::size_t>(-1);
  std::size_t lateSlot_ = static_cast<std::size_t>(-1);

protected:
  // Which per-frame hooks the concrete type overrides (set by ComponentOf).
  struct Hooks {
    bool update = false, fixedUpdate = false, lateUpdate = false;
  };
  [[nodiscard]] virtual Hooks OverriddenHooks() const { return {}; }
};

// Base for concrete component types: T::Reflect(TypeBuilder<T>&) fills the type's table, and
// the type registers itself by name. Base is Component or a framework component T extends.
template <class T, class Base = Component>
class ComponentOf : public Base {
public:
  ComponentOf() { (void)registered_; }
  ComponentOf(const ComponentOf& o) : Base(o) { (void)registered_; }

  // The reflected table of T.
  static const TypeInfo& StaticType() {
    static const TypeInfo info = [] {
      TypeInfo t;
      t.name = T::kTypeName;
      if constexpr (!std::is_same_v<Base, Component>) t.base = &Base::StaticType();
      TypeBuilder<T> b(t);
      T::Reflect(b);
      t.Index();
      return t;
    }();
    return info;
  }
  [[nodiscard]] const TypeInfo& Type() const override { return StaticType(); }
  [[nodiscard]] std::unique_ptr<Component> CloneDetached() const override {
    return std::make_unique<T>(static_cast<const T&>(*this));
  }

protected:
  [[nodiscard]] Component::Hooks OverriddenHooks() const override {
    // A hook counts as overridden when T (or a base between T and Component) declares it.
    return {!std::is_same_v<decltype(&T::Update), void (Component::*)()>,
            !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>,
            !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>};
  }

private:
  static inline const bool registered_ = (TypeRegistry::Add(&StaticType()), true);
};

} // namespace sp
