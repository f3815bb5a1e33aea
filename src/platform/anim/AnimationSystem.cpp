/*
 * Advances listed components through weak handles, animators first and legacy animations after
 * them, and caches parsed graphs by path. A component's own listed flag mirrors its place on the
 * list, so the step clears the flag when it drops a disabled one.
 */
#include "anim/AnimationSystem.hpp"

#include <algorithm>

#include "anim/Animator.hpp"
#include "anim/LegacyAnimation.hpp"
#include "core/DebugLog.hpp"

namespace sp {

namespace {
// Advance each listed component; those gone or switched off leave the list (they come back
// when enabled again). Components listed during the walk wait for the next step.
template <class T, class Unlist>
void Step(std::vector<Handle<T>>& list, double dt, Unlist unlist) {
  // Advance can run event receivers that add components and so reallocate the list; a fixed count
  // and indexes stay valid through that, where iterators would not.
  const std::size_t count = list.size();
  bool dropped = false;
  for (std::size_t i = 0; i < count; ++i) {
    T* c = list[i].Get();
    if (c && !c->isActiveAndEnabled()) {
      unlist(*c);
      c = nullptr;
      list[i].Reset();
    }
    if (!c) {
      dropped = true;
      continue;
    }
    c->Advance(dt);
  }
  // Erasing waits until the walk is over so that no index shifts under it.
  if (dropped) std::erase_if(list, [](const Handle<T>& h) { return !h; });
}
} // namespace

AnimationSystem::AnimationSystem(std::filesystem::path contentRoot) : contentRoot_(std::move(contentRoot)) {}

void AnimationSystem::Animate(double dt) {
  Step(animators_, dt, [](Animator& a) { a.run_.listed = false; });
  Step(legacy_, dt, [](LegacyAnimation& a) { a.playing_.listed = false; });
}

std::shared_ptr<const AnimatorGraph> AnimationSystem::LoadGraph(const std::string& path) {
  auto it = graphs_.find(path);
  if (it != graphs_.end()) return it->second;
  std::filesystem::path file(path);
  if (file.is_relative() && !contentRoot_.empty()) file = contentRoot_ / file;
  std::string error;
  auto graph = AnimatorGraph::Load(file.string(), error);
  if (!graph) LogError("{}", error);
  // A null result is stored too, which stops a broken file from being read and logged again.
  graphs_.emplace(path, graph);
  return graph;
}

void AnimationSystem::Add(Animator& animator) { animators_.emplace_back(&animator); }
void AnimationSystem::Add(LegacyAnimation& animation) { legacy_.emplace_back(&animation); }

} // namespace sp
