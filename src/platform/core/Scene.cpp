/*
 * Owns a scene's live objects and templates, and drives live components from creation through
 * waking, starting and per-frame hooks to removal. Creation goes through NewObject, and objects
 * made inside a batch are woken when the outermost EndBatch runs, in creation order. Waking
 * enables a component and queues its Start; the Run passes then skip anything not yet started.
 * Removal is requested through Destroy and carried out by FlushDestroys, which has to run outside
 * those passes because it reorders their lists. Tag and name indexes, sorted by serial, answer
 * searches. Persistent objects leave through TearDown and enter the next scene through Adopt.
 */
#include "core/Scene.hpp"

#include <algorithm>
#include <unordered_set>

#include "core/DebugLog.hpp"
#include "core/Engine.hpp"

namespace sp {

namespace {
constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);
std::uint64_t gNextSerial = 1; // creation order across the whole run

// Inserting in serial order instead of appending matters because an older object can arrive late,
// for instance when it is switched back on or adopted from another scene. With serials 3 and 9 in
// the bucket, serial 5 lands between them, and searches still answer the earliest created object
// first.
void InsertBySerial(std::vector<GameObject*>& bucket, GameObject* o) {
  auto at = std::lower_bound(bucket.begin(), bucket.end(), o,
                             [](const GameObject* a, const GameObject* b) { return a->Serial() < b->Serial(); });
  bucket.insert(at, o);
}
} // namespace

Scene::Scene(Engine& engine, int index, std::string name) : engine_(engine), index_(index), name_(std::move(name)) {}

Scene::~Scene() {
  // Normally torn down by the engine first; this only frees memory without hooks.
  objects_.clear();
  templates_.clear();
}

// --- creating ---

GameObject& Scene::NewObject(std::string name, Transform* parent, bool isTemplate) {
  if (parent && parent->gameObject().IsTemplate() != isTemplate) {
    LogWarning("\"{}\": a {} cannot go under a {}; placed at the root", name, isTemplate ? "template" : "scene object",
               isTemplate ? "scene object" : "template");
    parent = nullptr;
  }
  // The local unique_ptr owns the object until it moves into templates_ or objects_ below; the
  // reference stays good because the move does not relocate the object itself.
  std::unique_ptr<GameObject> owned(new GameObject(*this, std::move(name), isTemplate));
  GameObject& o = *owned;
  o.serial_ = gNextSerial++;
  auto t = std::make_unique<Transform>();
  t->object_ = &o;
  // The transform counts as woken and started from birth, so EndBatch passes over it. It is also
  // pushed first, and CloneTree relies on it sitting at index 0.
  t->awoken_ = t->started_ = true;
  o.transform_ = t.get();
  o.components_.push_back(std::move(t));
  if (parent) {
    o.transform_->parent_ = parent;
    parent->children_.push_back(o.transform_);
  }
  // Must be settled before IndexTag below, which reads it to decide whether the object can be
  // found. A template is inactive whatever its parent is.
  o.activeInHierarchy_ = !isTemplate && (parent ? parent->gameObject().activeInHierarchy() : true);
  if (isTemplate) {
    templates_.push_back(std::move(owned));
  } else {
    objects_.push_back(std::move(owned));
    IndexTag(o);
    IndexName(o);
    if (Batching()) batchObjects_.push_back(&o);
  }
  return o;
}

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
  // Under a template the new object is part of that template: a live object there would never
  // be active and would not be copied with it.
  const bool underTemplate = parent && parent->gameObject().IsTemplate();
  return NewObject(std::move(name), parent, underTemplate);
}
GameObject& Scene::CreateTemplate(std::string name, Transform* parent) {
  return NewObject(std::move(name), parent, true);
}

// Copies one object and then its children, depth first. It fills map with source key to copy and
// cloned with the new components, but leaves their references pointing at the originals;
// Instantiate redirects those once the whole tree exists.
GameObject& Scene::CloneTree(const GameObject& src, Transform* parent,
                             std::unordered_map<std::uint64_t, Identity*>& map, std::vector<Component*>& cloned) {
  GameObject& dst = NewObject(src.name_, parent, false);
  dst.SetTag(src.tag_);
  dst.layer_ = src.layer_;
  dst.activeSelf_ = src.activeSelf_;
  // NewObject assumed the object itself was switched on. A source with activeSelf_ false was
  // therefore indexed by tag as findable, and the sync below takes the copy out again.
  dst.activeInHierarchy_ = dst.activeSelf_ && (parent ? parent->gameObject().activeInHierarchy() : true);
  SyncTagIndex(dst);
  map[src.Key().Packed()] = &dst;
  map[src.transform_->Key().Packed()] = dst.transform_;
  dst.transform_->localPosition_ = src.transform_->localPosition_;
  dst.transform_->localRotation_ = src.transform_->localRotation_;
  dst.transform_->localScale_ = src.transform_->localScale_;
  // The three local values were written straight into the fields, so the transform has to be told
  // that they changed.
  dst.transform_->MarkDirty();
  // Starts at 1 because index 0 is the transform, which NewObject already made for the copy.
  for (std::size_t i = 1; i < src.components_.size(); ++i) {
    const Component& c = *src.components_[i];
    if (c.destroyed_) continue;
    std::unique_ptr<Component> copy = c.CloneDetached();
    map[c.Key().Packed()] = copy.get();
    cloned.push_back(copy.get());
    dst.Attach(std::move(copy));
  }
  for (Transform* child : src.transform_->children_) CloneTree(child->gameObject(), dst.transform_, map, cloned);
  return dst;
}

GameObject& Scene::Instantiate(const GameObject& source, Transform* parent) {
  // The batch holds back Awake until the references are remapped; otherwise a hook could run on a
  // copy that still points into the source tree.
  BeginBatch();
  std::unordered_map<std::uint64_t, Identity*> map;
  std::vector<Component*> cloned;
  GameObject& copy = CloneTree(source, parent, map, cloned);
  const RefRemapper remap = [&map](HandleKey key) -> Identity* {
    auto it = map.find(key.Packed());
    // Null means the target lies outside the copied tree, and the reference is then left as it
    // was. A copied turret whose field names its own barrel gets the new barrel, while a field
    // naming some other object keeps that same object.
    return it == map.end() ? nullptr : it->second;
  };
  // Runs after the full copy because a component may refer to an object that is cloned later than
  // itself.
  for (Component* c : cloned) c->Type().Remap(*c, remap);
  EndBatch();
  return copy;
}

GameObject& Scene::Instantiate(const GameObject& source, glm::vec3 position, glm::quat rotation, Transform* parent) {
  // This outer batch keeps the inner Instantiate from waking anything. Starting at depth 0, the
  // depth goes 1, 2, back to 1 after the inner call and 0 at the end, so Awake already sees the
  // final position and rotation.
  BeginBatch();
  GameObject& copy = Instantiate(source, parent);
  copy.transform().SetPosition(position);
  copy.transform().SetRotation(rotation);
  EndBatch();
  return copy;
}

// --- indexes ---

namespace {
// Buckets are sorted by serial, so one object is found by binary search.
void EraseBySerial(std::vector<GameObject*>& bucket, GameObject* o) {
  auto at = std::lower_bound(bucket.begin(), bucket.end(), o,
                             [](const GameObject* a, const GameObject* b) { return a->Serial() < b->Serial(); });
  if (at != bucket.end() && *at == o) bucket.erase(at);
}
} // namespace

// Brings the tag index in line with the object's state and does nothing when they agree. Call it
// after each change to activeInHierarchy_ or destroying_. The bucket is looked up by the current
// tag_, so an indexed object has to be taken out before its tag changes and put back afterwards.
void Scene::SyncTagIndex(GameObject& o) {
  const bool findable = !o.template_ && o.activeInHierarchy_ && !o.destroying_;
  if (findable == o.inTagIndex_) return;
  if (findable) {
    InsertBySerial(byTag_[o.tag_], &o);
  } else if (auto it = byTag_.find(o.tag_); it != byTag_.end()) {
    EraseBySerial(it->second, &o);
  }
  o.inTagIndex_ = findable;
}
void Scene::IndexTag(GameObject& o) { SyncTagIndex(o); }
void Scene::UnindexTag(GameObject& o) {
  if (!o.inTagIndex_) return;
  if (auto it = byTag_.find(o.tag_); it != byTag_.end()) EraseBySerial(it->second, &o);
  o.inTagIndex_ = false;
}
void Scene::IndexName(GameObject& o) { InsertBySerial(byName_[o.name_], &o); }
// Looks in the bucket of the current name_, so it has to run before the name changes.
void Scene::UnindexName(GameObject& o) {
  if (auto it = byName_.find(o.name_); it != byName_.end()) EraseBySerial(it->second, &o);
}

// Needs the removed objects still alive, since it reads their destroying_ flag and the set holds
// views into their name_ strings. Fifty removed objects sharing one name cost a single pass over
// that bucket.
void Scene::PurgeIndexes(const std::vector<GameObject*>& removed) {
  // One pass per bucket that lost objects, instead of one search per object.
  auto purge = [](ObjectIndex& index, std::string_view key) {
    if (auto it = index.find(key); it != index.end())
      std::erase_if(it->second, [](const GameObject* o) { return o->destroying_; });
  };
  // The tag index lost them when they were marked.
  std::unordered_set<std::string_view> names;
  for (const GameObject* o : removed)
    if (names.insert(o->name_).second) purge(byName_, o->name_);
}

namespace {
bool Findable(const GameObject* o) { return o->activeInHierarchy() && !o->IsDestroying(); }
template <class Map>
const typename Map::mapped_type* Bucket(const Map& m, std::string_view key) {
  auto it = m.find(key);
  return it == m.end() ? nullptr : &it->second;
}
} // namespace

// The name index also holds inactive objects, so each candidate is tested here. Among the matches,
// the earliest created one wins.
GameObject* Scene::Find(std::string_view name) const {
  if (auto* b = Bucket(byName_, name))
    for (GameObject* o : *b)
      if (Findable(o)) return o;
  return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
  // No activity test is needed, because SyncTagIndex keeps inactive and dying objects out of the
  // tag buckets. A bucket can be left empty after its last object goes, hence the check below.
  auto* b = Bucket(byTag_, tag);
  return b && !b->empty() ? *b->begin() : nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
  auto* b = Bucket(byTag_, tag);
  return b ? *b : std::vector<GameObject*>{};
}

void Scene::ForEachWithTag(std::string_view tag, const std::function<void(GameObject&)>& fn) const {
  if (auto* b = Bucket(byTag_, tag)) {
    // fn may retag, switch off, remove or create objects; the ones it switched off are skipped.
    std::vector<Handle<GameObject>> snapshot;
    snapshot.reserve(b->size());
    for (GameObject* o : *b) snapshot.emplace_back(o);
    // An object that fn retags is still visited, since the list was fixed beforehand; objects
    // created by fn are not.
    for (auto& h : snapshot)
      if (GameObject* o = h.Get(); o && Findable(o)) fn(*o);
  }
}

std::size_t Scene::CountWithTag(std::string_view tag) const {
  auto* b = Bucket(byTag_, tag);
  return b ? b->size() : 0;
}

std::size_t Scene::CountWithName(std::string_view name) const {
  auto* b = Bucket(byName_, name);
  return b ? static_cast<std::size_t>(std::count_if(b->begin(), b->end(), Findable)) : 0;
}

std::vector<GameObject*> Scene::Roots() const {
  std::vector<GameObject*> roots;
  for (const auto& o : objects_)
    if (!o->transform().Parent()) roots.push_back(o.get());
  return roots;
}

std::vector<GameObject*> Scene::TemplateRoots() const {
  std::vector<GameObject*> roots;
  for (const auto& o : templates_)
    if (!o->transform().Parent()) roots.push_back(o.get());
  return roots;
}

// --- lifecycle ---

void Scene::BeginBatch() { ++batchDepth_; }

void Scene::EndBatch() {
  // An inner batch ends here and leaves its objects in batchObjects_ for the outermost one to
  // wake.
  if (--batchDepth_ > 0) return;
  // Wake per object in creation order; hooks may open batches of their own.
  std::vector<GameObject*> objects;
  // Swapping the list out first lets a hook that opens its own batch collect into an empty list,
  // without disturbing this loop.
  objects.swap(batchObjects_);
  std::sort(objects.begin(), objects.end(), [](auto* a, auto* b) { return a->Serial() < b->Serial(); });
  objects.erase(std::unique(objects.begin(), objects.end()), objects.end());
  std::vector<Handle<GameObject>> handles(objects.begin(), objects.end());
  for (auto& h : handles) {
    GameObject* o = h.Get();
    if (!o || !o->activeInHierarchy() || o->IsDestroying()) continue;
    // Size and activity are read again on each step, because Awake may add components or switch
    // the object off.
    for (std::size_t i = 0; i < o->components_.size() && o->activeInHierarchy(); ++i)
      if (!o->components_[i]->awoken_) WakeComponent(*o->components_[i]);
  }
}

// The flag is set before the hook, so a nested call cannot run Awake twice. Enabling is decided
// afterwards, because Awake may have switched off the component or its object.
void Scene::WakeComponent(Component& c) {
  if (c.awoken_ || c.destroyed_) return;
  c.awoken_ = true;
  c.Awake();
  if (c.enabled_ && c.object_->activeInHierarchy()) EnableComponent(c);
}

void Scene::EnableComponent(Component& c) {
  if (c.enabledCalled_ || c.destroyed_) return;
  c.enabledCalled_ = true;
  c.OnEnable();
  QueueStart(c);
}

// Pairs each OnDisable with an earlier OnEnable: without a recorded enable it does nothing, so
// callers need not check first.
void Scene::DisableComponent(Component& c) {
  if (!c.enabledCalled_) return;
  c.enabledCalled_ = false;
  c.OnDisable();
}

void Scene::QueueStart(Component& c) {
  if (c.started_ || c.startQueued_) return;
  c.startQueued_ = true;
  pendingStarts_.emplace_back(&c);
}

// Each slot records the component's position in its list, which lets RemoveFromLists work without
// a search. It does not check for an existing entry, so a component must not already be listed.
void Scene::AddToLists(Component& c) {
  const Component::Hooks hooks = c.OverriddenHooks();
  if (hooks.update) {
    c.updateSlot_ = update_.size();
    update_.push_back(&c);
  }
  if (hooks.fixedUpdate) {
    c.fixedSlot_ = fixed_.size();
    fixed_.push_back(&c);
  }
  if (hooks.lateUpdate) {
    c.lateSlot_ = late_.size();
    late_.push_back(&c);
  }
}

void Scene::RemoveFromLists(Component& c) {
  auto remove = [](std::vector<Component*>& list, std::size_t& slot, auto slotOf) {
    if (slot == kNoSlot) return;
    // Fills the gap with the last entry instead of shifting the rest. Removing slot 1 from A, B,
    // C, D gives A, D, C and sets D's slot to 1. The order of the list is therefore not preserved.
    Component* last = list.back();
    list[slot] = last;
    slotOf(*last) = slot;
    list.pop_back();
    // Cleared last, because when the component is itself the last entry the line above has just
    // written its own slot again.
    slot = kNoSlot;
  };
  remove(update_, c.updateSlot_, [](Component& x) -> std::size_t& { return x.updateSlot_; });
  remove(fixed_, c.fixedSlot_, [](Component& x) -> std::size_t& { return x.fixedSlot_; });
  remove(late_, c.lateSlot_, [](Component& x) -> std::size_t& { return x.lateSlot_; });
}

void Scene::RunPendingStarts() {
  std::vector<Handle<Component>> starts;
  // A Start that enables further components queues them into the fresh list, so they wait for the
  // next call.
  starts.swap(pendingStarts_);
  for (auto& h : starts) {
    Component* c = h.Get();
    if (!c) continue;
    // Cleared before the checks, so a component that is switched off at this moment can be queued
    // again by its next OnEnable.
    c->startQueued_ = false;
    if (c->started_ || !c->isActiveAndEnabled()) continue;
    c->started_ = true;
    c->Start();
  }
}

// Removals happen only at the end of the frame, so the list cannot shrink during a pass;
// components added during the pass have not started and are skipped by the size bound.
template <class Fn>
void Scene::RunList(const std::vector<Component*>& list, Fn&& hook) {
  const std::size_t n = list.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    // State is tested right before each call, so a component switched off by an earlier one in the
    // same pass is skipped.
    if (c->started_ && c->enabled_ && !c->destroyed_ && c->object_->activeInHierarchy_) hook(*c);
  }
}

void Scene::RunFixedUpdate() {
  RunList(fixed_, [](Component& c) { c.FixedUpdate(); });
}
void Scene::RunUpdate() {
  RunList(update_, [](Component& c) { c.Update(); });
}
void Scene::RunLateUpdate() {
  RunList(late_, [](Component& c) { c.LateUpdate(); });
}

// --- removing ---

void Scene::Destroy(GameObject& object, double delay) {
  if (object.IsTemplate()) {
    LogWarning("templates are released with their scene; \"{}\" stays", object.name());
    return;
  }
  // Nothing is removed here; the request waits for FlushDestroys. With scaled time at 10 and a
  // delay of 2, it falls due at 12.
  if (delay <= 0) destroyNow_.emplace_back(&object);
  else timedDestroys_.push_back({Handle<GameObject>(&object), engine_.time().time() + delay});
}

void Scene::Destroy(Component& component) {
  // An object cannot exist without its transform, so removing the transform removes the whole
  // object.
  if (&component == &component.gameObject().transform()) {
    Destroy(component.gameObject());
    return;
  }
  componentDestroys_.emplace_back(&component);
}

void Scene::DontDestroyOnLoad(GameObject& object) {
  Transform& root = object.transform().root();
  if (&root != &object.transform())
    LogWarning("\"{}\" is not a root object; its root \"{}\" is kept instead", object.name(), root.gameObject().name());
  root.gameObject().persistent_ = true;
}

// Marks the whole tree before DestroyNow runs its hooks, so searches made from a hook no longer
// find any of it. The same flag later selects what is freed from objects_.
void Scene::MarkDestroying(GameObject& o) {
  o.destroying_ = true;
  SyncTagIndex(o);
  for (Transform* c : o.transform_->children_) MarkDestroying(c->gameObject());
}

// Runs the removal hooks and unhooks the tree from the scene, but frees nothing; the caller erases
// the objects afterwards. OnDisable runs across the whole tree before the first OnDestroy.
void Scene::DestroyNow(GameObject& root, std::vector<GameObject*>& removed) {
  std::vector<GameObject*> tree;
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    tree.push_back(o);
    // Children are pushed in reverse so that they come off the stack in order: A with children B
    // and C gives A, B, C.
    for (auto it = o->transform_->children_.rbegin(); it != o->transform_->children_.rend(); ++it)
      stack.push_back(&(*it)->gameObject());
  }
  Scheduler& scheduler = engine_.scheduler();
  for (GameObject* o : tree)
    for (auto& c : o->components_) {
      DisableComponent(*c);
      scheduler.StopAll(*c);
      scheduler.CancelInvoke(*c);
    }
  for (GameObject* o : tree)
    for (auto& c : o->components_)
      if (c->awoken_ && !c->destroyed_) {
        c->destroyed_ = true;
        c->OnDestroy();
      }
  for (GameObject* o : tree) {
    o->activeInHierarchy_ = false;
    removed.push_back(o);
    for (auto& c : o->components_) {
      c->destroyed_ = true;
      RemoveFromLists(*c);
    }
  }
  // Detaching lets the parent survive without a dangling child pointer, and keeps a parent removed
  // later in the same flush from walking this tree again.
  if (Transform* p = root.transform_->parent_) std::erase(p->children_, root.transform_);
  root.transform_->parent_ = nullptr;
}

bool Scene::FlushDestroys() {
  const double now = engine_.time().time();
  for (auto it = timedDestroys_.begin(); it != timedDestroys_.end();) {
    // The small tolerance keeps rounding in the summed times from pushing a removal one frame
    // later.
    if (now + 1e-9 >= it->due) {
      destroyNow_.push_back(it->object);
      it = timedDestroys_.erase(it);
    } else {
      ++it;
    }
  }
  bool removed = false;
  std::vector<GameObject*> gone;
  // OnDestroy hooks may post further removals; they are carried out in this same pass.
  while (!destroyNow_.empty() || !componentDestroys_.empty()) {
    std::vector<Handle<GameObject>> objects;
    objects.swap(destroyNow_);
    for (auto& h : objects) {
      GameObject* o = h.Get();
      // Covers duplicates and overlaps: if a parent was removed first, its child is already marked
      // and is skipped here.
      if (!o || o->IsDestroying()) continue;
      MarkDestroying(*o);
      DestroyNow(*o, gone);
      removed = true;
    }
    std::vector<Handle<Component>> comps;
    comps.swap(componentDestroys_);
    for (auto& h : comps) {
      Component* c = h.Get();
      if (!c || c->destroyed_) continue;
      DisableComponent(*c);
      engine_.scheduler().StopAll(*c);
      engine_.scheduler().CancelInvoke(*c);
      if (c->awoken_) {
        c->destroyed_ = true;
        c->OnDestroy();
      }
      c->destroyed_ = true;
      // Has to come before the erase below, which frees the component while the lists would still
      // point at it.
      RemoveFromLists(*c);
      auto& list = c->object_->components_;
      std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
      removed = true;
    }
  }
  if (removed) {
    // The indexes go first, since they are purged through pointers to objects that the next line
    // frees.
    PurgeIndexes(gone);
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->destroying_; });
  }
  return removed;
}

// Removes each non-persistent root with its hooks and hands back the surviving objects, children
// included. Persistent templates must be fetched with TakePersistentTemplates beforehand, because
// the remaining templates are freed here.
std::vector<std::unique_ptr<GameObject>> Scene::TearDown() {
  std::vector<GameObject*> gone; // the indexes are dropped whole below
  for (GameObject* root : Roots())
    if (!root->persistent_) {
      MarkDestroying(*root);
      DestroyNow(*root, gone);
    }
  std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->destroying_; });
  std::vector<std::unique_ptr<GameObject>> kept;
  for (auto& o : objects_) {
    // Resets the slots as well, so that Adopt can list the components afresh in the next scene.
    for (auto& c : o->components_) RemoveFromLists(*c);
    o->inTagIndex_ = false; // the index goes whole below; the next scene indexes it again
    kept.push_back(std::move(o));
  }
  objects_.clear();
  byTag_.clear();
  byName_.clear();
  pendingStarts_.clear();
  timedDestroys_.clear();
  destroyNow_.clear();
  componentDestroys_.clear();
  templates_.clear();
  return kept;
}

void Scene::Adopt(std::vector<std::unique_ptr<GameObject>> objects) {
  for (auto& o : objects) {
    // Set before anything else, so the object already belongs to this scene when it is indexed and
    // listed.
    o->scene_ = this;
    IndexTag(*o);
    IndexName(*o);
    for (auto& c : o->components_) {
      if (c.get() == o->transform_) continue;
      AddToLists(*c);
      if (c->enabledCalled_ && !c->started_) QueueStart(*c);
    }
    objects_.push_back(std::move(o));
  }
}

std::vector<std::unique_ptr<GameObject>> Scene::TakePersistentTemplates() {
  std::vector<std::unique_ptr<GameObject>> kept;
  // The root's flag decides for the whole tree. Moving a root into kept does not free it, so its
  // children can still reach it later in this loop.
  for (auto& t : templates_)
    if (t->transform().root().gameObject().persistent_) kept.push_back(std::move(t));
  // Drops the null entries left by the moves; TemplateRoots dereferences each entry.
  std::erase_if(templates_, [](const std::unique_ptr<GameObject>& t) { return !t; });
  return kept;
}

// Templates go into neither index nor the update lists, so changing their owner is enough.
void Scene::AdoptTemplates(std::vector<std::unique_ptr<GameObject>> templates) {
  for (auto& t : templates) {
    t->scene_ = this;
    templates_.push_back(std::move(t));
  }
}

void Scene::BroadcastPause(bool paused) {
  // Collected first because a hook may create objects and so grow objects_ during the walk.
  // Components that are awake but switched off are told as well.
  std::vector<Handle<Component>> all;
  for (const auto& o : objects_)
    for (const auto& c : o->components_)
      if (c->awoken_ && !c->destroyed_) all.emplace_back(c.get());
  for (auto& h : all)
    if (Component* c = h.Get()) c->OnApplicationPause(paused);
}

} // namespace sp
