#pragma once
// The components of one type in the bot's level, found once and then read by handle. Each
// call searches only the objects made since the last one (objects join the scene's list in the
// order they are made, so the new ones are its tail), where the scene's own search by type
// would look at every component of every object each frame.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/GameObject.hpp"
#include "core/Handle.hpp"
#include "core/Scene.hpp"

namespace app {

template <class T>
class BotFinds {
public:
  // What the scene's FindObjectsOfType<T> answers now: the components on active objects not
  // being removed, in the order their objects were made. Good for this frame only.
  const std::vector<T*>& Live(const sp::Scene& scene) {
    Catch(scene);
    live_.clear();
    std::erase_if(found_, [](const sp::Handle<T>& h) { return !h.Get(); });
    for (const sp::Handle<T>& h : found_) {
      T* t = h.Get();
      const sp::GameObject& o = t->gameObject();
      if (o.activeInHierarchy() && !o.IsDestroying()) live_.push_back(t);
    }
    return live_;
  }

private:
  // Takes in what the objects made since the last call hold (everything, in another scene).
  void Catch(const sp::Scene& scene) {
    const auto& objects = scene.Objects();
    if (&scene != scene_) {
      scene_ = &scene;
      found_.clear();
      newest_ = 0;
      for (const auto& o : objects) Take(*o);
      return;
    }
    std::size_t first = objects.size();
    while (first > 0 && objects[first - 1]->Serial() > newest_) --first;
    for (std::size_t i = first; i < objects.size(); ++i) Take(*objects[i]);
  }
  void Take(const sp::GameObject& o) {
    for (T* t : o.GetComponents<T>()) found_.emplace_back(t);
    newest_ = std::max(newest_, o.Serial());
  }

  const sp::Scene* scene_ = nullptr;
  std::uint64_t newest_ = 0; // the latest object taken in
  std::vector<sp::Handle<T>> found_;
  std::vector<T*> live_;
};

} // namespace app
