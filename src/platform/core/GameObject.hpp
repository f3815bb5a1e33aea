#pragma once
// A scene object: name, tag, active flag, a transform (its first component) and components.
// Objects are owned by their scene (or by the scene's template store) and referenced by
// weak handles; they are created and destroyed only through the scene.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Component.hpp"
#include "core/Handle.hpp"
#include "core/Value.hpp"

namespace sp {

class Scene;
class Transform;

class GameObject : public Identity {
public:
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject() override;

  [[nodiscard]] const std::string& name() const { return name_; }
  void SetName(std::string name);
  [[nodiscard]] const std::string& tag() const { return tag_; }
  // Change the tag; the scene's tag index follows.
  void SetTag(std::string tag);
  // A physics layer number (0..31), read by the physics and ray casts.
  [[nodiscard]] int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  // The object's own active flag.
  [[nodiscard]] bool activeSelf() const { return activeSelf_; }
  // Active and every ancestor active (a template is never active in the hierarchy).
  [[nodiscard]] bool activeInHierarchy() const { return activeInHierarchy_; }
  // Set the own flag; components wake, enable or disable as the hierarchy state changes.
  void SetActive(bool on);

  [[nodiscard]] Transform& transform() const { return *transform_; }
  [[nodiscard]] Scene& scene() const { return *scene_; }
  [[nodiscard]] bool IsTemplate() const { return template_; }
  // Marked for removal at the end of this frame (or already being removed).
  [[nodiscard]] bool IsDestroying() const { return destroying_; }
  // Order of creation within the run; finds and the console list objects in this order.
  [[nodiscard]] std::uint64_t Serial() const { return serial_; }

  // Add a component; on an active object outside a build batch it wakes at once.
  template <class T, class... A>
  T& AddComponent(A&&... args) {
    auto owned = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *owned;
    Attach(std::move(owned));
    return ref;
  }
  // The first component of type T (or derived), or null.
  template <class T>
  [[nodiscard]] T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
    return nullptr;
  }
  // Every component of type T (or derived).
  template <class T>
  [[nodiscard]] std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
    return out;
  }
  // The first T on this object or a descendant, depth first; inactive ones only if asked.
  template <class T>
  [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const;
  // Every T on this object and its descendants, depth first.
  template <class T>
  [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // The first T on this object or an ancestor.
  template <class T>
  [[nodiscard]] T* GetComponentInParent() const;
  // The first component of the reflected type (or one derived from it) on this object or an
  // ancestor: how a lower layer finds a component whose header it must not include.
  [[nodiscard]] Component* GetComponentInParent(const TypeInfo& type) const;
  // The components in order (the transform first).
  [[nodiscard]] const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  // Deliver a named message to every component here that declares it (enabled or not).
  void SendMessage(std::string_view name, const Value& arg = {}) const;
  // Deliver to this object, then to each ancestor in turn.
  void SendMessageUpwards(std::string_view name, const Value& arg = {}) const;

private:
  friend class Scene;
  friend class Component;
  friend class Transform;
  GameObject(Scene& scene, std::string name, bool isTemplate);

  void Attach(std::unique_ptr<Component> c);
  // Recompute activeInHierarchy for this subtree and run the matching hooks.
  void RefreshActive(bool parentActive);

  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool template_ = false;
  bool destroying_ = false;
  bool persistent_ = false;
  // Whether the scene's tag index holds this object (it holds findable objects only).
  bool inTagIndex_ = false;
  std::uint64_t serial_ = 0;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
};

} // namespace sp

#include "core/Transform.hpp"

namespace sp {

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_ && !template_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (Transform* child : transform_->Children())
    if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy_ && !template_) return out;
  for (T* t : GetComponents<T>()) out.push_back(t);
  for (Transform* child : transform_->Children())
    for (T* t : child->gameObject().GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* o = this; o; o = o->transform_->Parent() ? &o->transform_->Parent()->gameObject() : nullptr)
    if (T* t = o->GetComponent<T>()) return t;
  return nullptr;
}

} // namespace sp
