#pragma once
// A scene owns its objects and its templates. It keeps the indexes the game searches every
// frame (by tag, by name), the per-frame component lists, the queue of pending starts and the
// removals posted for the end of the frame.

#include <cstdint>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/GameObject.hpp"

namespace sp {

class Engine;

class Scene {
public:
  Scene(Engine& engine, int index, std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  [[nodiscard]] int index() const { return index_; }
  [[nodiscard]] const std::string& name() const { return name_; }
  [[nodiscard]] Engine& engine() const { return engine_; }

  // --- Creating ---
  // A new active object, at the root or under a parent (under a template: part of the template).
  GameObject& CreateObject(std::string name, Transform* parent = nullptr);
  // A new template object (outside the scene, never active), at the root or under a template.
  GameObject& CreateTemplate(std::string name, Transform* parent = nullptr);
  // Clone an object tree (a template or a live object) into the scene. References inside the
  // tree point at the copy; references outside stay as they are. It wakes once whole.
  GameObject& Instantiate(const GameObject& source, Transform* parent = nullptr);
  GameObject& Instantiate(const GameObject& source, glm::vec3 position, glm::quat rotation,
                          Transform* parent = nullptr);

  // --- Removing ---
  // Remove the object and its children after `delay` seconds of scaled time, at the end of
  // that frame (delay 0: the end of this frame).
  void Destroy(GameObject& object, double delay = 0);
  // Remove one component at the end of this frame (not the transform).
  void Destroy(Component& component);
  // Keep a root object (and its children) when another scene loads. A template root is kept
  // the same way: it goes over to the next scene as a template.
  void DontDestroyOnLoad(GameObject& object);

  // --- Finding (active objects only, creation order) ---
  [[nodiscard]] GameObject* Find(std::string_view name) const;
  [[nodiscard]] GameObject* FindWithTag(std::string_view tag) const;
  [[nodiscard]] std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  // Visit active objects with the tag without building a list.
  void ForEachWithTag(std::string_view tag, const std::function<void(GameObject&)>& fn) const;
  [[nodiscard]] std::size_t CountWithTag(std::string_view tag) const;
  [[nodiscard]] std::size_t CountWithName(std::string_view name) const;
  // The first live component of type T on an active object, in creation order.
  template <class T>
  [[nodiscard]] T* FindObjectOfType() const {
    for (const auto& o : objects_)
      if (o->activeInHierarchy() && !o->IsDestroying())
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  template <class T>
  [[nodiscard]] std::vector<T*> FindObjectsOfType() const {
    std::vector<T*> out;
    for (const auto& o : objects_)
      if (o->activeInHierarchy() && !o->IsDestroying())
        for (T* t : o->GetComponents<T>()) out.push_back(t);
    return out;
  }

  // Every object of the scene (templates excluded), in creation order.
  [[nodiscard]] const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects_; }
  // Root objects in creation order.
  [[nodiscard]] std::vector<GameObject*> Roots() const;
  // Template roots in creation order.
  [[nodiscard]] std::vector<GameObject*> TemplateRoots() const;

  // --- Build batches: components created inside wake together when the batch ends ---
  void BeginBatch();
  void EndBatch();

  // --- Frame steps, called by the engine ---
  void RunPendingStarts();
  void RunFixedUpdate();
  void RunUpdate();
  void RunLateUpdate();
  // Carry out removals that are due; answers whether anything was removed.
  bool FlushDestroys();
  // Remove every object (scene unload); persistent roots are handed back instead.
  std::vector<std::unique_ptr<GameObject>> TearDown();
  // Take in persistent objects from the previous scene.
  void Adopt(std::vector<std::unique_ptr<GameObject>> objects);
  // Hand over the templates kept across scene loads (before TearDown), whole trees in order.
  std::vector<std::unique_ptr<GameObject>> TakePersistentTemplates();
  // Take in the templates kept from the previous scene.
  void AdoptTemplates(std::vector<std::unique_ptr<GameObject>> templates);
  // Tell every woken component that the application paused or resumed.
  void BroadcastPause(bool paused);

  // Number of components on each per-frame list (for tests and benchmarks).
  [[nodiscard]] std::size_t UpdateListSize() const { return update_.size(); }

private:
  friend class GameObject;
  friend class Component;
  friend class Transform;

  GameObject& NewObject(std::string name, Transform* parent, bool isTemplate);
  // Puts the object into the tag index or takes it out, as its findability now says.
  void SyncTagIndex(GameObject& o);
  void IndexTag(GameObject& o);
  void UnindexTag(GameObject& o);
  void IndexName(GameObject& o);
  void UnindexName(GameObject& o);
  // Lifecycle of one component whose object just became (or is) active in the hierarchy.
  void WakeComponent(Component& c);
  void EnableComponent(Component& c);
  void DisableComponent(Component& c);
  void QueueStart(Component& c);
  void AddToLists(Component& c);
  void RemoveFromLists(Component& c);
  // Components created while a batch is open wait here.
  [[nodiscard]] bool Batching() const { return batchDepth_ > 0; }
  void MarkDestroying(GameObject& o);
  template <class Fn>
  static void RunList(const std::vector<Component*>& list, Fn&& hook);
  // Run the removal hooks of a marked tree and detach it; its objects go on `removed`.
  void DestroyNow(GameObject& o, std::vector<GameObject*>& removed);
  // Drop removed objects from the tag and name indexes.
  void PurgeIndexes(const std::vector<GameObject*>& removed);
  GameObject& CloneTree(const GameObject& src, Transform* parent, std::unordered_map<std::uint64_t, Identity*>& map,
                        std::vector<Component*>& cloned);

  Engine& engine_;
  int index_;
  std::string name_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<std::unique_ptr<GameObject>> templates_;
  // Looked up with string_views every frame: a transparent hash avoids building strings.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
  };
  // Buckets in creation order (by serial), so a find answers the first created.
  using ObjectIndex = std::unordered_map<std::string, std::vector<GameObject*>, NameHash, std::equal_to<>>;
  // Only findable objects (active in the hierarchy, not being removed), kept up to date as
  // they switch on and off: a find by tag costs the same however many tagged objects are
  // switched off (each soldier hides the muzzle flash it takes). Each bucket is a vector
  // sorted by serial, so a find of all copies one block of memory.
  using FindableIndex = ObjectIndex;
  FindableIndex byTag_;
  ObjectIndex byName_;
  std::vector<Component*> update_, fixed_, late_;
  std::vector<Handle<Component>> pendingStarts_;
  int batchDepth_ = 0;
  std::vector<GameObject*> batchObjects_;
  struct TimedDestroy {
    Handle<GameObject> object;
    double due;
  };
  std::vector<TimedDestroy> timedDestroys_;
  std::vector<Handle<GameObject>> destroyNow_;
  std::vector<Handle<Component>> componentDestroys_;
};

} // namespace sp
